// The printed invoice layouts: where every title element lands for both layouts and both
// envelope sides, how rows break into pages, and the rules for receipts, credit invoices,
// references, product codes, the logo and the footer.
#include "LayoutFixture.h"
#include "documents/DocumentParts.h"
#include "invoicing/InvoiceOutput.h"
#include "invoicing/qrInvoiceM.h"
#include "invoicing/qrInvoiceUS.h"
#include "report/Band.h"

#include <QFile>
#include <QMap>

#include <span>

using namespace layouttest;
using invoicing::InvoiceLayout;

namespace {

// Tolerance of a hundredth of a millimetre for every position and size compared below.
constexpr double kMm = 0.01;

// A named title element and its design position, left and top in millimetres within the title
// band.
struct Spot {
    const char* name;
    double left;
    double top;
};

// The design positions of the title band (left, top in mm within the band).
const Spot kMetricTitle[] = {
    {"Logga", 1.3, 1.1},
    {"qrlbShortName", 11.5, 4.4},
    {"qrlbInvoice", 115.1, 2.2},
    {"qrlbInvoiceNo", 115.8, 8.4},
    {"qrlbCustNo1", 105.4, 14.3},
    {"qrlbCustNo2", 128.5, 14.3},
    {"qrlbCust", 84.9, 25.4},
    {"qrlbAddressRow1", 84.9, 31.8},
    {"qrlbAddressRow2", 84.9, 38.1},
    {"qrlbAddressRow3", 84.9, 44.5},
    {"qrlbDate1", 0.2, 33.5},
    {"qrlbDate2", 23.2, 33.3},
    {"qrlbDueDate1", 0.9, 37.9},
    {"qrlbDueDate2", 23.2, 37.9},
    {"qrlbYourReference1", 0.0, 57.1},
    {"qrlbYourReference2", 26.5, 57.1},
    {"qrlbOurReference1", 0.0, 62.6},
    {"qrlbOurReference2", 26.5, 62.6},
};
// The US spots differ from the metric ones and have no third address row. Its second address row
// is named qrlbAddressrow2, spelt as the layout names it.
const Spot kUsTitle[] = {
    {"Logga", 1.3, 1.1},
    {"qrlbShortName", 10.4, 2.2},
    {"qrlbInvoice", 114.7, 2.2},
    {"qrlbInvoiceNo", 116.6, 8.4},
    {"qrlbCustNo1", 105.4, 14.3},
    {"qrlbCustNo2", 128.5, 14.3},
    {"qrlbCust", 77.2, 26.5},
    {"qrlbAddressRow1", 77.2, 32.9},
    {"qrlbAddressrow2", 77.2, 39.2},
    {"qrlbDate1", 0.2, 33.5},
    {"qrlbDate2", 22.7, 33.3},
    {"qrlbDueDate1", 0.0, 38.6},
    {"qrlbDueDate2", 22.5, 38.6},
    {"qrlbYourReference1", 0.0, 51.6},
    {"qrlbYourReference2", 26.5, 51.6},
    {"qrlbOurReference1", 0.0, 57.1},
    {"qrlbOurReference2", 26.5, 57.1},
};

// The left positions the envelope sides give; the address column differs by layout.
QMap<QString, double> envelopeLefts(const QString& side, bool us)
{
    // Only "Right side" keeps the address in its design column, 77.2 mm on the US layout and 84.9
    // mm on the metric one. Any other side given here puts the address at 0 and moves the dates,
    // references, kind, number and logo across the band. The map lists both spellings of the
    // second address row so one table serves both layouts.
    const bool right = side == QLatin1String("Right side");
    const double address = right ? (us ? 77.2 : 84.9) : 0.0;
    return {
        {"qrlbDate1", right ? 0.0 : 132.3},
        {"qrlbDueDate1", right ? 0.0 : 132.3},
        {"qrlbDate2", right ? 20.9 : 153.2},
        {"qrlbDueDate2", right ? 20.9 : 153.2},
        {"qrlbCust", address},
        {"qrlbAddressRow1", address},
        {"qrlbAddressRow2", address},
        {"qrlbAddressrow2", address},
        {"qrlbAddressRow3", address},
        {"qrlbInvoice", right ? 114.7 : 11.0},
        {"qrlbInvoiceNo", right ? 114.7 : 11.0},
        {"qrlbShortName", right ? 11.0 : 121.3},
        {"Logga", right ? 1.1 : 121.3},
        {"qrlbYourReference1", right ? 0.0 : 97.0},
        {"qrlbOurReference1", right ? 0.0 : 97.0},
        {"qrlbYourReference2", right ? 26.5 : 123.5},
        {"qrlbOurReference2", right ? 26.5 : 123.5},
        {"qrlbCustNo1", right ? 105.8 : 4.4},
        {"qrlbCustNo2", right ? 129.0 : 27.6},
    };
}

// Checks where an element of the title band printed on page 1 (top margin 10 mm). The
// kind and number are centred in 44.1 mm boxes: their middle is checked.
void expectTitleSpot(const report::ReportPrinter& pages, const Spot& spot, double left)
{
    // Every failure below is tagged with the element's name. Page one's content starts at
    // kLeftMargin and 10 mm from the top, so the design left and top are added to those. For kind
    // and number, the box's centre at left + 22.05 mm is compared instead of its left edge.
    SCOPED_TRACE(spot.name);
    const QString name = QLatin1String(spot.name);
    const report::Placement p = placed(pages, 1, name);
    if (name == QLatin1String("qrlbInvoice") || name == QLatin1String("qrlbInvoiceNo"))
        EXPECT_NEAR(p.rectMm.center().x(), kLeftMargin + left + 44.1 / 2, kMm);
    else
        EXPECT_NEAR(p.rectMm.left(), kLeftMargin + left, kMm);
    EXPECT_NEAR(p.rectMm.top(), 10 + spot.top, kMm);
    // The logo is also checked for its printed size of 50.3 × 25.1 mm.
    if (name == QLatin1String("Logga")) {
        EXPECT_NEAR(p.rectMm.width(), 50.3, kMm);
        EXPECT_NEAR(p.rectMm.height(), 25.1, kMm);
    }
}

// The rows of another source, without telling how many there are (as a cursor may not).
struct UncountedRows : report::DataSource {
    // Forwards each of first, next, eof, value and text to the wrapped source and overrides
    // nothing else. The wrapped source is held by reference and must outlive this object.
    explicit UncountedRows(report::DataSource& rows) : rows(rows) { }
    void first() override { rows.first(); }
    void next() override { rows.next(); }
    bool eof() const override { return rows.eof(); }
    QVariant value(const QString& field) const override { return rows.value(field); }
    QString text(const QString& field) const override { return rows.text(field); }
    report::DataSource& rows;
};

std::unique_ptr<InvoiceLayout> makeLayout(bool us)
{
    // true gives the US layout and false the metric one; both are returned through the common
    // InvoiceLayout.
    return us ? std::unique_ptr<InvoiceLayout>(std::make_unique<TfmqrInvoiceUS>())
              : std::unique_ptr<InvoiceLayout>(std::make_unique<TfmqrInvoiceM>());
}

// Which detail rows carried a line under them, by record number.
QList<int> rowsWithLineUnder(InvoiceLayout& layout)
{
    // Hooks the detail band's afterPrint, runs the whole report with prepare, and collects the
    // record number of each detail row printed with a bottom frame line. The hook is cleared
    // before returning because it captures the local list by reference, and a later prepare would
    // otherwise write through a dangling reference.
    QList<int> lined;
    report::Band* detail = layout.report().band(QStringLiteral("DetailBand1"));
    detail->afterPrint = [&lined, &layout](report::Band& band, bool printed) {
        if (printed && band.frame.bottom)
            lined.append(layout.report().recordNumber());
    };
    EXPECT_TRUE(layout.report().prepare());
    detail->afterPrint = nullptr;
    return lined;
}

}  // namespace

// Every combination of layout, envelope side and logo is prepared on its own. The empty and the
// lower-case sides must leave every element at its design position.
TEST_F(LayoutTest, TitleElementsStandWhereTheLayoutAndEnvelopeSidePutThem)
{
    // Only the two sides, spelt exactly, move anything.
    const QString envelopes[] = {QStringLiteral("Right side"), QStringLiteral("Left side"), QString(),
                                 QStringLiteral("left side")};
    for (const bool us : {false, true}) {
        for (const QString& envelope : envelopes) {
            for (const bool withLogo : {false, true}) {
                SCOPED_TRACE((us ? "US, " : "metric, ") + envelope.toStdString() + (withLogo ? ", logo" : ""));
                // The logo file is removed first so that a pass with a logo does not leave its
                // picture behind for the next pass without one.
                QFile::remove(folder.dataFolder() + QStringLiteral("/Logo.bmp"));
                if (withLogo)
                    writeLogo();
                core::startupValues().envelope = envelope;
                std::unique_ptr<InvoiceLayout> layout = makeLayout(us);
                layout->fill(sampleInvoice(), rows);
                ASSERT_TRUE(layout->report().prepare());
                const report::ReportPrinter& pages = layout->report().printer();

                ASSERT_EQ(pages.pageCount(), 1);
                EXPECT_EQ(pages.pageSizeMm(1), us ? QSizeF(215.9, 279.4) : QSizeF(210, 297));
                // The title band is the first placement on page one; it is 174.8 mm wide on the
                // metric layout and 180.9 mm on the US one.
                const report::Placement band = *pages.placementsOnPage(1).begin();
                EXPECT_EQ(band.band, QStringLiteral("TitleBand1"));
                EXPECT_NEAR(band.rectMm.width(), us ? 180.9 : 174.8, kMm);
                EXPECT_NEAR(band.rectMm.height(), us ? 63.5 : 69.7, kMm);

                const bool placedBySide =
                    envelope == QLatin1String("Right side") || envelope == QLatin1String("Left side");
                const QMap<QString, double> moved =
                    placedBySide ? envelopeLefts(envelope, us) : QMap<QString, double>();
                const auto spots = us ? std::span<const Spot>(kUsTitle) : std::span<const Spot>(kMetricTitle);
                for (const Spot& spot : spots) {
                    // The logo and the short name take turns: with a logo the short name must not
                    // print, and without one the logo must not.
                    if (QLatin1String(spot.name) == QLatin1String(withLogo ? "qrlbShortName" : "Logga")) {
                        EXPECT_FALSE(printed(pages, 1, QLatin1String(spot.name))) << spot.name;
                        continue;
                    }
                    expectTitleSpot(pages, spot, moved.value(QLatin1String(spot.name), spot.left));
                }
                // The fold mark stays where it is: against the right edge, or at 177.5 on letter paper.
                const report::Placement fold = placed(pages, 1, QStringLiteral("qrlbFold"));
                // The US fold mark is checked by its left edge and the metric one by its right
                // edge, which meets the band's 174.8 mm width. Neither moves with the envelope
                // side.
                if (us)
                    EXPECT_NEAR(fold.rectMm.left(), kLeftMargin + 177.5, kMm);
                else
                    EXPECT_NEAR(fold.rectMm.right(), kLeftMargin + 174.8, kMm);
                EXPECT_NEAR(fold.rectMm.top(), 10 + (us ? 57.3 : 66.1), kMm);
                // Only the metric layout prints the third address row.
                EXPECT_EQ(printed(pages, 1, QStringLiteral("qrlbAddressRow3")), !us);
            }
        }
    }
}

TEST_F(LayoutTest, MarginsAreThoseInMemoryWhenTheLayoutIsCreated)
{
    // The margins in startupValues are read when the layout is constructed, so 22 set before and 5
    // set after give a customer at 22 + 25.4 mm. The footer's name sits at 297 - 30 - 15.4 + 2.2
    // mm: the page height less the bottom margin and the 15.4 mm footer.
    core::startupValues().topMargin = 22;
    core::startupValues().bottomMargin = 30;
    TfmqrInvoiceM layout;
    core::startupValues().topMargin = 5;  // too late for this one
    layout.fill(sampleInvoice(), rows);
    ASSERT_TRUE(layout.report().prepare());
    const report::ReportPrinter& pages = layout.report().printer();
    EXPECT_NEAR(placed(pages, 1, QStringLiteral("qrlbCust")).rectMm.top(), 22 + 25.4, kMm);
    EXPECT_NEAR(placed(pages, 1, QStringLiteral("qrlbName")).rectMm.top(), 297 - 30 - 15.4 + 2.2, kMm);
}

TEST_F(LayoutTest, FortyFiveRowsPrintTwentyThenTwentyOneThenFourWithAPageHeaderAfterTheFirstPage)
{
    // The 45 rows run 20 on page one below the title band, 21 on page two below the page header,
    // and the last 4 on page three. The rows with a line under them, 20, 41 and 45, are the last
    // rows on each page.
    addNumberedRows(45);
    UncountedRows uncounted(rows);
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US, rows of unknown count" : "metric");
        std::unique_ptr<InvoiceLayout> layout = makeLayout(us);
        // The US pass reads the same rows through UncountedRows, so the same breaks must come out
        // whether or not the report is told how many rows there are.
        layout->fill(sampleInvoice(), us ? static_cast<report::DataSource&>(uncounted) : rows);
        const QList<int> lined = rowsWithLineUnder(*layout);
        EXPECT_EQ(lined, (QList<int>{20, 41, 45}));
        const report::ReportPrinter& pages = layout->report().printer();
        ASSERT_EQ(pages.pageCount(), 3);

        // Item texts are gathered per page from each placement's 1-based page number.
        QList<QStringList> items(3);
        for (const report::Placement& p : pages.placementsNamed(QStringLiteral("qrdbItem")))
            items[p.page - 1].append(p.text);
        EXPECT_EQ(items[0].size(), 20);
        EXPECT_EQ(items[1].size(), 21);
        EXPECT_EQ(items[2], (QStringList{"42", "43", "44", "45"}));
        EXPECT_EQ(items[1].first(), QStringLiteral("21"));

        // The page header prints only from page two on, and the customer only on page one.
        EXPECT_FALSE(printed(pages, 1, QStringLiteral("qrlbInvoiceP1")));
        EXPECT_FALSE(printed(pages, 2, QStringLiteral("qrlbCust")));
        for (int page : {2, 3}) {
            SCOPED_TRACE(page);
            const double top = 10;  // the page header opens the page
            EXPECT_EQ(placed(pages, page, QStringLiteral("qrlbInvoiceP1")).text, QStringLiteral("Invoice"));
            EXPECT_EQ(placed(pages, page, QStringLiteral("qrlbInvoiceP2")).text, QStringLiteral("200405173"));
            EXPECT_EQ(placed(pages, page, QStringLiteral("qrlbPage")).text, QStringLiteral("Page:"));
            const report::Placement number = placed(pages, page, QStringLiteral("qrsdPageNumber"));
            EXPECT_EQ(number.text, QString::number(page));
            EXPECT_NEAR(number.rectMm.left(), kLeftMargin + 67.0, kMm);
            EXPECT_NEAR(number.rectMm.top(), top + 2.2, kMm);
            // The column captions follow the 10.6 mm page header.
            EXPECT_NEAR(placed(pages, page, QStringLiteral("qrlbDescription")).rectMm.top(), top + 10.6 + 2.2, kMm);
        }
        // The footer's name prints on every page, and the total only on the last.
        for (int page = 1; page <= 3; ++page) {
            EXPECT_TRUE(printed(pages, page, QStringLiteral("qrlbName"))) << page;
            EXPECT_EQ(printed(pages, page, QStringLiteral("qrlbTotal2")), page == 3) << page;
        }
    }
}

TEST_F(LayoutTest, RowsPrintTheirDisplayTextsInTheirColumns)
{
    // The first row has a 14-letter code, a fractional quantity and money in cents: 1250 cents
    // prints as 12.50 and 1875 as 18.75. The second row has only a description.
    addRow(QStringLiteral("1"), QStringLiteral("ABCDEFGHIJKLMN"), QStringLiteral("Garden chair"), 1.5,
           QStringLiteral("pcs"), QVariant::fromValue(core::Money::fromCents(1250)),
           QVariant::fromValue(core::Money::fromCents(1875)));
    addRow(QString(), QString(), QStringLiteral("A line of text only"), QVariant(), QString(), QVariant(), QVariant());
    TfmqrInvoiceM layout;
    layout.fill(sampleInvoice(), rows);
    ASSERT_TRUE(layout.report().prepare());
    const report::ReportPrinter& pages = layout.report().printer();

    const QList<report::Placement> codes = pages.placementsNamed(QStringLiteral("qrdbCode"));
    ASSERT_EQ(codes.size(), 2);
    // A space after the tenth letter, where the narrow box wraps the code.
    EXPECT_EQ(codes[0].text, QStringLiteral("ABCDEFGHIJ KLMN"));
    // A box taller than 6.4 mm shows that the code took two lines.
    EXPECT_GT(codes[0].rectMm.height(), 6.4);
    const QList<report::Placement> sums = pages.placementsNamed(QStringLiteral("qrdbSum"));
    EXPECT_EQ(sums[0].text, QStringLiteral("18.75"));
    EXPECT_NEAR(sums[0].rectMm.right(), kLeftMargin + 174.8 - 1.0, kMm);  // at the right edge, clear of its line
    // A row without a sum prints an empty text in the sum column, not a zero.
    EXPECT_EQ(sums[1].text, QString());
    EXPECT_EQ(placed(pages, 1, QStringLiteral("qrdbQty")).text, QStringLiteral("1.5"));
    EXPECT_EQ(placed(pages, 1, QStringLiteral("qrdbPrice")).text, QStringLiteral("12.50"));
    const report::Placement qty = placed(pages, 1, QStringLiteral("qrdbQty"));
    EXPECT_NEAR(qty.rectMm.left(), kLeftMargin + 91.1, kMm);
    // The row grew with its wrapped code, so the next row starts lower.
    const report::Placement second = pages.placementsNamed(QStringLiteral("qrdbDescription"))[1];
    EXPECT_GT(second.rectMm.top() - codes[0].rectMm.top(), 6.4 + kMm);
    // Discounts are carried but never printed.
    EXPECT_TRUE(pages.placementsNamed(QStringLiteral("qrdbDiscount")).isEmpty());
    EXPECT_TRUE(pages.placementsNamed(QStringLiteral("qrlbDiscount")).isEmpty());
}

TEST(InvoiceRowText, NumbersInTheirDisplayFormsAndNothingForEmptyValues)
{
    // The currency patterns put the amount at $1, and the negative pattern wraps it in
    // parentheses. They are reset to the defaults at the end so later tests do not inherit them.
    core::SystemFormats formats;
    formats.currency.positivePattern = QStringLiteral("$1");
    formats.currency.negativePattern = QStringLiteral("($1)");
    core::setSystemFormats(formats);
    struct Case {
        const char* field;
        QVariant value;
        const char* text;
    };
    // Quantities print without trailing decimals, so 3.0 prints as 3. Money prints with two
    // decimals and thousands separators, and a plain double price such as 0.125 is formatted as
    // money too, giving $0.12. Null values and empty strings print as nothing.
    const Case cases[] = {
        {"Qty", 3.0, "3"},         {"Qty", 1.5, "1.5"},
        {"Qty", QVariant(), ""},   {"Price", QVariant::fromValue(core::Money::fromCents(123456)), "$1,234.56"},
        {"Price", 0.125, "$0.12"}, {"Sum", QVariant::fromValue(core::Money::fromCents(-20000)), "($200.00)"},
        {"Sum", QVariant(), ""},   {"Code", QStringLiteral("P1"), "P1"},
        {"Unit", QString(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(invoicing::invoiceRowText(QLatin1String(c.field), c.value), QLatin1String(c.text))
            << c.field << " " << c.value.toString().toStdString();
    core::setSystemFormats(core::SystemFormats{});

    // Codes of up to ten characters print unchanged, longer ones get a space after the tenth, and
    // an empty code stays empty.
    EXPECT_EQ(invoicing::printedProductCode(QStringLiteral("ABCDEFGHIJ")), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(invoicing::printedProductCode(QStringLiteral("ABCDEFGHIJK")), QStringLiteral("ABCDEFGHIJ K"));
    EXPECT_EQ(invoicing::printedProductCode(QString()), QString());
}

TEST_F(LayoutTest, DocumentKindDecidesDateCaptionDueDateAndTerms)
{
    struct Case {
        const char* kind;
        const char* total;
        const char* dateCaption;
        bool dueAndTerms;
    };
    // A receipt keeps its kind but is captioned "Date:" and prints no due date or terms. Both
    // invoice kinds print them, and the credit invoice's negative total prints as given.
    const Case cases[] = {{"Invoice", "187.50", "Invoice date:", true},
                          {"Credit invoice", "-200.00", "Invoice date:", true},
                          {"Receipt", "45.00", "Date:", false}};
    for (const bool us : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.kind) + (us ? ", US" : ", metric"));
            invoicing::InvoicePrintValues values = sampleInvoice();
            values.documentKind = QLatin1String(c.kind);
            values.totalText = QLatin1String(c.total);
            std::unique_ptr<InvoiceLayout> layout = makeLayout(us);
            layout->fill(values, rows);
            ASSERT_TRUE(layout->report().prepare());
            const report::ReportPrinter& pages = layout->report().printer();
            EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbInvoice")).text, QLatin1String(c.kind));
            EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbDate1")).text, QLatin1String(c.dateCaption));
            EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbDate2")).text, QStringLiteral("2004-05-17"));
            EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbTotal2")).text, QLatin1String(c.total));
            for (const char* name : {"qrlbDueDate1", "qrlbDueDate2", "qrlbTerms1", "qrlbTerms2", "qrlbTerms3"})
                EXPECT_EQ(printed(pages, 1, QLatin1String(name)), c.dueAndTerms) << name;
            if (c.dueAndTerms) {
                // The sample invoice is dated 2004-05-17 with 30 days' terms, so the due date is
                // 30 days later, 2004-06-16. The metric terms text ends with a full stop; the US
                // one does not.
                EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbDueDate2")).text, QStringLiteral("2004-06-16"));
                EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbTerms2")).text, QStringLiteral("30"));
                EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbTerms3")).text,
                          us ? QStringLiteral("days net") : QStringLiteral("days net."));
            }
        }
    }
}

TEST_F(LayoutTest, CaptionsPrintOnlyBesideAValue)
{
    // Clearing the customer's reference and number and the company's fax and bank leaves out both
    // the caption and the value of each. The our-reference and phone captions, whose values are
    // present, still print.
    invoicing::InvoicePrintValues values = sampleInvoice();
    values.yourReference.clear();
    values.customerNo.clear();
    core::startupValues().company.fax.clear();
    core::startupValues().company.bank.clear();
    TfmqrInvoiceM layout;
    layout.fill(values, rows);
    ASSERT_TRUE(layout.report().prepare());
    const report::ReportPrinter& pages = layout.report().printer();
    for (const char* gone :
         {"qrlbYourReference1", "qrlbYourReference2", "qrlbCustNo1", "qrlbCustNo2", "qrlbFax1", "qrlbBank1"})
        EXPECT_FALSE(printed(pages, 1, QLatin1String(gone))) << gone;
    EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbOurReference1")).text, QStringLiteral("Our reference:"));
    EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbOurReference2")).text, QStringLiteral("Bob Jones"));
    EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbPhone1")).text, QStringLiteral("Phone"));
}

TEST_F(LayoutTest, LogoPrintsInPlaceOfTheShortNameOnlyWhenItCanBeRead)
{
    struct Case {
        const char* name;
        int logo;  // 0 none, 1 a picture, 2 a file that is no picture
        bool logoPrints;
    };
    // Each case starts from no logo file. A file that is not a picture counts as no logo, and the
    // company's short name prints instead.
    for (const Case& c : {Case{"no logo", 0, false}, Case{"logo", 1, true}, Case{"broken logo", 2, false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(folder.dataFolder() + QStringLiteral("/Logo.bmp"));
        if (c.logo == 1)
            writeLogo();
        if (c.logo == 2)
            folder.writeFile(QStringLiteral("Databases/Logo.bmp"), "not a picture");
        TfmqrInvoiceM layout;
        layout.fill(sampleInvoice(), rows);
        ASSERT_TRUE(layout.report().prepare());
        const report::ReportPrinter& pages = layout.report().printer();
        EXPECT_EQ(printed(pages, 1, QStringLiteral("Logga")), c.logoPrints);
        EXPECT_EQ(printed(pages, 1, QStringLiteral("qrlbShortName")), !c.logoPrints);
        if (!c.logoPrints) {
            EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbShortName")).text, QStringLiteral("NORTHWIND"));
        }
    }
}

TEST_F(LayoutTest, FooterCityLineLeavesAnEmptyStateOutOnlyOnTheMetricLayout)
{
    using documents::CityLineStyle;
    struct Case {
        bool us;
        const char* state;
        const char* city;
    };
    // The metric layout leaves out an empty state together with its comma; the US layout keeps the
    // empty slot between two commas.
    const Case cases[] = {{false, "IL", "Springfield, IL, 62701"},
                          {false, "", "Springfield, 62701"},
                          {true, "IL", "Springfield, IL, 62701"},
                          {true, "", "Springfield, , 62701"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.us ? "US, " : "metric, ") + c.state);
        core::startupValues().company.state = QLatin1String(c.state);
        std::unique_ptr<InvoiceLayout> layout = makeLayout(c.us);
        layout->fill(sampleInvoice(), rows);
        ASSERT_TRUE(layout->report().prepare());
        const report::ReportPrinter& pages = layout->report().printer();
        const report::Placement city = placed(pages, 1, QStringLiteral("qrlbCity"));
        EXPECT_EQ(city.text, QLatin1String(c.city));
        // The footer band starts at the page height less the 15 mm bottom margin and its 15.4 mm
        // height, for example 297 - 15 - 15.4 = 266.6 mm on A4. The city line sits 10.6 mm into
        // the footer, while the email and bank columns stand further right on the US layout.
        const double footerTop = (c.us ? 279.4 : 297.0) - 15 - 15.4;
        EXPECT_NEAR(city.rectMm.left(), kLeftMargin, kMm);
        EXPECT_NEAR(city.rectMm.top(), footerTop + 10.6, kMm);
        EXPECT_NEAR(placed(pages, 1, QStringLiteral("qrlbEmail")).rectMm.left(), kLeftMargin + (c.us ? 76.5 : 69.5),
                    kMm);
        EXPECT_NEAR(placed(pages, 1, QStringLiteral("qrlbBank2")).rectMm.left(), kLeftMargin + (c.us ? 144.2 : 138.5),
                    kMm);
        EXPECT_EQ(placed(pages, 1, QStringLiteral("qrlbName")).text, QStringLiteral("Northwind Traders"));
    }
}

TEST_F(LayoutTest, FreeTextPrintsItsLinesCentredUnderTheTotal)
{
    TfmqrInvoiceM layout;
    layout.fill(sampleInvoice(), rows);  // an empty invoice prints too
    ASSERT_TRUE(layout.report().prepare());
    const report::ReportPrinter& pages = layout.report().printer();
    // The free text keeps its line break and is centred on the band to within half a millimetre.
    // It sits 5.5 mm below the total, the difference of their 7.7 and 2.2 mm offsets.
    const report::Placement memo = placed(pages, 1, QStringLiteral("QRMemo1"));
    EXPECT_EQ(memo.text, QStringLiteral("Thank you for your order\nPlease pay in time"));
    EXPECT_NEAR(memo.rectMm.center().x(), kLeftMargin + 174.8 / 2, 0.5);
    const report::Placement total = placed(pages, 1, QStringLiteral("qrlbTotal1"));
    EXPECT_NEAR(memo.rectMm.top() - total.rectMm.top(), 7.7 - 2.2, kMm);
    EXPECT_TRUE(pages.placementsNamed(QStringLiteral("qrdbItem")).isEmpty());
}

TEST_F(LayoutTest, CountryCodeChoosesTheLayout)
{
    // createInvoiceLayout gives the US layout on letter paper only for "US". Every other code
    // tried, including an unknown one, gives the metric layout on A4.
    for (const char* code : {"UK", "ZA", "AU", "NZ", "Other", "US"}) {
        SCOPED_TRACE(code);
        std::unique_ptr<InvoiceLayout> layout = invoicing::createInvoiceLayout(QLatin1String(code));
        const bool us = QLatin1String(code) == QLatin1String("US");
        EXPECT_EQ(dynamic_cast<TfmqrInvoiceUS*>(layout.get()) != nullptr, us);
        EXPECT_EQ(layout->report().page.paper, us ? report::Paper::Letter : report::Paper::A4);
    }
}

TEST_F(LayoutTest, LongTextsAreCutAtTheBandsEdgeOnEveryLayout)
{
    const QString longText = QStringLiteral("Wolfeschlegelsteinhausen Bergerdorff Trading Ltd");  // 50 characters
    for (const bool us : {false, true}) {
        for (const QString& envelope : {QStringLiteral("Right side"), QStringLiteral("Left side")}) {
            SCOPED_TRACE((us ? "US, " : "metric, ") + envelope.toStdString());
            core::startupValues().envelope = envelope;
            invoicing::InvoicePrintValues v = sampleInvoice();
            v.customerName = longText;
            v.addressLine1 = v.addressLine2 = v.addressLine3 = longText;
            v.yourReference = v.ourReference = longText;
            // The fixture's rows are emptied first because each pass adds its own long row.
            rows.clear();
            addRow(QStringLiteral("1"), longText, longText + longText, 1.0, QStringLiteral("pcs"),
                   QVariant::fromValue(core::Money::fromUnits(10)), QVariant::fromValue(core::Money::fromUnits(10)));
            std::unique_ptr<InvoiceLayout> layout = makeLayout(us);
            layout->fill(v, rows);
            ASSERT_TRUE(layout->report().prepare());
            const report::ReportPrinter& pages = layout->report().printer();
            const double bandRight = kLeftMargin + (us ? 180.9 : 174.8);
            bool nameSeen = false;
            // Every placed text other than a band must lie within the band's horizontal extent,
            // the margin plus 174.8 or 180.9 mm, within the same hundredth-of-a-millimetre
            // tolerance.
            for (const report::Placement& p : pages.placements()) {
                if (p.isBand || p.text.isEmpty())
                    continue;
                EXPECT_LE(p.rectMm.right(), bandRight + kMm) << p.name.toStdString() << ": " << p.text.toStdString();
                EXPECT_GE(p.rectMm.left(), kLeftMargin - kMm) << p.name.toStdString();
                nameSeen = nameSeen || p.text == longText;
            }
            // At least one element must print the long text whole, so the check cannot pass merely
            // because every long text was dropped.
            EXPECT_TRUE(nameSeen);
        }
    }
}
