// The phone list of docs/REPORTS.md, built the way a report form builds it, previewed
// through a preview that only counts.
#include "report/DataSource.h"
#include "report/PreviewInterface.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"

#include <gtest/gtest.h>

namespace {

// Counts how often each way of showing is used and keeps the page count of the modal one, so the
// report runs without a window.
struct CountingPreview : report::PreviewInterface {
    void Show(std::shared_ptr<report::ReportPrinter>) override { ++shown; }
    void ShowModal(std::shared_ptr<report::ReportPrinter> printer) override
    {
        ++shownModally;
        pages = printer->pageCount();
    }
    int shown = 0;
    int shownModally = 0;
    int pages = 0;
};

TEST(PhoneListExample, BuildsPreviewsAndHidesEmptyPhones)
{
    report::ListDataSource rows({"Cust. no", "Company", "Phone"});
    rows.addRow({1001, "Acme Ltd", "555 123"});
    rows.addRow({1002, "Bolt & Nut", ""});

    report::Report r;
    r.page.margins = {25, 10, 10, 15};
    r.source = &rows;

    auto* title = r.addBand(report::BandKind::Title, 20)->addLabel("qrlbTitle", "Customers - phone list", 0, 9.6);
    title->font = report::font("Arial", 12, report::Bold);
    title->alignToBand = true;
    title->alignment = report::Align::Center;

    report::Band* columns = r.addBand(report::BandKind::ColumnHeader, 7);
    columns->color = Qt::lightGray;
    columns->addLabel("chNo", "Customer no.", 0, 1)->font = report::font("Arial", 8, report::Bold);
    columns->addLabel("chPhone", "Phone", 80, 1)->font = report::font("Arial", 8, report::Bold);

    report::Band* detail = r.addBand(report::BandKind::Detail, 6);
    detail->addDataText("dbNo", "Cust. no", 0, 0);
    detail->addDataText("dbCompany", "Company", 20, 0);
    report::DataText* phone = detail->addDataText("dbPhone", "Phone", 80, 0);
    // Runs before each detail band and enables the phone text only when the current record's phone
    // is non-empty, so "Bolt & Nut" prints no phone.
    detail->beforePrint = [&rows, phone](report::Band&, bool&) { phone->enabled = !rows.text("Phone").isEmpty(); };

    r.addBand(report::BandKind::Summary, 10)->addLabel("qrlbEnd", "End of list", 0, 2);

    auto preview = std::make_shared<CountingPreview>();
    report::ScopedPreviewInterface installed(preview);
    // The installed preview is shown once, modally, with one page.
    ASSERT_TRUE(r.previewModal());
    EXPECT_EQ(preview->shownModally, 1);
    EXPECT_EQ(preview->pages, 1);

    const report::ReportPrinter& pages = r.printer();
    // The title is centred on the band, not on its box: the 25 mm margin plus half the 175 mm band
    // width gives 112.5.
    EXPECT_NEAR(pages.placement(1, "qrlbTitle")->rectMm.center().x(), 25 + 175.0 / 2, 1e-6);
    const QList<report::Placement> companies = pages.placementsNamed("dbCompany");
    ASSERT_EQ(companies.size(), 2);
    // 10 mm top margin, 20 mm title band and 7 mm column header; the second record adds the 6 mm
    // detail height.
    EXPECT_NEAR(companies[0].rectMm.top(), 10 + 20 + 7, 1e-6);
    EXPECT_NEAR(companies[1].rectMm.top(), 10 + 20 + 7 + 6, 1e-6);
    const QList<report::Placement> phones = pages.placementsNamed("dbPhone");
    ASSERT_EQ(phones.size(), 1);
    EXPECT_EQ(phones[0].text, QStringLiteral("555 123"));
    // After two 6 mm detail bands (12 mm), the summary starts at 49, plus the label's y of 2.
    EXPECT_NEAR(pages.placement(1, "qrlbEnd")->rectMm.top(), 10 + 20 + 7 + 12 + 2, 1e-6);

    // With a null preview installed, previewModal finds nothing to show and returns false.
    report::ScopedPreviewInterface none(nullptr);
    EXPECT_FALSE(r.previewModal());  // nothing registered: nothing shown
}

}  // namespace
