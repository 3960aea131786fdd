/*
 * Tests the customer printout window: a grid of customers in which rows are chosen, and four
 * buttons that print phone, address, sales and all-data lists of the chosen customers. The
 * ListPrintoutsTest fixture supplies choose, the previews counter, bandCount, printedTexts,
 * firstColumn and memoryTableExists, which the tests use to choose rows and read back what
 * printed. open() builds the window owned by the fixture's window member, and TearDown closes it
 * if still visible before the base fixture tears down. Tests cover choosing every row with Ctrl+A
 * although the grid has loaded only part of them, progress and cancel while the chosen rows are
 * copied, print order and the clearing of the choice, address rows that depend on the country,
 * layout positions in millimetres, the logo, and the "Printfil" memory table that lives only while
 * the window is open.
 */
#include "ListPrintoutsFixture.h"

#include "data/Query.h"
#include "platform/Help.h"
#include "platform/Progress.h"
#include "registers/CustOut.h"
#include "registers/CustReg.h"
#include "registers/qrCustOutAddress.h"
#include "registers/qrCustOutAll.h"
#include "registers/qrCustOutPhone.h"
#include "registers/qrCustOutSales.h"
#include "report/DataSource.h"

#include <QAction>
#include <QImage>
#include <QPushButton>

using registerstest::Fields;
using registerstest::Position;

namespace {

class CustOutTest : public registerstest::ListPrintoutsTest {
protected:
    // Four customers; by company the grid lists 2, 4, 3, 1, and by reference the same, since Ann,
    // Bob, Carl and Dora follow that order too. Only customer 2 has phone extras and sales
    // figures, 3 is an e-invoice customer and 4 has a registration date.
    void addCustomers()
    {
        addRows("Customers",
                {{{"Cust. no", "1"}, {"Company", "Delta"}, {"Reference", "Dora"}, {"Phone", "555 4"}},
                 {{"Cust. no", "2"},
                  {"Company", "Alpha"},
                  {"Reference", "Ann"},
                  {"Phone", "555 1"},
                  {"Mobile", "070 1"},
                  {"Fax", "555 19"},
                  {"Registered", "2023-04-01"},
                  {"Last invoice", "2024-02-10"},
                  {"Total sales", "1250.5"},
                  {"Periods sales", "99"}},
                 {{"Cust. no", "3"}, {"Company", "Charlie"}, {"Reference", "Carl"}, {"E-invoice", "True"}},
                 {{"Cust. no", "4"}, {"Company", "Bravo"}, {"Reference", "Bob"}, {"Registered", "2024-01-02"}}});
    }
    // Customers 1 to 600, "Company 001" to "Company 600": more than the grid lists at first.
    void add600Customers()
    {
        // A recursive query inserts all 600 rows in one statement; printf pads the numbers to
        // three digits so company order equals number order, e.g. "Company 002" sorts before
        // "Company 010".
        auto s = session();
        data::Query fill(*s);
        fill.setSql(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                           "INSERT INTO Customers (\"Cust. no\", Company) SELECT i, printf('Company %03d', i) FROM n"));
        fill.execute();
    }
    TfmCustOut& open()
    {
        // A later open() replaces any window left from an earlier call.
        window = std::make_unique<TfmCustOut>();
        EXPECT_TRUE(testsupport::showActive(*window));
        return *window;
    }

    void TearDown() override
    {
        // Tests that close the window themselves leave it hidden, so close is called only when it
        // is still visible.
        if (window && window->isVisible())
            window->close();
        window.reset();
        ListPrintoutsTest::TearDown();
    }

    std::unique_ptr<TfmCustOut> window;
};

// Ctrl+A chooses every customer of the register: all 600 print in company order across several
// pages even though the grid has loaded fewer rows.
TEST_F(CustOutTest, CtrlAPrintsEveryCustomerOfTheRegisterNotOnlyTheRowsListed)
{
    add600Customers();
    TfmCustOut& w = open();
    ASSERT_LT(w.gdCustOut->model()->rowCount(), 600);  // the grid lists only part of them
    QTest::keyClick(w.gdCustOut, Qt::Key_A, Qt::ControlModifier);
    w.btnTelefon->click();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(bandCount("DetailBand1"), 600);
    const QStringList companies = printedTexts("qrdbCompanyName");
    ASSERT_EQ(companies.size(), 600);
    EXPECT_EQ(companies.first(), QStringLiteral("Company 001"));
    EXPECT_EQ(companies.last(), QStringLiteral("Company 600"));
    int pages = 0;
    for (const report::Placement& p : printed)
        pages = std::max(pages, p.page);
    EXPECT_GT(pages, 5);  // far more than the rows first listed fill
    // After a print the choice is cleared.
    EXPECT_TRUE(w.gdCustOut->rowSelection().isEmpty());

    // All but the ones taken out again with Ctrl+click.
    QTest::keyClick(w.gdCustOut, Qt::Key_A, Qt::ControlModifier);
    const QRect second = w.gdCustOut->visualRect(w.gdCustOut->model()->index(1, 0));
    QTest::mouseClick(w.gdCustOut->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    w.btnTelefon->click();
    ASSERT_EQ(previews, 2);
    EXPECT_EQ(bandCount("DetailBand1"), 599);
    EXPECT_FALSE(printedTexts("qrdbCompanyName").contains(QStringLiteral("Company 002")));
}

// The recording progress service cancels when the work done reaches cancelAt; at 300 of 600 the
// copy stops, no preview opens and the choice is kept.
TEST_F(CustOutTest, CopyingALargeChoiceShowsProgressAndCancelShowsNoList)
{
    add600Customers();
    TfmCustOut& w = open();
    platform::RecordingProgressService progress;
    platform::ScopedProgressService scoped(progress);

    progress.cancelAt = 300;
    QTest::keyClick(w.gdCustOut, Qt::Key_A, Qt::ControlModifier);
    w.btnTelefon->click();
    EXPECT_EQ(previews, 0);  // cancelled: no list
    EXPECT_EQ(progress.captions, QStringList{QStringLiteral("Collecting the rows for the list...")});
    EXPECT_EQ(progress.lastTotal, 600);
    EXPECT_EQ(progress.lastDone, 300);
    EXPECT_FALSE(w.gdCustOut->rowSelection().isEmpty());  // the choice stays for another try

    // With cancelAt at -1 no cancel is requested, so the same kept choice prints all 600 rows.
    progress.cancelAt = -1;
    w.btnTelefon->click();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(bandCount("DetailBand1"), 600);
}

// With nothing chosen a button shows "Nothing to print" and opens no preview.
TEST_F(CustOutTest, ChosenCustomersPrintInTheGridsOrderAndEachPrintNeedsANewChoice)
{
    addCustomers();
    TfmCustOut& w = open();
    EXPECT_EQ(firstColumn(*w.gdCustOut), (QStringList{"2", "4", "3", "1"}));  // by company
    w.btnTelefon->click();                                                    // nothing chosen yet
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to print"});
    EXPECT_EQ(previews, 0);

    // Chosen rows print in the grid's order, not the order they were chosen in: 1, 2, 3 print as
    // 2, 3, 1 by company; customer 3 has no phone and prints an empty text.
    choose(*w.gdCustOut, {"1", "2", "3"});
    w.btnTelefon->click();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(bandCount("DetailBand1"), 3);
    EXPECT_EQ(printedTexts("qrdbCompanyName"), (QStringList{"Alpha", "Charlie", "Delta"}));
    EXPECT_EQ(printedTexts("qrdbPhone"), (QStringList{"555 1", "", "555 4"}));
    EXPECT_EQ(printedTexts("qrlbHeading"), QStringList{"Customers - phone list"});
    EXPECT_TRUE(w.gdCustOut->rowSelection().isEmpty());

    // The choice was cleared by the previous print, so the sales button finds nothing.
    w.btnForsaljning->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(messages.texts(), (QStringList{"Nothing to print", "Nothing to print"}));

    // Another order, another choice.
    w.gdCustOut->titleClick(QStringLiteral("Cust. no"));
    EXPECT_EQ(firstColumn(*w.gdCustOut), (QStringList{"1", "2", "3", "4"}));
    choose(*w.gdCustOut, {"4", "1"});
    w.btnForsaljning->click();
    EXPECT_EQ(printedTexts("qrdbCustNo"), (QStringList{"1", "4"}));
    EXPECT_EQ(printedTexts("qrdbRegistered"), (QStringList{"", "2024-01-02"}));
    EXPECT_EQ(printedTexts("qrdbLastInvoice"), (QStringList{"", ""}));  // never invoiced
    w.gdCustOut->titleClick(QStringLiteral("Reference"));
    EXPECT_EQ(firstColumn(*w.gdCustOut), (QStringList{"2", "4", "3", "1"}));
}

// An empty register gives the message once for each of the four buttons.
TEST_F(CustOutTest, AnEmptyRegisterHasNothingToPrint)
{
    TfmCustOut& w = open();
    for (QPushButton* b : {w.btnTelefon, w.btnAdress, w.btnForsaljning, w.btnAllt})
        b->click();
    EXPECT_EQ(messages.texts(), QStringList(4, "Nothing to print"));
    EXPECT_EQ(previews, 0);
}

// The all-data list prints values in their display forms: 1250.5 as "1,250.50", 99 as "99.00", the
// e-invoice flag as YES or NO, and empty fields as empty texts.
TEST_F(CustOutTest, AllDataPrintsEveryFieldInItsDisplayForm)
{
    addCustomers();
    addRows("Customers",
            {{{"Cust. no", "5"},
              {"Company", "Echo"},
              {"Address line 1", "1 Main St"},
              {"Address line 2", "Box 4"},
              {"City", "Leeds"},
              {"Zip", "LS1"},
              {"State", "Yorks"},
              {"E-mail", "e@echo.test"},
              {"Note", "vip"}}});
    TfmCustOut& w = open();
    choose(*w.gdCustOut, {"2", "3", "5"});
    w.btnAllt->click();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(printedTexts("qrdbCustNo"), (QStringList{"2", "3", "5"}));
    EXPECT_EQ(printedTexts("qrdbTotalSales"), (QStringList{"1,250.50", "", ""}));
    EXPECT_EQ(printedTexts("qrdbPeriodsSales"), (QStringList{"99.00", "", ""}));
    EXPECT_EQ(printedTexts("qrdbRegistered"), (QStringList{"2023-04-01", "", ""}));
    EXPECT_EQ(printedTexts("qrdbLastInvoice"), (QStringList{"2024-02-10", "", ""}));
    EXPECT_EQ(printedTexts("qrdbEInvoice"), (QStringList{"NO", "YES", "NO"}));
    EXPECT_EQ(printedTexts("qrdbAddressLine2"), (QStringList{"", "", "Box 4"}));
    EXPECT_EQ(printedTexts("qrdbEmail"), (QStringList{"", "", "e@echo.test"}));
    EXPECT_EQ(printedTexts("qrdbNote"), (QStringList{"", "", "vip"}));
    EXPECT_EQ(printedTexts("qrlbHeading"), QStringList{"Customers - all data"});
    EXPECT_EQ(printedTexts("qrlbCompany"), QStringList{"Acme Ltd"});
}

// The rows of the address and all-data lists by country: which captions print, with what
// text, and whether the values beside them print.
TEST_F(CustOutTest, AddressFieldsFollowTheCountry)
{
    const struct {
        const char* country;
        bool line2;
        const char* zipCaption;  // nullptr: not printed
        const char* stateCaption;
    } cases[] = {{"US", false, "Zip", "State"},     {"NZ", true, nullptr, nullptr},
                 {"AU", true, "Postcode", "State"}, {"UK", true, "Postcode", "County"},
                 {"ZA", true, "Postcode", nullptr}, {"Other", true, "Postcode", nullptr}};
    // One row with a value in each address field the cases look at, shared by every form built
    // below.
    report::ListDataSource rows({"Cust. no", "Address line 2", "Zip", "State"});
    rows.addRow({"7", "Box 4", "LS1", "Yorks"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        core::startupValues().countryCode = QLatin1String(c.country);
        TfmqrCustOutAddress address;
        TfmqrCustOutAll all;
        // The address and all-data forms get the same checks, each reading the row through its
        // source pointer.
        for (report::Report* r : {&address.report(), &all.report()}) {
            r->source = &rows;
            ASSERT_TRUE(r->prepare());
            const report::ReportPrinter& pages = r->printer();
            // Gives the text an element printed on page 1, or nullopt when it did not print there.
            const auto text = [&pages](const char* name) {
                const auto p = pages.placement(1, QLatin1String(name));
                return p ? std::optional<QString>(p->text) : std::nullopt;
            };
            EXPECT_EQ(text("qrlbAddressLine2").has_value(), c.line2);
            EXPECT_EQ(text("qrdbAddressLine2").has_value(), c.line2);
            EXPECT_EQ(text("qrlbZip"), c.zipCaption ? std::optional<QString>(c.zipCaption) : std::nullopt);
            EXPECT_EQ(text("qrdbZip"), c.zipCaption ? std::optional<QString>("LS1") : std::nullopt);
            EXPECT_EQ(text("qrlbState"), c.stateCaption ? std::optional<QString>(c.stateCaption) : std::nullopt);
            EXPECT_EQ(text("qrdbState"), c.stateCaption ? std::optional<QString>("Yorks") : std::nullopt);
            // Nothing moves up into a place left empty.
            const auto city = pages.placement(1, QStringLiteral("qrlbCity"));
            const auto band = pages.placement(1, QStringLiteral("qrdbCustNo"));
            ASSERT_TRUE(city && band);
            // The city caption keeps its offset from the number (16.6 mm in the address list, 14.7
            // mm in all data) whatever rows above it are left out.
            EXPECT_NEAR(city->rectMm.top() - band->rectMm.top(), r == &address.report() ? 16.6 : 14.7, 1e-6);
            r->source = nullptr;
        }
    }
}

// Captions and values at their places in the four layouts, in mm from the detail band's
// corner, with the band heights and the footer's page number.
TEST_F(CustOutTest, LayoutsPlaceEveryCaptionAndValue)
{
    core::startupValues().countryCode = QStringLiteral("UK");  // every address row printed
    // Offsets in mm of each caption and value from the detail band's top left, one list per
    // layout.
    const QList<Position> phone = {
        {"qrlbCustNo", 0.0, 0.0},       {"qrdbCustNo", 21.2, 0.0},   {"qrlbCompanyName", 74.1, 0.0},
        {"qrdbCompanyName", 87.9, 0.0}, {"qrlbReference", 3.8, 4.7}, {"qrdbReference", 21.4, 4.7},
        {"qrlbPhone", 3.8, 10.8},       {"qrdbPhone", 21.4, 10.8},   {"qrlbMobile", 3.8, 15.5},
        {"qrdbMobile", 21.4, 15.5},     {"qrlbFax", 3.8, 20.2},      {"qrdbFax", 21.4, 20.2}};
    const QList<Position> sales = {
        {"qrlbCustNo", 0.0, 0.0},         {"qrdbCustNo", 23.1, 0.0},      {"qrlbCompanyName", 61.8, 0.0},
        {"qrdbCompanyName", 81.3, 0.0},   {"qrlbReference", 6.6, 4.7},    {"qrdbReference", 23.1, 4.7},
        {"qrlbRegistered", 6.6, 10.4},    {"qrdbRegistered", 23.1, 10.4}, {"qrlbPeriodsSales", 61.8, 10.4},
        {"qrdbPeriodsSales", 81.3, 10.4}, {"qrlbLastInvoice", 6.6, 15.1}, {"qrdbLastInvoice", 23.1, 15.1},
        {"qrlbTotalSales", 61.8, 15.1},   {"qrdbTotalSales", 81.3, 15.1}};
    const QList<Position> address = {
        {"qrlbCustNo", 0.0, 0.0},         {"qrdbCustNo", 20.8, 0.0},       {"qrlbCompanyName", 53.5, 0.0},
        {"qrdbCompanyName", 72.8, 0.0},   {"qrlbReference", 4.7, 5.7},     {"qrdbReference", 20.8, 5.7},
        {"qrlbAddressLine1", 53.5, 5.3},  {"qrdbAddressLine1", 72.8, 5.3}, {"qrlbAddressLine2", 53.5, 11.0},
        {"qrdbAddressLine2", 72.8, 11.0}, {"qrlbCity", 53.5, 16.6},        {"qrdbCity", 72.8, 16.6},
        {"qrlbZip", 53.5, 22.3},          {"qrdbZip", 72.8, 22.3},         {"qrlbState", 95.1, 22.3},
        {"qrdbState", 104.9, 22.3},       {"qrlbPhone", 4.7, 26.8},        {"qrdbPhone", 20.8, 26.8},
        {"qrlbMobile", 4.7, 31.6},        {"qrdbMobile", 20.8, 31.6},      {"qrlbFax", 4.7, 36.3},
        {"qrdbFax", 20.8, 36.3},          {"qrlbEmail", 69.9, 30.6},       {"qrdbEmail", 80.3, 30.6}};
    const QList<Position> all = {
        {"qrlbCustNo", 0.0, 0.0},         {"qrdbCustNo", 21.2, 0.0},       {"qrlbCompanyName", 57.1, 0.0},
        {"qrdbCompanyName", 76.5, 0.0},   {"qrlbReference", 2.8, 4.7},     {"qrdbReference", 21.2, 4.7},
        {"qrlbAddressLine1", 57.1, 4.7},  {"qrdbAddressLine1", 76.5, 4.7}, {"qrlbAddressLine2", 57.1, 10.0},
        {"qrdbAddressLine2", 76.5, 10.0}, {"qrlbCity", 57.1, 14.7},        {"qrdbCity", 76.5, 15.5},
        {"qrlbZip", 57.1, 20.4},          {"qrdbZip", 76.5, 20.4},         {"qrlbState", 112.1, 20.4},
        {"qrdbState", 121.9, 20.4},       {"qrlbPhone", 2.8, 24.9},        {"qrdbPhone", 21.2, 24.9},
        {"qrlbMobile", 2.8, 29.7},        {"qrdbMobile", 21.2, 29.7},      {"qrlbFax", 2.8, 34.4},
        {"qrdbFax", 21.2, 34.4},          {"qrlbEmail", 70.9, 29.7},       {"qrdbEmail", 81.6, 29.7},
        {"qrlbEInvoice", 70.9, 34.8},     {"qrdbEInvoice", 93.5, 34.8},    {"qrlbRegistered", 2.8, 42.5},
        {"qrdbRegistered", 21.2, 42.5},   {"qrlbLastInvoice", 2.8, 47.2},  {"qrdbLastInvoice", 21.2, 47.2},
        {"qrlbTotalSales", 57.1, 42.5},   {"qrdbTotalSales", 76.5, 42.5},  {"qrlbPeriodsSales", 57.1, 47.2},
        {"qrdbPeriodsSales", 76.5, 47.2}, {"qrlbNote", 2.8, 52.9},         {"qrdbNote", 21.0, 52.9}};

    TfmqrCustOutPhone phoneForm;
    TfmqrCustOutSales salesForm;
    TfmqrCustOutAddress addressForm;
    TfmqrCustOutAll allForm;
    // Each form with its positions and the expected detail and footer band heights in mm.
    const struct {
        documents::RegisterListForm* form;
        const QList<Position>* positions;
        double detailHeight;
        double footerHeight;
    } layouts[] = {{&phoneForm, &phone, 26.5, 10.6},
                   {&salesForm, &sales, 21.7, 10.6},
                   {&addressForm, &address, 50.5, 10.6},
                   {&allForm, &all, 61.2, 25.3}};
    report::ListDataSource rows({"Cust. no", "Company", "Reference", "Address line 1", "Address line 2", "City", "Zip",
                                 "State", "Phone", "Mobile", "Fax", "E-mail", "E-invoice", "Registered", "Last invoice",
                                 "Total sales", "Periods sales", "Note"});
    // Eighteen values "v0" to "v17", one per field of the source, so every data element prints
    // something.
    QVariantList values;
    for (int i = 0; i < 18; ++i)
        values << QStringLiteral("v%1").arg(i);
    rows.addRow(values);
    for (const auto& layout : layouts) {
        report::Report& r = layout.form->report();
        SCOPED_TRACE(r.title.toStdString());
        EXPECT_EQ(r.page.margins.left, 25);
        EXPECT_EQ(r.page.margins.right, 10);
        EXPECT_EQ(r.page.margins.top, 10);
        EXPECT_EQ(r.page.margins.bottom, 15);
        // The band width of 175 mm runs from the 25 mm left margin to the 200 mm right edge the
        // checks below use.
        EXPECT_EQ(r.bandWidth(), 175.0);
        layout.form->setRows(rows);
        ASSERT_TRUE(r.prepare());
        const report::ReportPrinter& pages = r.printer();
        const auto detail = [&pages]() -> std::optional<report::Placement> {
            for (const report::Placement& p : pages.placements())
                if (p.isBand && p.band == "DetailBand1")
                    return p;
            return std::nullopt;
        }();
        ASSERT_TRUE(detail);
        EXPECT_NEAR(detail->rectMm.left(), 25.0, 1e-6);
        // The detail band starts right under the 31.8 mm title band, which begins at the 10 mm top
        // margin.
        EXPECT_NEAR(detail->rectMm.top(), 10.0 + 31.8, 1e-6);  // under the title band
        EXPECT_NEAR(detail->rectMm.height(), layout.detailHeight, 1e-6);
        for (const Position& at : *layout.positions) {
            const auto p = pages.placement(1, QLatin1String(at.element));
            ASSERT_TRUE(p) << at.element;
            EXPECT_NEAR(p->rectMm.left() - detail->rectMm.left(), at.left, 1e-6) << at.element;
            EXPECT_NEAR(p->rectMm.top() - detail->rectMm.top(), at.top, 1e-6) << at.element;
        }
        // Captions in Arial 8 italic, "Customer no." bold; values at the base size.
        const auto* custNo = r.find<report::Label>(QStringLiteral("qrlbCustNo"));
        EXPECT_TRUE(custNo->font->bold());
        EXPECT_EQ(custNo->font->pointSizeF(), 8);
        EXPECT_TRUE(r.find<report::Label>(QStringLiteral("qrlbReference"))->font->italic());
        // Only the all-data layout gives the company value a font of its own; the others print it
        // at the base size.
        EXPECT_EQ(r.find<report::DataText>(QStringLiteral("qrdbCompanyName"))->font.has_value(),
                  &r == &allForm.report());
        // The page number against the right edge of the footer, 4.2 mm down.
        const auto page = pages.placement(1, QStringLiteral("qrsdPageNumber"));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->text, "1");
        EXPECT_NEAR(page->rectMm.right(), 200.0, 1e-6);
        // The page number's top is the page height less the 15 mm bottom margin and the footer
        // height, plus 4.2; with a 10.6 mm footer that is 21.4 mm above the page bottom.
        EXPECT_NEAR(page->rectMm.top(), r.page.sizeMm().height() - 15 - layout.footerHeight + 4.2, 1e-6);
        // The title band on the first page: heading centred at 9.6, company at 6.4 and the
        // date at 18.5 against the right edge; no picture without a logo.
        const auto heading = pages.placement(1, QStringLiteral("qrlbHeading"));
        EXPECT_NEAR(heading->rectMm.top(), 10 + 9.6, 1e-6);
        // 25 + 87.5 is the middle of the 175 mm band, so the heading is centred.
        EXPECT_NEAR(heading->rectMm.center().x(), 25 + 87.5, 0.01);
        const auto company = pages.placement(1, QStringLiteral("qrlbCompany"));
        EXPECT_EQ(company->text, "Acme Ltd");
        EXPECT_NEAR(company->rectMm.top(), 10 + 6.4, 1e-6);
        EXPECT_NEAR(company->rectMm.right(), 200.0, 1e-6);
        EXPECT_NEAR(pages.placement(1, QStringLiteral("qrsdDate"))->rectMm.top(), 10 + 18.5, 1e-6);
        EXPECT_FALSE(pages.placement(1, QStringLiteral("Logga")));
    }
}

TEST_F(CustOutTest, TheLogotypePrintsWhenTheDataFolderHasOne)
{
    // A 40 by 20 pixel image saved as Logo.bmp in the data folder is what the title band's picture
    // loads.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(folder.dataFolder() + "/Logo.bmp", "BMP"));
    TfmqrCustOutPhone form;
    // A source with only a number column and no rows is enough, since the logo prints in the title
    // band.
    report::ListDataSource rows({"Cust. no"});
    form.setRows(rows);
    ASSERT_TRUE(form.report().prepare());
    const auto picture = form.report().printer().placement(1, QStringLiteral("Logga"));
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->rectMm.left(), 25 + 2.6, 1e-6);
    EXPECT_NEAR(picture->rectMm.top(), 10 + 4.0, 1e-6);
    EXPECT_NEAR(picture->rectMm.width(), 50.0, 1e-6);
    EXPECT_NEAR(picture->rectMm.height(), 24.9, 1e-6);
}

// The "Printfil" memory table exists only between the window's opening and closing.
TEST_F(CustOutTest, TheWorkTableLivesWhileTheWindowIsOpen)
{
    addCustomers();
    EXPECT_FALSE(memoryTableExists("Printfil"));
    {
        TfmCustOut& w = open();
        EXPECT_TRUE(memoryTableExists("Printfil"));
        choose(*w.gdCustOut, {"3"});
        w.btnAdress->click();
        EXPECT_EQ(printedTexts("qrdbCompanyName"), QStringList{"Charlie"});
        w.close();
        EXPECT_FALSE(memoryTableExists("Printfil"));
        window.reset();
    }
    // One left by a window that could not close it, with other fields, is made anew.
    {
        // A "Printfil" table with only a Code field is left behind through another session;
        // opening the window must make it anew so printing still works and no message shows.
        data::Session s(QStringLiteral("sOld"), folder.dataFolder());
        data::TableDef old;
        old.name = QStringLiteral("Printfil");
        old.fields = {data::FieldDef::text(QStringLiteral("Code"), 20)};
        old.indexes = {data::IndexDef::insertionOrder()};
        s.createMemoryTable(old);
    }
    TfmCustOut& w = open();
    choose(*w.gdCustOut, {"2"});
    w.btnTelefon->click();
    EXPECT_EQ(printedTexts("qrdbCustNo"), QStringList{"2"});
    w.close();
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The customer register's Print command opens this window modally under the object name
// "fmCustOut".
TEST_F(CustOutTest, WindowPartsAndTheCustomerRegistersPrintCommand)
{
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmCustreg reg;
    ASSERT_TRUE(testsupport::showActive(reg));
    ASSERT_TRUE(reg.mnPrint->isEnabled());
    QString shown;
    onModal = [&](QDialog& dialog) {
        shown = dialog.objectName();
        auto& w = dynamic_cast<TfmCustOut&>(dialog);
        EXPECT_EQ(w.windowTitle(), "Printouts from customer database");
        EXPECT_EQ(w.helpContext(), 14);
        EXPECT_EQ(w.gdCustOut->toolTip(), "Click on the title to sort");
        EXPECT_EQ(w.gdCustOut->selectionMode(), QAbstractItemView::ExtendedSelection);
        QStringList titles;
        for (int c = 0; c < w.gdCustOut->model()->columnCount(); ++c)
            titles << w.gdCustOut->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList{"Cust. no", "Company", "Reference"}));
        EXPECT_EQ(w.btnTelefon->text(), "Phone list");
        EXPECT_EQ(w.btnAdress->text(), "Address list");
        EXPECT_EQ(w.btnForsaljning->text(), "Sales");
        EXPECT_EQ(w.btnAllt->text(), "All data");
        // Centred under the grid.
        EXPECT_NEAR(w.pnlPrint->geometry().center().x(), w.gdCustOut->geometry().center().x(), 1);
        EXPECT_GT(w.pnlPrint->y(), w.gdCustOut->geometry().bottom());
        w.findChild<QAction*>("mnHelp")->trigger();
        w.findChild<QAction*>("mnBack")->trigger();
        EXPECT_FALSE(w.isVisible());
        return int(QDialog::Rejected);
    };
    reg.mnPrint->trigger();
    EXPECT_EQ(shown, "fmCustOut");
    EXPECT_EQ(help.topics, QStringList{"IDH_Custprints"});
    // Closing through "Back" drops the work table as well.
    EXPECT_FALSE(memoryTableExists("Printfil"));
    reg.close();
}

}  // namespace
