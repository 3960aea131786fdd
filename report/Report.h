#pragma once

// The banded report: page setup, bands, events, preparing, previewing, printing and PDF export.

#include "report/Band.h"
#include "report/Elements.h"

#include <QDate>
#include <QFont>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace report {

class DataSource;
class PreparationWatch;
class PreviewInterface;
class ReportPrinter;

enum class Paper { A4, Letter, Custom };
enum class Orientation { Portrait, Landscape };

struct Margins {
    double left = 10;
    double top = 10;
    double right = 10;
    double bottom = 10;
};

struct PageSetup {
    Paper paper = Paper::A4;
    Orientation orientation = Orientation::Portrait;
    QSizeF customSizeMm{210, 297};  // width × height upright, for Paper::Custom
    Margins margins;

    // The paper as the report is drawn on it: wider than high when landscape.
    QSizeF sizeMm() const;
};

// A banded report in millimetres. A report form builds one (bands, elements, events),
// points it at its rows and previews it; the preview prints it. See docs/REPORTS.md.
//
// Events run while the report lays out its pages: at preparation, again at every print of
// the whole report. After-print runs only when the whole report has gone to a printer or
// PDF file through print(); a preview, a page range or an export never raise it.
class Report {
public:
    using BeforePrint = std::function<void(Report& report, bool& printReport)>;
    using AfterPrint = std::function<void(Report& report)>;

    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    // --- Definition
    PageSetup page;
    QFont font;  // the base font of every text without its own: Arial 10
    QString title;
    bool firstPageHeader = true;                        // the page header prints on the first page too
    bool lastPageFooter = true;                         // the page footer prints on the last page too
    bool printIfEmpty = true;                           // with no rows, still prints title, headers and summary
    DataSource* source = nullptr;                       // the rows; none: the detail prints once
    QString dateFormat = QStringLiteral("yyyy-MM-dd");  // for system dates
    QDate printDate;                                    // the date system data print; null: today
    double bandWidthMm = 0;                             // 0: the paper width less the left and right margins

    BeforePrint beforePrint;  // when a run starts; may cancel the whole report
    // The pages the report will fill, estimated before a preview's preparation (e.g. by
    // estimatedPages() from counts of rows), so that a very long report is questioned before
    // it is laid out; unset when the report cannot tell.
    std::function<int()> expectedPages;
    AfterPrint afterPrint;

    double bandWidth() const;

    // Bands print in the order of their kinds; group headers and sub-details in the order
    // in which they were added (outer group first). The other kinds are one each: adding
    // one again returns the band there is, with the new height.
    Band* addBand(BandKind kind, double heightMm, const QString& name = {});
    Band* band(BandKind kind) const;  // the first band of that kind
    Band* band(const QString& name) const;
    std::vector<Band*> bands(BandKind kind) const;
    Element* element(const QString& name) const;
    template <class T>
    T* find(const QString& name) const
    {
        return dynamic_cast<T*>(element(name));
    }

    // --- While the report runs
    int pageNumber() const { return m_pageNumber; }      // the page being laid out, from 1
    int recordNumber() const { return m_recordNumber; }  // the current detail record, from 1

    // --- Output
    // Lays the pages out into the report printer (status busy, then finished). False when
    // the before-print event cancelled the report, or the watch stopped it; the printer then
    // holds no pages. Page-count texts are filled in on every page once the last is laid out.
    bool prepare(PreparationWatch* watch = nullptr);
    // The page-count pass: prepares, reads the page count and discards the pages.
    int countPages();
    ReportPrinter& printer() const { return *m_printer; }
    const std::shared_ptr<ReportPrinter>& sharedPrinter() const { return m_printer; }
    // Prepares and hands the pages to the registered preview (watched by the preview's
    // watch); false when none is registered or the user stopped the preparation.
    bool preview();
    bool previewModal();
    // Runs the report again with the printer as output (the printer's own copies and
    // collation apply), then fires after-print. False when nothing could be printed.
    bool print(QPrinter& printer);
    // Writes the prepared pages (preparing them when there are none) to a PDF file. No
    // print event fires.
    bool exportPdf(const QString& path);

private:
    friend class ReportRun;
    bool hasPageCountText() const;
    bool prepare(PreparationWatch* watch, bool& stopped);
    bool prepareForPreview(PreviewInterface& preview);

    std::vector<std::unique_ptr<Band>> m_bands;
    std::shared_ptr<ReportPrinter> m_printer;
    int m_pageNumber = 0;
    int m_recordNumber = 0;
};

}  // namespace report
