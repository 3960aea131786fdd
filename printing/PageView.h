#pragma once

// The page view of the print preview: one prepared page at a zoom.

#include "report/ReportPrinter.h"

#include <QPointer>
#include <QScrollArea>
#include <QSizeF>

namespace printing {

// Shows one prepared page of a report printer at a zoom in percent, on a grey desk, with
// scroll bars when the page is larger than the view.
class PageView : public QScrollArea {
    Q_OBJECT

public:
    explicit PageView(QWidget* parent = nullptr);

    void setReportPrinter(report::ReportPrinter* printer);
    report::ReportPrinter* reportPrinter() const { return m_printer; }

    int pageCount() const;
    int pageNumber() const { return m_page; }
    void setPageNumber(int pageNumber);  // kept within the pages there are
    int zoom() const { return m_zoom; }
    // Accepts 2 to 2000 percent and ignores any other value.
    void setZoom(int percent);
    // The current page's size in screen pixels at 100 percent.
    QSizeF pageSizePixels() const;
    // Tells about the pages the printer holds already, as if they had just been prepared.
    void announcePages();

signals:
    void pageAvailable(int pageNumber);
    void progressUpdate(int percent);

private:
    class Canvas;
    void updateCanvasSize();

    QPointer<report::ReportPrinter> m_printer;
    Canvas* m_canvas;
    int m_page = 0;
    int m_zoom = 100;
};

}  // namespace printing
