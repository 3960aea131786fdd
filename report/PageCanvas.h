#pragma once

// Where a report run draws its pages: page pictures or a printer's pages.

#include "report/Placement.h"

#include <QPainter>
#include <QSizeF>

#include <functional>
#include <memory>

class QPaintDevice;

namespace report {

// Where a run of a report draws its pages. The painter of a page draws in picture units
// (hundredths of a millimetre) from the paper's top-left corner, starting from a fresh
// state: black pen, no brush, no font of its own.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;
    virtual QPainter& beginPage(const QSizeF& sizeMm) = 0;
    virtual void endPage(QList<Placement>&& placements) = 0;
};

// Puts a painter into picture units on its device and gives it the fresh state.
void startPageInUnits(QPainter& painter);

// Records each page as a picture and hands it on: how a report is prepared.
class PictureCanvas : public PageCanvas {
public:
    using PageDone = std::function<void(PreparedPage&& page)>;

    explicit PictureCanvas(PageDone done) : m_done(std::move(done)) { }
    QPainter& beginPage(const QSizeF& sizeMm) override;
    void endPage(QList<Placement>&& placements) override;

private:
    PageDone m_done;
    std::unique_ptr<PreparedPage> m_page;
    QPainter m_painter;
};

}  // namespace report
