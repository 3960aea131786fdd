#pragma once

// The printed invoice: what the metric and US layouts share.

#include "documents/DocumentParts.h"
#include "invoicing/InvoicePrint.h"
#include "report/Report.h"

#include <functional>

namespace report {
class DataSource;
}

namespace invoicing {

// Where a printed invoice layout puts things; the metric and the US layout each give one.
struct InvoiceLayoutDesign {
    report::Paper paper;
    double bandWidth;
    double titleHeight;
    documents::TitleDesign title;
    documents::EnvelopeDesign envelope;
    double codeWidth;  // the code column wraps a long code in this width
    documents::SummaryDesign summary;
    documents::FooterDesign footer;
    documents::CityLineStyle cityLine;
};

// A printed invoice, credit invoice or receipt: the title band with the customer's address
// placed for the envelope window, a page header from the second page on, the column
// captions, one detail band per row (at most 20 rows on the first page and 21 on each
// later one, each page's block closed by a line), the summary with the total, terms and
// free text, and the company's footer on every page.
//
// One object serves one print or export. It is created with the envelope side and the
// margins held in memory at that moment, filled, shown in the preview (report()) and
// released.
class InvoiceLayout {
public:
    static constexpr int RowsOnFirstPage = 20;
    static constexpr int RowsOnLaterPages = 21;

    virtual ~InvoiceLayout();
    InvoiceLayout(const InvoiceLayout&) = delete;
    InvoiceLayout& operator=(const InvoiceLayout&) = delete;

    report::Report& report() { return m_report; }

    // Fills the layout from the invoice head and points it at the rows, which must stay
    // alive while the report is shown or printed. The rows are printed as they stand: the
    // invoice editor, which owns its rows table, posts a pending edit and deletes a last
    // row that has neither a description nor a price before it calls this.
    void fill(const InvoicePrintValues& values, report::DataSource& rows);

    // Runs when the whole invoice has gone to a printer (the report ran again with the
    // printer as output); never for a preview, a page range or an export. The invoice
    // editor marks the invoice printed here.
    std::function<void()> afterPrint;

    const documents::TitleElements& title() const { return m_title; }
    const documents::SummaryElements& summary() const { return m_summary; }
    const documents::FooterElements& footer() const { return m_footer; }

protected:
    explicit InvoiceLayout(const InvoiceLayoutDesign& design);

private:
    void addPageHeader();
    void addColumnHeader();
    void addDetail(double codeWidth);
    void QuickRepBeforePrint();  // the captions beside values, the receipt's head, the row count
    void DetailBand1BeforePrint(report::Band& band);

    const InvoiceLayoutDesign m_design;
    report::Report m_report;
    documents::TitleElements m_title;
    documents::SummaryElements m_summary;
    documents::FooterElements m_footer;
    report::Label* m_pageHeaderKind = nullptr;
    report::Label* m_pageHeaderNumber = nullptr;
    InvoicePrintValues m_values;
    int m_rowCount = 0;  // counted at the start of every run
};

}  // namespace invoicing
