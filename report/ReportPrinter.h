#pragma once

// The report printer: a report's prepared pages with their status, progress and placements.

#include "report/Placement.h"

#include <QList>
#include <QObject>
#include <QPicture>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QPainter;
class QPrinter;

namespace report {

class Report;

// Plays a page picture from the painter's origin at its size on paper. The painter's pen,
// brush and font are reset first: a page records only the changes from a fresh painter's
// state, and a widget's painter may start with its palette's colours.
void playPage(QPainter& painter, const QPicture& page);

// The prepared pages of a report (one picture per page) with their count, the progress
// and status of the preparation, and the printer the user chose for them. The preview
// shows these pages; printing sends them, or runs their report again.
class ReportPrinter : public QObject {
    Q_OBJECT

public:
    enum class Status { Idle, Busy, Finished };
    Q_ENUM(Status)

    explicit ReportPrinter(QObject* parent = nullptr);
    ~ReportPrinter() override;

    // --- The pages
    int pageCount() const { return int(m_pages.size()); }
    const QPicture& page(int pageNumber) const;  // from 1
    QSizeF pageSizeMm(int pageNumber) const;
    Status status() const { return m_status; }
    int progress() const { return m_progress; }  // 0 to 100
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // What was placed on the pages, page by page in printing order.
    const QList<Placement>& placements() const { return m_placements; }
    QList<Placement> placementsOnPage(int pageNumber) const;
    QList<Placement> placementsNamed(const QString& elementName) const;
    // The element on that page; nothing when it did not print there (first one when it printed more than once).
    std::optional<Placement> placement(int pageNumber, const QString& elementName) const;

    // The report these pages came from; null for pages read from a file, or once the
    // report is gone.
    Report* report() const { return m_report; }

    // --- The printer chosen for the pages: a name of the system's printer list or one of
    // the program's own entries ("PDF file"); empty means the system's default printer.
    QString printerName() const { return m_printerName; }
    void setPrinterName(const QString& name) { m_printerName = name; }
    int copies() const { return m_copies; }
    void setCopies(int copies) { m_copies = copies; }

    // --- Output
    // Draws a page from the painter's origin at the size it has on paper.
    void renderPage(QPainter& painter, int pageNumber) const;
    // Prints the stored pages from..to (clamped to the pages there are) as they are, as
    // one job with the printer's own copies. No report event fires. False when no page
    // was selected or the printer failed.
    bool printPages(QPrinter& printer, int from = 1, int to = -1) const;
    // Prints the whole report: runs it again with the printer as output so that its print
    // events and after-print run; without a report, prints the stored pages.
    bool printReport(QPrinter& printer);
    // Writes the stored pages to a PDF file.
    bool exportPdf(const QString& path) const;
    // Page files: a header with the page count, then the pages. See PageFile.h.
    bool savePages(const QString& path, int from = 1, int to = -1) const;
    bool loadPages(const QString& path);

    // Called by the preview window when it closes.
    void previewClosed();

    // --- Filled by the report while it prepares
    void beginPreparing(const QString& title);
    void appendPage(PreparedPage&& page);
    void setProgress(int percent);
    void finishPreparing();
    void clear();  // drops the pages; status idle
    // Draws on a prepared page after it was laid out (with the painter in picture units, as
    // the page was drawn), and gives the named element's placement on it its text and extent.
    void overdrawPage(int pageNumber, const std::function<void(QPainter& painter)>& draw);
    void setPlacement(int pageNumber, const QString& elementName, const QString& text, const QRectF& rectMm);

signals:
    void pageAvailable(int pageNumber);
    void progressChanged(int percent);
    void statusChanged(report::ReportPrinter::Status status);
    void closed();

private:
    friend class Report;
    struct StoredPage {
        mutable QPicture picture;
        QSizeF sizeMm;
        // Drawn after the page was laid out ("of N"), played over the picture and merged
        // into it when the page is first used: replaying every page to add a number cost
        // a report a quarter of its preparation.
        mutable QPicture overlay;
        mutable bool overlaid = false;
    };

    void setStatus(Status status);
    std::span<const Placement> placementRange(int pageNumber) const;  // the page's, in order

    std::vector<StoredPage> m_pages;
    QList<Placement> m_placements;
    std::vector<qsizetype> m_firstPlacement;  // of each page, into m_placements
    Status m_status = Status::Idle;
    int m_progress = 0;
    QString m_title;
    Report* m_report = nullptr;
    QString m_printerName;
    int m_copies = 1;
};

}  // namespace report
