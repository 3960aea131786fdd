#pragma once

// Sending prepared pages to a printer or a PDF file with their paper size and orientation.

#include "report/PageCanvas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPicture>
#include <QSizeF>

class QPagedPaintDevice;
class QPicture;
class QPrinter;

namespace report {

// The page layout of a prepared page: its paper (a standard size when it is one, so a
// printer gets "A4" and not a custom size), its orientation, and no margins, since the
// pictures are drawn from the paper's corner.
QPageLayout pageLayoutFor(const QSizeF& sizeMm);

// Sends pages one after the other to a printer or PDF writer, as one job: stored pages
// with add(), or as a canvas that a report run draws on directly.
class PageOutput : public PageCanvas {
public:
    explicit PageOutput(QPagedPaintDevice& device);
    ~PageOutput() override;
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    bool add(const QPicture& page, const QSizeF& sizeMm);
    // A page that fails to start is drawn nowhere, and finish() then reports the failure.
    QPainter& beginPage(const QSizeF& sizeMm) override;
    void endPage(QList<Placement>&& placements) override;
    // Ends the job. False when nothing was printed or the device failed.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    bool startPage(const QSizeF& sizeMm);

    QPagedPaintDevice& m_device;
    QPrinter* m_printer;
    QPainter m_painter;
    int m_pages = 0;
    QSizeF m_lastSizeMm;  // of the page before: the layout is set again only when it changes
    bool m_failed = false;
    QPicture m_scratch;
    QPainter m_scratchPainter;
};

}  // namespace report
