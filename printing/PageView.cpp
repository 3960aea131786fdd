/*
 * Shows one page of a report printer inside a scroll area. The inner Canvas widget is sized to the
 * page at the current zoom plus a grey margin, and it paints the page by asking the printer to
 * render onto its own painter. Changes to the page number, the zoom or the printer all end in
 * updateCanvasSize, so the scroll bars follow the page's size. The printer's pageAvailable and
 * progressChanged signals are passed straight on as the view's own signals.
 */
#include "printing/PageView.h"

#include "report/ReportPrinter.h"
#include "report/Units.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace printing {

namespace {
constexpr int kDeskMargin = 10;  // grey around the page, in pixels
}

// Holds no state of its own: it reads the printer, page and zoom from the view that owns it.
class PageView::Canvas : public QWidget {
public:
    explicit Canvas(PageView& view) : m_view(view) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(128, 128, 128));
        const report::ReportPrinter* pages = m_view.m_printer;
        if (!pages || m_view.m_page < 1)
            return;
        // Example: a page of 800 by 1100 pixels at zoom 50 is painted as 400 by 550 at (10, 10),
        // with its shadow 3 pixels lower and to the right.
        const QSizeF size = m_view.pageSizePixels() * (m_view.m_zoom / 100.0);
        const QRectF paper(kDeskMargin, kDeskMargin, size.width(), size.height());
        painter.fillRect(paper.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(paper, Qt::white);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipRect(paper);
        // Translate first, then scale, so the printer draws in unscaled page pixels from the
        // paper's corner; the clip keeps drawing past the page edge off the desk.
        painter.translate(paper.topLeft());
        painter.scale(m_view.m_zoom / 100.0, m_view.m_zoom / 100.0);
        pages->renderPage(painter, m_view.m_page);
    }

private:
    PageView& m_view;
};

PageView::PageView(QWidget* parent) : QScrollArea(parent), m_canvas(new Canvas(*this))
{
    setWidget(m_canvas);
    setWidgetResizable(false);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    updateCanvasSize();
}

void PageView::setReportPrinter(report::ReportPrinter* printer)
{
    // Only the connections from the old printer to this view are cut, so the old printer's other
    // listeners keep theirs.
    if (m_printer)
        disconnect(m_printer, nullptr, this, nullptr);
    m_printer = printer;
    if (printer) {
        connect(printer, &report::ReportPrinter::pageAvailable, this, &PageView::pageAvailable);
        connect(printer, &report::ReportPrinter::progressChanged, this, &PageView::progressUpdate);
    }
    // A new printer starts on its first page, or on 0 when it has no pages.
    m_page = pageCount() > 0 ? 1 : 0;
    updateCanvasSize();
}

int PageView::pageCount() const { return m_printer ? m_printer->pageCount() : 0; }

void PageView::setPageNumber(int pageNumber)
{
    // Example: asking for 7 with 5 pages gives 5; any number gives 0 when there are no pages.
    const int page = pageCount() > 0 ? std::clamp(pageNumber, 1, pageCount()) : 0;
    if (page == m_page)
        return;
    m_page = page;
    // Pages may differ in size, so the canvas is resized on each page change.
    updateCanvasSize();
    m_canvas->update();
}

void PageView::setZoom(int percent)
{
    if (percent < 2 || percent > 2000 || percent == m_zoom)
        return;
    m_zoom = percent;
    updateCanvasSize();
    m_canvas->update();
}

QSizeF PageView::pageSizePixels() const
{
    // With no page an A4 sheet's size is used, so the canvas has a size before any page exists.
    QSizeF mm = m_printer && m_page > 0 ? m_printer->pageSizeMm(m_page) : QSizeF(210, 297);
    return QSizeF(mm.width() / report::kMmPerInch * logicalDpiX(), mm.height() / report::kMmPerInch * logicalDpiY());
}

void PageView::announcePages()
{
    if (pageCount() == 0)
        return;
    if (m_page == 0)
        setPageNumber(1);
    // Page 1 and then the last page are announced; the last number tells listeners how many pages
    // there are.
    emit pageAvailable(1);
    if (pageCount() > 1)
        emit pageAvailable(pageCount());
}

void PageView::updateCanvasSize()
{
    const QSizeF size = pageSizePixels() * (m_zoom / 100.0);
    // Example: 800 by 1100 pixels at zoom 50 gives a 420 by 570 canvas: the scaled page rounded
    // up, plus the margin on both sides.
    m_canvas->resize(int(std::ceil(size.width())) + 2 * kDeskMargin, int(std::ceil(size.height())) + 2 * kDeskMargin);
}

}  // namespace printing
