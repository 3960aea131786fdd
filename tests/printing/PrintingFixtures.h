#pragma once

#include "report/DataSource.h"
#include "report/Report.h"

#include <QString>

namespace printingtest {

// A report of a given number of pages, one record per page, each page saying "Page n".
// It counts its print events.
struct PagedReport {
    report::ListDataSource rows{{QStringLiteral("Text")}};
    report::Report report;
    int beforePrintRuns = 0;
    int afterPrintRuns = 0;

    explicit PagedReport(int pages)
    {
        for (int n = 1; n <= pages; ++n)
            rows.addRow({QStringLiteral("Record %1").arg(n)});
        report.title = QStringLiteral("Paged report");
        report.source = &rows;
        report::Band* detail = report.addBand(report::BandKind::Detail, 20);
        detail->forceNewPage = true;
        detail->addDataText(QStringLiteral("text"), QStringLiteral("Text"), 0, 0);
        report.addBand(report::BandKind::PageFooter, 10)
            ->addSystemData(QStringLiteral("page"), report::SystemDataKind::PageNumber, 0, 0)
            ->prefix = QStringLiteral("Page ");
        report.beforePrint = [this](report::Report&, bool&) { ++beforePrintRuns; };
        report.afterPrint = [this](report::Report&) { ++afterPrintRuns; };
    }
};

}  // namespace printingtest

#include "platform/FileDialogs.h"
#include "platform/Modal.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "printing/SelectPrinter.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <optional>

namespace printingtest {

// What the user does in the printer dialog.
struct PrintChoice {
    QString printer;
    bool pages = false;  // "Pages" instead of "All"
    QString from;
    QString to;
    int copies = 1;
    bool ok = true;  // OK, else Abort
};

inline PrintChoice allPages(const QString& printer, int copies = 1) { return {printer, false, {}, {}, copies, true}; }
inline PrintChoice pageRange(const QString& printer, const QString& from, const QString& to, int copies = 1)
{
    return {printer, true, from, to, copies, true};
}
inline PrintChoice aborted(const QString& printer) { return {printer, false, {}, {}, 1, false}; }

// Shows the report in the program's preview, presses Print, makes the choice in the printer
// dialog, answers the PDF file name question (nothing cancels it) and closes the preview.
// Returns how often the file name was asked for.
inline int printThroughPreview(report::Report& r, const PrintChoice& choice, std::optional<QString> pdfFile = {})
{
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    int asked = 0;
    platform::ScopedFileDialogAnswer files([&](const QString&) {
        ++asked;
        return pdfFile;
    });
    platform::ScopedModalHandler handler([&](QDialog& dialog) {
        if (auto* window = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
            window->btnPrint->click();
            window->btnClose->click();
            return window->result();
        }
        auto& select = dynamic_cast<TfrmSelectPrinter&>(dialog);
        select.cbPrinters->setCurrentText(choice.printer);
        if (choice.pages) {
            select.RangeRb->click();
            select.FromEdt->setText(choice.from);
            select.ToEdt->setText(choice.to);
        }
        select.CopiesSe->setValue(choice.copies);
        (choice.ok ? select.BitBtn1 : select.BitBtn2)->click();
        return select.result();
    });
    r.previewModal();
    return asked;
}

}  // namespace printingtest
