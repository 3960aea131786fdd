#pragma once

// One run of a report, laying out its bands over its rows page after page.

#include "report/Elements.h"
#include "report/Placement.h"
#include "report/TextLayout.h"

#include <QDate>
#include <QPainter>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace report {

class Band;
class DataSource;
class Element;
class PageCanvas;
class Report;
class ReportPrinter;

// One run of a report: its events, its bands over the rows, page after page, drawn on a
// canvas: pictures that the report printer keeps, or a printer's pages.
class ReportRun {
public:
    using Progress = std::function<void(int percent)>;

    ReportRun(Report& report, PageCanvas& canvas, Progress progress, bool recordPlacements);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // False when the report's before-print event cancelled it (no page was made).
    bool run();
    // The page count is known before the run when the report was prepared before (printing
    // from the preview). Without it, the page-count texts are left out of the pages; after
    // the run, fillPageCount draws them onto the prepared pages.
    void setKnownPageCount(int pages) { m_knownPageCount = pages; }
    // Asked after each row: true ends the run where it is.
    void setStop(std::function<bool()> stop) { m_stop = std::move(stop); }
    void fillPageCount(ReportPrinter& pages);

private:
    struct Laid {
        const Element* element;
        QRectF box;      // mm, from the band's corner
        TextBlock text;  // text elements only
        const FontCache::Entry* font = nullptr;
        int visibleLines = 0;
        double lineHeightMm = 0;
        QString printedText;
    };

    void beginPage();
    void finishPage(bool lastPage);
    void newPage();
    // `keepRoomMm`: room that must be left below the band on its page (else it starts a new one).
    bool printBand(Band* band, const DataSource* rows, bool mayBreakPage = true, double keepRoomMm = 0);
    // The summary's height while the last record prints, when the summary keeps with it.
    double roomForSummary();
    void printRecord();
    void printSubDetails();
    double layBand(const Band& band, const DataSource* rows, std::vector<Laid>& laid);
    void layText(Laid& item, const Band& band);
    void drawBand(const Band& band, double topMm, double heightMm, const std::vector<Laid>& laid);
    void drawElement(const Laid& item, double bandLeftMm, double bandTopMm, const QString& bandName);
    void drawFrame(const Frame& frame, const QRectF& rectMm);
    void place(const QString& band, const QString& name, const QString& text, const QRectF& rectMm, bool isBand);
    void reportProgress();

    Report& m_report;
    PageCanvas& m_canvas;
    Progress m_progress;
    bool m_recordPlacements;

    FontCache m_fonts;
    QSizeF m_pageSize;
    QPainter* m_painter = nullptr;
    QList<Placement> m_placements;  // of the page being laid out
    int m_pageNumber = 0;
    double m_y = 0;       // mm, where the next band goes
    double m_bottom = 0;  // mm, where the page footer's room begins
    bool m_bodyPrinted = false;
    int m_lastPercent = -1;
    std::optional<int> m_sourceCount;
    int m_knownPageCount = 0;
    std::function<bool()> m_stop;
    struct LateText {  // a page-count text left out of its page
        int page;
        const TextElement* element;
        const FontCache::Entry* font;
        QRectF box;  // mm, from the paper's corner
    };
    std::vector<LateText> m_lateTexts;  // the rows' count, asked once a run
    std::vector<QVariant> m_groupValues;
    QDate m_date;
    PrintContext m_context;
    const FontCache::Entry* m_currentFont = nullptr;
    std::optional<QColor> m_textPen;  // the pen's colour while it is a text's plain pen
};

}  // namespace report
