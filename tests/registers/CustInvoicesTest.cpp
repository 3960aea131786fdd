/*
 * Tests the customer invoice history window that the customer register's "Invoices" button opens,
 * and the report its Print button sends to a preview. addHeads writes invoice heads straight into
 * the IHead table through a session of its own, so each test chooses which customer they belong
 * to. showHistoryOf opens the register on a company and presses the button; its onModal handler
 * tells the preview apart from the history window, copying the preview's placements into printed
 * and closing it, while passing the history window to the test's callback and then backing out.
 * printedTexts lists, in print order, the texts of one named report element; the last test builds
 * the report form directly and checks positions in millimetres.
 */
#include "RegistersFixture.h"

#include "data/Query.h"
#include "platform/Help.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "registers/CustInvoices.h"
#include "registers/CustReg.h"
#include "registers/qrCustInv.h"
#include "report/DataSource.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QPushButton>

using registerstest::Fields;

namespace {

// Where a band printed, each time it printed.
QList<report::Placement> bandsNamed(const report::ReportPrinter& pages, const QString& band)
{
    // Keeps only band entries with the given name, in the printer's order, so a band that printed
    // three times yields three entries.
    QList<report::Placement> out;
    for (const report::Placement& p : pages.placements())
        if (p.isBand && p.band == band)
            out << p;
    return out;
}

class CustInvoicesTest : public registerstest::RegistersTest {
protected:
    void SetUp() override
    {
        RegistersTest::SetUp();
        // The company name set here is what the report's title band prints.
        core::startupValues().company.name = QStringLiteral("Acme Ltd");
        // A scoped preview interface is kept for the whole test and reset in TearDown before the
        // base fixture tears down.
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
    }
    void TearDown() override
    {
        m_preview.reset();
        RegistersTest::TearDown();
    }
    // Saved heads, each field from its text.
    void addHeads(const QList<Fields>& heads) const
    {
        // A separate session on the fixture's data folder writes the heads; the table's password
        // is added to it before the table is opened.
        data::Session s(QStringLiteral("sHeads"), folder.dataFolder());
        s.addTablePassword(QStringLiteral("IHead"));
        data::Table t(s, QStringLiteral("IHead"));
        t.open();
        for (const Fields& head : heads) {
            // Each head is appended, every given field is set from its text and the row posted;
            // fields left out, such as the invoice number of an unprinted head, stay empty.
            t.append();
            for (const auto& [field, text] : head)
                t.fieldByName(field).setString(text);
            t.post();
        }
    }
    // Opens the customer register on a customer and presses "Invoices"; `inHistory` drives
    // the history window.
    void showHistoryOf(const QString& company, std::function<void(TfmCustInvoices&)> inHistory)
    {
        TfmCustreg reg;
        ASSERT_TRUE(testsupport::showActive(reg));
        // The register must be standing on the requested company, since the history follows what
        // the register shows.
        ASSERT_TRUE(reg.table().locate({"Company"}, {data::Value(company)}));
        onModal = [&](QDialog& dialog) {
            // A preview comes up from the history's Print button while the history is still open,
            // so the handler records what printed and closes it.
            if (auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
                printed = preview->reportPrinter().placements();
                preview->btnClose->click();
                return preview->result();
            }
            auto* history = dynamic_cast<TfmCustInvoices*>(&dialog);
            EXPECT_TRUE(history) << dialog.objectName().toStdString();
            if (history)
                inHistory(*history);
            // If the callback left the history open, "Back" ends it so the modal call returns; the
            // handler answers Rejected either way.
            if (dialog.isVisible())
                dialog.findChild<QAction*>("mnBack")->trigger();
            return int(QDialog::Rejected);
        };
        reg.btnShow->click();
        reg.close();
    }
    // The display text of column c for every row of the grid, top to bottom.
    static QStringList column(const TfmCustInvoices& w, int c)
    {
        QStringList out;
        for (int r = 0; r < w.gdInvoices->model()->rowCount(); ++r)
            out << w.gdInvoices->model()->index(r, c).data().toString();
        return out;
    }
    QStringList printedTexts(const QString& element) const
    {
        QStringList out;
        for (const report::Placement& p : printed)
            if (p.name == element)
                out << p.text;
        return out;
    }

    QList<report::Placement> printed;

private:
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
};

}  // namespace

// Four heads belong to C7 and one to C8; the history shows only C7's, ordered by due date, so 101,
// 104 and 103 come before the unnumbered head due last.
TEST_F(CustInvoicesTest, ListsEveryHeadOfTheCustomerByDueDateAndPrintsThem)
{
    addRows("Customers", {{{"Cust. no", "C7"}, {"Company", "Bolt & Nut"}}, {{"Cust. no", "C8"}, {"Company", "Other"}}});
    addHeads({{{"Customer no", "C7"},
               {"Document", "Invoice"},
               {"Invoice no", "103"},
               {"Invoice date", "2024-03-01"},
               {"Due", "2024-03-31"},
               {"Total", "300"},
               {"Printed", "1"}},
              {{"Customer no", "C7"},
               {"Document", "Receipt"},
               {"Invoice no", "101"},
               {"Invoice date", "2024-01-05"},
               {"Due", "2024-01-05"},
               {"Total", "100"},
               {"Paid", "2024-01-05"},
               {"Printed", "1"}},
              {{"Customer no", "C8"}, {"Document", "Invoice"}, {"Invoice no", "102"}, {"Due", "2024-02-01"}},
              {{"Customer no", "C7"},
               {"Document", "Credit invoice"},
               {"Invoice no", "104"},
               {"Invoice date", "2024-02-01"},
               {"Due", "2024-02-15"},
               {"Total", "-50"},
               {"Paid", "2024-02-20"},
               {"Delay", "5"},
               {"Printed", "1"}},
              {{"Customer no", "C7"},
               {"Document", "Invoice"},
               {"Invoice date", "2024-04-01"},
               {"Due", "2024-05-01"},
               {"Total", "20"}}});  // unprinted: no number yet
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    bool shown = false;
    showHistoryOf("Bolt & Nut", [&](TfmCustInvoices& w) {
        shown = true;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Customers invoices"));
        EXPECT_EQ(w.helpContext(), 39);
        QStringList titles;
        for (int c = 0; c < w.gdInvoices->model()->columnCount(); ++c)
            titles << w.gdInvoices->model()->headerData(c, Qt::Horizontal).toString();
        // Totals show two decimals; Paid and Delay print empty where the head has none.
        EXPECT_EQ(titles, (QStringList{"Invoice no", "Invoice date", "Total", "Due", "Paid", "Delay"}));
        EXPECT_EQ(column(w, 0), (QStringList{"101", "104", "103", ""}));
        EXPECT_EQ(column(w, 3), (QStringList{"2024-01-05", "2024-02-15", "2024-03-31", "2024-05-01"}));
        EXPECT_EQ(column(w, 2), (QStringList{"100.00", "-50.00", "300.00", "20.00"}));
        EXPECT_EQ(column(w, 4), (QStringList{"2024-01-05", "2024-02-20", "", ""}));
        EXPECT_EQ(column(w, 5), (QStringList{"", "5", "", ""}));
        // Two thirds of the usable height; "Print" centred 5 pixels below.
        EXPECT_EQ(w.gdInvoices->height(), 640);
        // bottom() of a QRect is top plus height minus one, hence the extra 1 before the 5 pixel
        // gap; 640 is two thirds of a 960 pixel usable height.
        EXPECT_EQ(w.btnPrint->y(), w.gdInvoices->geometry().bottom() + 1 + 5);
        EXPECT_NEAR(w.btnPrint->geometry().center().x(), w.gdInvoices->geometry().center().x(), 1);
        w.findChild<QAction*>("mnHelp")->trigger();

        w.btnPrint->click();
    });
    ASSERT_TRUE(shown);
    // Help from the history window asks for exactly one topic.
    EXPECT_EQ(help.topics, QStringList{"IDH_CustInvoices"});
    EXPECT_EQ(printedTexts("qrlbCustomerNo"), QStringList{"C7"});
    EXPECT_EQ(printedTexts("qrlbCustomerCompany"), QStringList{"Bolt & Nut"});
    // The printout lists the same heads in the same order as the grid.
    EXPECT_EQ(printedTexts("qrdbInvoiceNo"), (QStringList{"101", "104", "103", ""}));
    EXPECT_EQ(printedTexts("qrdbDue"), (QStringList{"2024-01-05", "2024-02-15", "2024-03-31", "2024-05-01"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Head C99 begins like C9 but must not match, so the customer number is compared whole.
TEST_F(CustInvoicesTest, CustomerWithoutInvoicesShowsAnEmptyListAndPrintsTitleAndHeader)
{
    addRows("Customers", {{{"Cust. no", "C9"}, {"Company", "Newcomer"}}});
    addHeads({{{"Customer no", "C99"}, {"Invoice no", "1"}}});  // a number that only begins the same
    int rows = -1;
    showHistoryOf("Newcomer", [&](TfmCustInvoices& w) {
        rows = w.gdInvoices->model()->rowCount();
        w.btnPrint->click();
    });
    EXPECT_EQ(rows, 0);
    // With no rows the report still prints the heading, the customer and the column captions, but
    // no detail band.
    EXPECT_EQ(printedTexts("qrlbHeading"), QStringList{"Customer - sales"});
    EXPECT_EQ(printedTexts("qrlbCustomerNo"), QStringList{"C9"});
    EXPECT_EQ(printedTexts("qrlbInvoiceNo"), QStringList{"Invoice no"});
    EXPECT_TRUE(printedTexts("qrdbInvoiceNo").isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Customer C1 is stored, but its number box is changed to C2 without posting; the history takes
// the box text and lists only invoice 22.
TEST_F(CustInvoicesTest, HistoryTakesTheCustomerAsTheEditPanelShowsIt)
{
    addRows("Customers", {{{"Cust. no", "C1"}, {"Company", "Alpha"}}});
    addHeads({{{"Customer no", "C1"}, {"Invoice no", "11"}}, {{"Customer no", "C2"}, {"Invoice no", "22"}}});
    TfmCustreg reg;
    ASSERT_TRUE(testsupport::showActive(reg));
    // Typed but not yet stored: the history follows the boxes.
    reg.DBEdit1->setText(QStringLiteral("C2"));
    QStringList numbers;
    onModal = [&](QDialog& dialog) {
        auto& history = dynamic_cast<TfmCustInvoices&>(dialog);
        for (int r = 0; r < history.gdInvoices->model()->rowCount(); ++r)
            numbers << history.gdInvoices->model()->index(r, 0).data().toString();
        return int(QDialog::Rejected);
    };
    reg.btnShow->click();
    EXPECT_EQ(numbers, QStringList{"22"});
    reg.close();
}

TEST_F(CustInvoicesTest, ReportElementsStandAtTheirPositions)
{
    // The report form is built alone, with one row given as a list, so the test needs no database.
    TfmqrCustInv report;
    report.setCustomer(QStringLiteral("C7"), QStringLiteral("Bolt & Nut"));
    report::ListDataSource rows({"Invoice no", "Invoice date", "Total", "Due", "Paid", "Delay"});
    rows.addRow({"101", "2024-01-05", "100.00", "2024-01-05", "2024-01-05", ""});
    report.setRows(rows);
    report::Report& r = report.report();
    EXPECT_EQ(r.page.margins.left, 25);
    EXPECT_EQ(r.page.margins.right, 10);
    // The print date is fixed so the output does not depend on the day the test runs.
    r.printDate = QDate(2024, 6, 1);
    // prepare lays the report out into pages; the placements checked below come from that layout.
    ASSERT_TRUE(r.prepare());
    const report::ReportPrinter& pages = r.printer();

    // The title band starts at the 25 mm left margin and is 31.8 mm high; the company name sits
    // 6.4 mm below its top.
    const report::Placement title = bandsNamed(pages, "TitleBand1").at(0);
    EXPECT_NEAR(title.rectMm.left(), 25, 0.01);
    EXPECT_NEAR(title.rectMm.height(), 31.8, 0.01);
    EXPECT_EQ(pages.placement(1, "qrlbHeading")->text, QStringLiteral("Customer - sales"));
    EXPECT_NEAR(pages.placement(1, "qrlbCompany")->rectMm.top() - title.rectMm.top(), 6.4, 0.01);
    EXPECT_EQ(pages.placement(1, "qrlbCompany")->text, QStringLiteral("Acme Ltd"));

    const report::Placement header = bandsNamed(pages, "ColumnHeaderBand1").at(0);
    EXPECT_NEAR(header.rectMm.height(), 15.9, 0.01);
    const report::Placement detail = bandsNamed(pages, "DetailBand1").at(0);
    EXPECT_NEAR(detail.rectMm.height(), 10.6, 0.01);
    const struct {
        const char* name;
        const char* text;
        const report::Placement& band;
        double left;
        double top;
    } elements[] = {
        {"qrlbCustomerNoTitle", "Customer no.", header, 0, 1.5},
        {"qrlbCustomerNo", "C7", header, 19.7, 1.5},
        {"qrlbCompanyTitle", "Company", header, 61.8, 1.5},
        {"qrlbCustomerCompany", "Bolt & Nut", header, 77.1, 1.5},
        {"qrlbInvoiceNo", "Invoice no", header, 0, 10.6},
        {"qrlbInvoiceDate", "Invoice date", header, 28.7, 10.6},
        {"qrlbTotal", "Total", header, 52.9, 10.6},
        {"qrlbDue", "Due", header, 83.2, 10.6},
        {"qrlbPaid", "Paid", header, 105.8, 10.6},
        {"qrlbDelay", "Delay", header, 130.0, 10.6},
        {"qrdbInvoiceNo", "101", detail, 0, 1.5},
        {"qrdbInvoiceDate", "2024-01-05", detail, 28.7, 1.5},
        {"qrdbTotal", "100.00", detail, 52.9, 1.5},
        {"qrdbDue", "2024-01-05", detail, 83.2, 1.5},
        {"qrdbPaid", "2024-01-05", detail, 105.8, 1.5},
    };
    // Each element's offset is measured from the top left of the band it prints in, so changing a
    // band's own position does not move these numbers.
    for (const auto& e : elements) {
        const auto p = pages.placement(1, QLatin1String(e.name));
        ASSERT_TRUE(p) << e.name;
        EXPECT_EQ(p->text, QLatin1String(e.text)) << e.name;
        EXPECT_NEAR(p->rectMm.left() - e.band.rectMm.left(), e.left, 0.01) << e.name;
        EXPECT_NEAR(p->rectMm.top() - e.band.rectMm.top(), e.top, 0.01) << e.name;
    }
    const report::Placement footer = bandsNamed(pages, "PageFooterBand1").at(0);
    EXPECT_NEAR(footer.rectMm.height(), 10.6, 0.01);
    const auto page = pages.placement(1, "qrsdPage");
    EXPECT_EQ(page->text, QStringLiteral("1"));
    // The page number is right aligned to the footer's right edge, within 0.05 mm.
    EXPECT_NEAR(page->rectMm.right(), footer.rectMm.right(), 0.05);
}
