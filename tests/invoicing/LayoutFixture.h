/*
 * Gives each invoice-layout test its own temporary program folder, set up with the layout
 * company's data, and an invoice-row data source whose row text comes from invoiceRowText. Helpers
 * fill in a sample invoice head, add rows and write a logo into the data folder. TearDown puts the
 * process-wide startup values and system formats back to their defaults, so a later test does not
 * inherit values a layout test changed. The free functions ask a finished ReportPrinter where a
 * named element printed: placed records a test failure when the element is missing, while printed
 * only answers yes or no.
 */
#pragma once

// A program folder, company data and fixed formats for the printed invoice layouts, with a
// sample invoice and its rows.
#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "invoicing/InvoicePrint.h"
#include "report/DataSource.h"
#include "report/ReportPrinter.h"
#include "support/LayoutCompany.h"
#include "support/TempFolder.h"

#include <QImage>
#include <gtest/gtest.h>

#include <optional>

namespace layouttest {

inline constexpr double kLeftMargin = 25;  // every layout's left margin

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs before every test, so each test's own folder becomes the program folder before any
        // layout reads company data from it.
        testsupport::useLayoutCompany(folder.path());
        rows.setTextFormatter(invoicing::invoiceRowText);
    }
    void TearDown() override
    {
        // Both are process-wide, so a test that changed them would otherwise leave its values for
        // the next test; default-constructed values stand for the start state.
        core::startupValues() = core::StartupValues{};
        core::setSystemFormats(core::SystemFormats{});
    }

    static invoicing::InvoicePrintValues sampleInvoice()
    {
        // The values agree with the rest of the tests: 17 May plus 30 days of terms is 16 June,
        // the number is the date followed by sequence 3, and 187.50 is 100 + 50 + 25 % tax.
        invoicing::InvoicePrintValues v;
        v.documentKind = QStringLiteral("Invoice");
        v.invoiceNo = QStringLiteral("200405173");
        v.invoiceDate = core::Date::fromYmd(2004, 5, 17);
        v.dueDate = core::Date::fromYmd(2004, 6, 16);
        v.customerNo = QStringLiteral("1047");
        v.customerName = QStringLiteral("Smith & Co");
        v.addressLine1 = QStringLiteral("1 Main Road");
        v.addressLine2 = QStringLiteral("Riverside");
        v.addressLine3 = QStringLiteral("4000 Riverton");
        v.yourReference = QStringLiteral("Anna Smith");
        v.ourReference = QStringLiteral("Bob Jones");
        v.totalText = QStringLiteral("187.50");
        v.terms = 30;
        // Lines are separated by CRLF, and the text ends with one, so layouts get a trailing empty
        // line to handle.
        v.freeText = QStringLiteral("Thank you for your order\r\nPlease pay in time\r\n");
        v.countryCode = QStringLiteral("UK");
        return v;
    }

    void addRow(const QString& item, const QString& code, const QString& description, QVariant qty, const QString& unit,
                QVariant price, QVariant sum)
    {
        // The field list has a slot between price and sum that these rows leave empty.
        rows.addRow({item, code, description, qty, unit, price, QVariant(), sum});
    }
    // n plain rows, numbered 1..n in the "Item" column.
    void addNumberedRows(int n)
    {
        // Each row has quantity 1, price 10 and sum 10, so n rows add up to 10 × n.
        for (int i = 1; i <= n; ++i)
            addRow(QString::number(i), QStringLiteral("P%1").arg(i), QStringLiteral("Product %1").arg(i), 1.0,
                   QStringLiteral("pcs"), QVariant::fromValue(core::Money::fromUnits(10)),
                   QVariant::fromValue(core::Money::fromUnits(10)));
    }

    void writeLogo() const
    {
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        // ASSERT_TRUE in a helper only returns from the helper, so the calling test goes on; a
        // failure is still recorded.
        ASSERT_TRUE(logo.save(folder.dataFolder() + QStringLiteral("/Logo.bmp"), "BMP"));
    }

    testsupport::TempProgramFolder folder;
    // Declared after folder, so it is built after the folder exists; its columns come from
    // InvoiceRowFields.
    report::ListDataSource rows{invoicing::InvoiceRowFields};
};

// The element as it printed on the page; fails the test when it did not print there.
inline report::Placement placed(const report::ReportPrinter& pages, int page, const QString& name)
{
    const std::optional<report::Placement> p = pages.placement(page, name);
    EXPECT_TRUE(p.has_value()) << name.toStdString() << " did not print on page " << page;
    // A default Placement lets the test carry on to its other checks after the recorded failure.
    return p.value_or(report::Placement{});
}

inline bool printed(const report::ReportPrinter& pages, int page, const QString& name)
{
    // Records no failure, so it suits checks that an element did not print.
    return pages.placement(page, name).has_value();
}

}  // namespace layouttest
