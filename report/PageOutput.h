#pragma once

#include <QPageLayout>
#include <QPainter>
#include <QSizeF>

class QPagedPaintDevice;
class QPicture;
class QPrinter;

namespace report {

// The page layout of a prepared page: its paper (a standard size when it is one, so a
// printer gets "A4" and not a custom size), its orientation, and no margins, since the
// pictures are drawn from the paper's corner.
QPageLayout pageLayoutFor(const QSizeF& sizeMm);

// Sends pages one after the other to a printer or PDF writer, as one job.
class PageOutput {
public:
    explicit PageOutput(QPagedPaintDevice& device);
    ~PageOutput();
    PageOutput(const PageOutput&) = delete;
    PageOutput& operator=(const PageOutput&) = delete;

    bool add(const QPicture& page, const QSizeF& sizeMm);
    // Ends the job. False when nothing was printed or the device failed.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    QPagedPaintDevice& m_device;
    QPrinter* m_printer;
    QPainter m_painter;
    int m_pages = 0;
    bool m_failed = false;
};

} // namespace report
