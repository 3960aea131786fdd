// The printed reminder: where every element lands on both layouts and both envelope sides,
// what the title and the invoice band show, and which captions print.
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "receivables/qrReminderM.h"
#include "receivables/qrReminderUS.h"
#include "report/ReportPrinter.h"
#include "support/LayoutCompany.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>
#include <span>

namespace {

// Checks where the printed reminder puts each named element, for both layouts. Each test fills a
// layout with sample values, prepares its report and reads placements from page 1 in millimetres.
// Expected positions are relative to a band, so the tests add the fixed page margins and allow a
// tolerance of kMm. The Spot tables hold the title-band positions when no envelope side is set.
// envelopeLefts overrides only the left edges when a side is set. Each test calls useLayoutCompany
// on its own temporary program folder and resets startup values and system formats afterwards.
constexpr double kMm = 0.01;
constexpr double kLeftMargin = 25;
constexpr double kTopMargin = 10;

// One expected title element: its object name and its left edge in millimetres from the page's
// left margin, so the tests add kLeftMargin to it and kTopMargin to top.
struct Spot {
    const char* name;
    double left;
    double top;  // within its band
};

// Metric title positions, with three address rows. qrlbFold and the due-date captions are not
// listed here; the test checks them separately.
const Spot kMetricTitle[] = {
    {"Logga", 1.3, 1.1},
    {"qrlbShortName", 11.5, 4.4},
    {"qrlbInvoice", 114.7, 2.2},
    {"qrlbInvoiceNo", 116.6, 8.4},
    {"qrlbCustNo1", 105.4, 14.3},
    {"qrlbCustNo2", 128.5, 14.3},
    {"qrlbCust", 84.9, 25.4},
    {"qrlbAddressRow1", 84.9, 31.8},
    {"qrlbAddressRow2", 84.9, 38.1},
    {"qrlbAddressRow3", 84.9, 44.5},
    {"qrlbDate1", 0.2, 33.5},
    {"qrlbDate2", 10.8, 33.3},
    {"qrlbYourReference1", 0.0, 57.1},
    {"qrlbYourReference2", 26.5, 57.1},
    {"qrlbOurReference1", 0.0, 62.6},
    {"qrlbOurReference2", 26.5, 62.6},
};
// US title positions, with two address rows. The second row's name is spelled qrlbAddressrow2, so
// lookups here and in envelopeLefts must use that exact spelling.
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
    {"qrlbDate2", 10.4, 33.3},
    {"qrlbYourReference1", 0.0, 51.6},
    {"qrlbYourReference2", 26.5, 51.6},
    {"qrlbOurReference1", 0.0, 57.1},
    {"qrlbOurReference2", 26.5, 57.1},
};

// The left positions the envelope sides give.
QMap<QString, double> envelopeLefts(const QString& side, bool us)
{
    // Only the exact string "Right side" gives the right-side positions; any other non-empty side
    // gets the left-side ones. The test bypasses this function for an empty side.
    const bool right = side == QLatin1String("Right side");
    // On the right side the customer block keeps each layout's address column (US 77.2, metric
    // 84.9, as in the tables). On the left side it moves to the band's left edge.
    const double address = right ? (us ? 77.2 : 84.9) : 0.0;
    // Only left edges are returned, so tops always come from the Spot tables. Both spellings of
    // the second address row are listed so one map serves both layouts; a name the layout's table
    // lacks is never looked up.
    return {
        {"qrlbDate1", right ? 0.0 : 132.3},
        {"qrlbDate2", right ? 17.6 : 149.9},
        {"qrlbCust", address},
        {"qrlbAddressRow1", address},
        {"qrlbAddressRow2", address},
        {"qrlbAddressrow2", address},
        {"qrlbAddressRow3", address},
        {"qrlbInvoice", right ? 114.7 : 11.0},
        {"qrlbInvoiceNo", right ? 116.9 : 13.2},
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

// Fixture for the layout tests; each test gets a fresh TempProgramFolder, which SetUp hands to
// useLayoutCompany before any layout is made.
class ReminderLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::useLayoutCompany(folder.path());
        // The reminders are measured without a state or a fax number.
        core::startupValues().company.state.clear();
        // With fax cleared, the fax caption and value stay off the page; with state cleared, the
        // metric city line shows only city and postal code.
        core::startupValues().company.fax.clear();
    }
    void TearDown() override
    {
        // Restoring the defaults keeps an envelope, state or country set by one test from reaching
        // the next.
        core::startupValues() = core::StartupValues{};
        core::setSystemFormats(core::SystemFormats{});
    }

    // Values for a second reminder whose rest, 50, is below the total, 800. The balance checks
    // rely on the rest being positive so that the rest, not the total, prints.
    static receivables::ReminderPrintValues sample()
    {
        receivables::ReminderPrintValues v;
        v.reminderNumber = 2;
        v.printDate = core::Date::fromYmd(2004, 6, 30);
        v.invoiceNo = QStringLiteral("1047");
        v.invoiceDate = core::Date::fromYmd(2004, 5, 17);
        v.dueDate = core::Date::fromYmd(2004, 6, 16);
        v.customerNo = QStringLiteral("42");
        v.customerName = QStringLiteral("Smith & Co");
        v.addressLine1 = QStringLiteral("1 Main Road");
        v.addressLine2 = QStringLiteral("Riverside");
        v.addressLine3 = QStringLiteral("4000 Riverton");
        v.yourReference = QStringLiteral("Anna Smith");
        v.ourReference = QStringLiteral("Bob Jones");
        v.total = core::Money::fromUnits(800);
        v.rest = core::Money::fromUnits(50);
        v.textLines = {QStringLiteral("Please pay.")};
        return v;
    }
    // Picks the US or the metric layout; callers use either one only through the ReminderLayout
    // interface.
    static std::unique_ptr<receivables::ReminderLayout> make(bool us)
    {
        if (us)
            return std::make_unique<TfmqrReminderUS>();
        return std::make_unique<TfmqrReminderM>();
    }
    // Prepares a filled layout; its pages stay with the layout.
    static const report::ReportPrinter& prepared(receivables::ReminderLayout& layout,
                                                 const receivables::ReminderPrintValues& values)
    {
        // Values are filled in before the report is prepared, so the prepared pages carry them. A
        // failed prepare is recorded but does not stop the test.
        layout.fill(values);
        EXPECT_TRUE(layout.report().prepare());
        // The returned reference lives in the layout's report, so callers must keep the layout
        // alive while they read it.
        return layout.report().printer();
    }
    static report::Placement placed(const report::ReportPrinter& pages, const QString& name)
    {
        // Looks only at page 1, which holds the whole reminder in these tests.
        const std::optional<report::Placement> p = pages.placement(1, name);
        EXPECT_TRUE(p.has_value()) << name.toStdString() << " did not print";
        // A missing element records a failure but returns a default Placement, so the test goes on
        // and reports every missing name, not just the first.
        return p.value_or(report::Placement{});
    }
    static bool printed(const report::ReportPrinter& pages, const QString& name)
    {
        // Unlike placed, an absent element is not a failure here; use this for elements that must
        // stay off the page.
        return pages.placement(1, name).has_value();
    }
    void writeLogo() const
    {
        // A solid 60 by 30 image is enough, since the tests only check whether the logo and short
        // name print and where the logo lands.
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // An ASSERT in this void helper returns only from writeLogo; the calling test keeps
        // running even if the save failed.
        ASSERT_TRUE(logo.save(folder.dataFolder() + QStringLiteral("/Logo.bmp"), "BMP"));
    }

    // Created per test; its dataFolder is where writeLogo writes Logo.bmp and where each case
    // first removes it.
    testsupport::TempProgramFolder folder;
};

}  // namespace

// Runs every combination of layout, envelope side (right, left, none) and logo presence, twelve
// cases, each named in the trace.
TEST_F(ReminderLayoutTest, TitleElementsStandWhereTheLayoutAndEnvelopeSidePutThem)
{
    const QString envelopes[] = {QStringLiteral("Right side"), QStringLiteral("Left side"), QString()};
    for (const bool us : {false, true}) {
        for (const QString& envelope : envelopes) {
            for (const bool withLogo : {false, true}) {
                SCOPED_TRACE((us ? "US, " : "metric, ") + envelope.toStdString() + (withLogo ? ", logo" : ""));
                // The logo is removed first so a logo from the previous case cannot carry over
                // into a case without one.
                QFile::remove(folder.dataFolder() + QStringLiteral("/Logo.bmp"));
                if (withLogo)
                    writeLogo();
                // The envelope side is set before the layout is made and filled, so this case's
                // positions follow it.
                core::startupValues().envelope = envelope;
                auto layout = make(us);
                const report::ReportPrinter& pages = prepared(*layout, sample());
                // The whole reminder fits on one page, so every later lookup on page 1 sees all
                // elements.
                ASSERT_EQ(pages.pageCount(), 1);
                EXPECT_EQ(pages.pageSizeMm(1), us ? QSizeF(215.9, 279.4) : QSizeF(210, 297));
                // The first placement on the page is taken as the title band. Its height is where
                // the detail band later starts (69.7 mm metric, 63.5 mm US).
                const report::Placement band = *pages.placementsOnPage(1).begin();
                EXPECT_EQ(band.band, QStringLiteral("TitleBand1"));
                EXPECT_NEAR(band.rectMm.width(), us ? 180.8 : 174.8, kMm);
                EXPECT_NEAR(band.rectMm.height(), us ? 63.5 : 69.7, kMm);

                // With no envelope side, moved is empty and value() returns the table's left;
                // otherwise moved overrides the lefts it names.
                const QMap<QString, double> moved =
                    envelope.isEmpty() ? QMap<QString, double>() : envelopeLefts(envelope, us);
                const auto spots = us ? std::span<const Spot>(kUsTitle) : std::span<const Spot>(kMetricTitle);
                for (const Spot& spot : spots) {
                    const QString name = QLatin1String(spot.name);
                    SCOPED_TRACE(spot.name);
                    // With a logo the short name is hidden, and without one the logo is. That
                    // element is checked to be absent instead of placed.
                    if (name == QLatin1String(withLogo ? "qrlbShortName" : "Logga")) {
                        EXPECT_FALSE(printed(pages, name));
                        continue;
                    }
                    const report::Placement p = placed(pages, name);
                    // Example: metric qrlbCust is at 25 + 84.9 = 109.9 mm on the right side and at
                    // 25 + 0 = 25 mm on the left. A centred qrlbInvoice on the right side centres
                    // at 25 + 114.7 + 22.05 = 161.75 mm.
                    const double left = kLeftMargin + moved.value(name, spot.left);
                    // The title and number are centred in boxes of 44.1 mm.
                    if (name == QLatin1String("qrlbInvoice") || name == QLatin1String("qrlbInvoiceNo"))
                        EXPECT_NEAR(p.rectMm.center().x(), left + 44.1 / 2, kMm);
                    else
                        EXPECT_NEAR(p.rectMm.left(), left, kMm);
                    // Tops never change with the envelope side; they are always the table's top
                    // plus the top margin.
                    EXPECT_NEAR(p.rectMm.top(), kTopMargin + spot.top, kMm);
                }
                // The fold mark's place depends only on the layout. The US mark is checked by its
                // left edge, the metric one by its right edge at the band's right end, 25 + 174.8
                // = 199.8 mm.
                const report::Placement fold = placed(pages, QStringLiteral("qrlbFold"));
                if (us)
                    EXPECT_NEAR(fold.rectMm.left(), kLeftMargin + 177.5, kMm);
                else
                    EXPECT_NEAR(fold.rectMm.right(), kLeftMargin + 174.8, kMm);
                EXPECT_NEAR(fold.rectMm.top(), kTopMargin + (us ? 57.3 : 66.1), kMm);
                // One date in the title, today's; the due date prints with the invoice.
                EXPECT_EQ(placed(pages, QStringLiteral("qrlbDate1")).text, QStringLiteral("Date:"));
                // The due-date captions stay out of the title in every combination.
                EXPECT_FALSE(printed(pages, QStringLiteral("qrlbDueDate1")));
                EXPECT_FALSE(printed(pages, QStringLiteral("qrlbDueDate2")));
                // Only the metric layout prints a third address row.
                EXPECT_EQ(printed(pages, QStringLiteral("qrlbAddressRow3")), !us);
            }
        }
    }
}

// Checks the invoice columns, memo and footer of both layouts against positions derived from the
// title band's height and the page height.
TEST_F(ReminderLayoutTest, InvoiceBandAndFooterStandWhereTheLayoutPutsThem)
{
    for (const bool us : {false, true}) {
        SCOPED_TRACE(us ? "US" : "metric");
        auto layout = make(us);
        const report::ReportPrinter& pages = prepared(*layout, sample());
        // The detail band starts where the title band ends, for example metric 10 + 69.7 = 79.7
        // mm.
        const double detailTop = kTopMargin + (us ? 63.5 : 69.7);
        // Captions sit above their values. Metric captions are at 79.7 + 15.9 = 95.6 mm and values
        // at 79.7 + 21.2 = 100.9 mm.
        const double captionTop = detailTop + (us ? 10.6 : 15.9);
        const double valueTop = detailTop + (us ? 15.9 : 21.2);
        // Each column pairs a caption with its value at one shared left edge; the invoice number
        // value's name differs in case between the layouts.
        const struct {
            const char* caption;
            const char* value;
            double left;
        } columns[] = {{"qrlbInvoiceCaption", us ? "qrlbInvno" : "qrlbInvNo", 0.0},
                       {"qrlbDateCaption", "qrlbInvDate", 30.0},
                       {"qrlbBalanceCaption", "qrlbInvTot", 52.9},
                       {"qrlbDueCaption", "qrlbInvDue", 79.4}};
        for (const auto& c : columns) {
            SCOPED_TRACE(c.value);
            const report::Placement caption = placed(pages, QLatin1String(c.caption));
            const report::Placement value = placed(pages, QLatin1String(c.value));
            EXPECT_NEAR(caption.rectMm.left(), kLeftMargin + c.left, kMm);
            EXPECT_NEAR(caption.rectMm.top(), captionTop, kMm);
            EXPECT_NEAR(value.rectMm.left(), kLeftMargin + c.left, kMm);
            EXPECT_NEAR(value.rectMm.top(), valueTop, kMm);
        }
        const report::Placement text = placed(pages, QStringLiteral("PsQRMemo1"));
        EXPECT_NEAR(text.rectMm.left(), kLeftMargin, kMm);
        // The memo starts at the band's left margin below the columns, for example metric 79.7 +
        // 35.3 = 115 mm.
        EXPECT_NEAR(text.rectMm.top(), detailTop + (us ? 28.0 : 35.3), kMm);

        // The footer at the foot of the page, Times New Roman 8 pt.
        const double footerTop = (us ? 279.4 : 297) - 15 - 15.4;
        // Footer tops are offsets from footerTop, the page height less 15 and 15.4, so metric 297
        // - 15 - 15.4 = 266.6 mm. Only the bank lines differ between the layouts.
        const struct {
            const char* name;
            double left;
            double top;
        } footer[] = {{"qrlbName", 0, 2.2},
                      {"qrlbAddress", 0, 6.4},
                      {"qrlbCity", 0, 10.6},
                      {"qrlbPhone1", 76.5, 1.8},
                      {"qrlbPhone2", 85.8, 1.8},
                      {"qrlbEmail", 76.5, 10.6},
                      {"qrlbBank1", 135.6, us ? 1.8 : 0.7},
                      {"qrlbBank2", us ? 144.2 : 144.4, us ? 1.8 : 0.7}};
        for (const auto& f : footer) {
            SCOPED_TRACE(f.name);
            const report::Placement p = placed(pages, QLatin1String(f.name));
            EXPECT_NEAR(p.rectMm.left(), kLeftMargin + f.left, kMm);
            EXPECT_NEAR(p.rectMm.top(), footerTop + f.top, kMm);
        }
        // The bank text wraps in its box, which ends at the band's right edge.
        EXPECT_LE(placed(pages, QStringLiteral("qrlbBank2")).rectMm.right(), kLeftMargin + (us ? 180.8 : 174.8) + kMm);
    }
}

// Uses only the metric layout. The expected texts come from sample() and from the company data
// that SetUp loads.
TEST_F(ReminderLayoutTest, TitleAndInvoiceBandShowTheReminderAndTheBalance)
{
    TfmqrReminderM layout;
    const report::ReportPrinter& pages = prepared(layout, sample());
    // The title joins the reminder number with the invoice number plus an R suffix. The balance
    // shows the rest, 50.00, because it is above zero.
    const std::pair<const char*, const char*> texts[] = {{"qrlbInvoice", "REMINDER 2"},
                                                         {"qrlbInvoiceNo", "1047-R2"},
                                                         {"qrlbDate2", "2004-06-30"},
                                                         {"qrlbShortName", "NORTHWIND"},
                                                         {"qrlbCustNo2", "42"},
                                                         {"qrlbCust", "Smith & Co"},
                                                         {"qrlbAddressRow3", "4000 Riverton"},
                                                         {"qrlbYourReference2", "Anna Smith"},
                                                         {"qrlbOurReference2", "Bob Jones"},
                                                         {"qrlbInvNo", "1047"},
                                                         {"qrlbInvDate", "2004-05-17"},
                                                         {"qrlbInvDue", "2004-06-16"},
                                                         {"qrlbInvTot", "50.00"},
                                                         {"PsQRMemo1", "Please pay."},
                                                         {"qrlbCity", "Springfield, 62701"}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(placed(pages, QLatin1String(name)).text, QLatin1String(text)) << name;
    // The report's title is the title caption and the numbered invoice joined by one space.
    EXPECT_EQ(layout.report().title, QStringLiteral("REMINDER 2 1047-R2"));
    // No fax: neither its caption nor its value.
    EXPECT_FALSE(printed(pages, QStringLiteral("qrlbFax1")));

    // A balance of nothing or less prints the total.
    for (const core::Money rest : {core::Money(), core::Money::fromUnits(-20)}) {
        // A fresh layout for each value keeps earlier pages out of the check. Both a zero rest and
        // a negative rest fall back to the total, 800.00.
        TfmqrReminderM again;
        receivables::ReminderPrintValues v = sample();
        v.rest = rest;
        EXPECT_EQ(placed(prepared(again, v), QStringLiteral("qrlbInvTot")).text, QStringLiteral("800.00"));
    }
}

// Cleared references and customer number drop their captions as well as their values, while the
// filled our-reference keeps its caption.
TEST_F(ReminderLayoutTest, EmptyReferencesAndCustomerNumberPrintNoCaption)
{
    receivables::ReminderPrintValues v = sample();
    v.yourReference.clear();
    v.customerNo.clear();
    // With a state set, the US city line shows it between the city and the postal code, unlike the
    // metric case where the cleared state leaves it out.
    core::startupValues().company.state = QStringLiteral("IL");
    TfmqrReminderUS layout;
    const report::ReportPrinter& pages = prepared(layout, v);
    for (const char* name : {"qrlbYourReference1", "qrlbYourReference2", "qrlbCustNo1", "qrlbCustNo2"})
        EXPECT_FALSE(printed(pages, QLatin1String(name))) << name;
    EXPECT_EQ(placed(pages, QStringLiteral("qrlbOurReference1")).text, QStringLiteral("Our reference:"));
    EXPECT_EQ(placed(pages, QStringLiteral("qrlbCity")).text, QStringLiteral("Springfield, IL, 62701"));
}

TEST_F(ReminderLayoutTest, ALongTextWrapsAcrossTheBandAndTheFooterStaysAtTheFoot)
{
    receivables::ReminderPrintValues v = sample();
    // The memo is sixty copies of "word " as one paragraph, then a blank line and a closing line.
    v.textLines = {QString(60, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")), QString(),
                   QStringLiteral("Kind regards")};
    TfmqrReminderM layout;
    const report::ReportPrinter& pages = prepared(layout, v);
    // The memo grows, but the reminder still fits on one page.
    ASSERT_EQ(pages.pageCount(), 1);
    const report::Placement text = placed(pages, QStringLiteral("PsQRMemo1"));
    EXPECT_GT(text.rectMm.height(), 15.0);  // more than three lines of 10 pt
    EXPECT_LE(text.rectMm.right(), kLeftMargin + 174.8 + kMm);
    // The footer's name line stays at 297 - 15 - 15.4 + 2.2 = 268.8 mm, the same as with a short
    // memo, so the longer memo does not push the footer down.
    EXPECT_NEAR(placed(pages, QStringLiteral("qrlbName")).rectMm.top(), 297 - 15 - 15.4 + 2.2, kMm);
}
