/*
 * Tests the tax register window, the tax picker and the printed tax list against a real Taxes
 * table in a temporary data folder. SetUp creates the folder, resets the startup values, points
 * them at the folder, sets a company name and fixes the screen at 1200 by 900, and TearDown undoes
 * the screen and the values. addTaxes and storedDescriptions each open their own session to write
 * or read Taxes outside the window under test. RowsOnly is installed in the global fmInvoice so
 * the picker writes into its TRow table, and each picker test sets fmInvoice back to nullptr at
 * its end.
 */
#include "registers/Taxes.h"
#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/DataSetSource.h"
#include "registers/Taxget.h"
#include "registers/qrTaxPrint.h"
#include "report/ReportPrinter.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Stands in for the invoice editor: its rows table is all the tax picker reaches.
class RowsOnly : public InvoiceEditorAccess {
public:
    // Opens TRow at once, so the picker finds an open table to edit.
    explicit RowsOnly(const QString& dataFolder)
        : session(QStringLiteral("sRows"), dataFolder), rows(session, QStringLiteral("TRow"))
    {
        rows.open();
    }
    data::Table& invoiceRows() override { return rows; }
    // Heads and rows are the same table here; the picker tests only look at the rows.
    data::Table& invoiceHeads() override { return rows; }
    // The remaining editor calls do nothing, since the picker tests only check what lands in the
    // row.
    void LoadInvoice() override { }
    void setCustomer(const QString&, const QString&, const QString&, const QString&, const QString&,
                     const std::optional<QString>&) override
    { }
    void focusInvoiceDate() override { }
    void setRowsColumn(int) override { }

    data::Session session;
    data::Table rows;
};

class TaxesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path());
        // Assigning a default-constructed value clears whatever an earlier test left in the global
        // startup values.
        core::startupValues() = core::StartupValues{};
        core::startupValues().setProgramFolder(folder.path());
        core::startupValues().company.name = QStringLiteral("Acme Ltd");
        // A fixed size makes the picker's placement predictable: 1200 by 900 gives the 800, 0
        // position and 400 by 300 panel checked below.
        platform::setScreenSizeForTests(platform::ScreenSize{1200, 900});
    }
    void TearDown() override
    {
        // Passing nullopt hands screen size back to the real screen.
        platform::setScreenSizeForTests(std::nullopt);
        core::startupValues() = core::StartupValues{};
    }
    void addTaxes(const QList<std::pair<QString, double>>& taxes)
    {
        // The session is local, so it closes on return before any window opens the table.
        data::Session s(QStringLiteral("sAdd"), folder.dataFolder());
        data::Table t(s, QStringLiteral("Taxes"));
        t.open();
        for (const auto& [description, percent] : taxes) {
            t.append();
            t.fieldByName("Description").setString(description);
            t.fieldByName("Percent").setDouble(percent);
            t.post();
        }
    }
    // Without an index name, rows come back in stored order, as the first check of the picker test
    // shows.
    QStringList storedDescriptions(const QString& index = QString())
    {
        data::Session s(QStringLiteral("sRead"), folder.dataFolder());
        data::Table t(s, QStringLiteral("Taxes"));
        t.setIndexName(index);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("Description").asString();
        return out;
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
};

}  // namespace

TEST_F(TaxesTest, RatesWithoutDescriptionDoNotSurviveClosing)
{
    // The seeded 3 percent row has no description, so it must vanish too, not only the rows added
    // in the window.
    addTaxes({{QStringLiteral("VAT"), 25}, {QString(), 3}});
    TfmqrTaxPrint list;
    {
        TfmTaxes taxes(&list);
        ASSERT_TRUE(testsupport::showActive(taxes));
        taxes.btnNy->click();  // left without description
        taxes.btnNy->click();
        QTest::keyClicks(taxes.dbedDescription, QStringLiteral("Reduced VAT"));
        taxes.dbedPercent->setFocus();
        QTest::keyClicks(taxes.dbedPercent, QStringLiteral("12"));
        taxes.btnNy->click();  // and one more empty at the end
        // Closing inside the block lets the window go out of scope before the table is read back.
        taxes.close();
    }
    // Only described rows remain, in stored order: the seeded empty row and the three empty new
    // rows are gone.
    EXPECT_EQ(storedDescriptions(), (QStringList{"VAT", "Reduced VAT"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TaxesTest, DeleteAndBackOnAnEmptyTable)
{
    TfmqrTaxPrint list;
    {
        TfmTaxes taxes(&list);
        ASSERT_TRUE(testsupport::showActive(taxes));
        // With no rows the delete button must neither fail nor ask anything.
        taxes.btnRadera->click();  // nothing to delete: nothing happens
        // Called directly to check that going back from an empty table leaves nothing behind.
        taxes.mnBackClick();       // an empty row is stored and removed again by the close
    }
    EXPECT_TRUE(storedDescriptions().isEmpty());

    addTaxes({{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}});
    {
        TfmTaxes taxes(&list);
        ASSERT_TRUE(testsupport::showActive(taxes));
        // Deletes A, the current row after opening, without asking, leaving B.
        taxes.btnRadera->click();  // the current (first) row, without a question
        taxes.close();
    }
    EXPECT_EQ(storedDescriptions(), QStringList{"B"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(TaxesTest, PickerListsByDescriptionAndTurnsTheRowIntoATaxRow)
{
    // Inserted out of alphabetical order, so the picker's sorting by description is visible
    // against stored order.
    addTaxes({{QStringLiteral("Zero rate"), 0}, {QStringLiteral("VAT"), 25}, {QStringLiteral("Food"), 12.5}});
    EXPECT_EQ(storedDescriptions(), (QStringList{"Zero rate", "VAT", "Food"}));  // the register's order
    RowsOnly editor(folder.dataFolder());
    fmInvoice = &editor;
    TfmTaxget picker;
    ASSERT_TRUE(testsupport::showActive(picker));
    // 800 is 1200 minus the 400-wide panel, and 0 is the top; the panel is a third of 1200 by a
    // third of 900.
    EXPECT_EQ(picker.pos(), QPoint(800, 0));  // the top right third of the screen
    EXPECT_EQ(picker.panel()->size(), QSize(400, 300));
    QStringList shown;
    // Column 1 of the picker grid holds the description.
    for (int r = 0; r < picker.gdTaxes->model()->rowCount(); ++r)
        shown << picker.gdTaxes->model()->index(r, 1).data().toString();
    EXPECT_EQ(shown, (QStringList{"Food", "VAT", "Zero rate"}));

    // Close changes nothing.
    picker.btnClose->click();
    // Closing must leave the editor's row untouched, not in edit state.
    EXPECT_FALSE(editor.rows.isEditing());

    // Enter on "VAT" writes the tax into the current row and closes the picker.
    picker.show();
    // Moves the picker's current record to VAT, so Return picks that tax.
    picker.table().locate({QStringLiteral("Description")}, {data::Value("VAT")});
    picker.gdTaxes->setFocus();
    QTest::keyClick(picker.gdTaxes, Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    data::Table& row = editor.rows;
    ASSERT_TRUE(row.isEditing());
    EXPECT_EQ(row.fieldByName("Code").asString(), QStringLiteral("Tax"));
    EXPECT_EQ(row.fieldByName("Description").asString(), QStringLiteral("VAT"));
    // The tax's percent goes into Qty and the unit becomes "%", with Code set to "Tax".
    EXPECT_EQ(row.fieldByName("Qty").asDouble(), 25.0);
    EXPECT_EQ(row.fieldByName("Unit").asString(), QStringLiteral("%"));
    // Clears the global, which would otherwise point at the editor destroyed at the end of this
    // test.
    fmInvoice = nullptr;
}

TEST_F(TaxesTest, PickingFromAnEmptyTableWritesAnEmptyTaxRow)
{
    RowsOnly editor(folder.dataFolder());
    fmInvoice = &editor;
    TfmTaxget picker;
    ASSERT_TRUE(testsupport::showActive(picker));
    // With no current tax, the double click still writes a Tax row, with empty description and
    // zero Qty.
    picker.gdTaxesDblClick();
    EXPECT_EQ(editor.rows.fieldByName("Code").asString(), QStringLiteral("Tax"));
    EXPECT_TRUE(editor.rows.fieldByName("Description").asString().isEmpty());
    EXPECT_EQ(editor.rows.fieldByName("Qty").asDouble(), 0.0);
    EXPECT_EQ(editor.rows.fieldByName("Unit").asString(), QStringLiteral("%"));
    fmInvoice = nullptr;
}

TEST_F(TaxesTest, PrintedListHasHeadingCompanyAndOneLinePerTax)
{
    addTaxes({{QStringLiteral("VAT"), 25}, {QStringLiteral("Food"), 12.5}});
    TfmqrTaxPrint list;
    data::Session s(QStringLiteral("sList"), folder.dataFolder());
    data::Table taxes(s, QStringLiteral("Taxes"));
    taxes.open();
    // The list reads its rows through a DataSetSource over the open table, set before prepare lays
    // out the pages.
    printing::DataSetSource rows(taxes);
    list.setRows(rows);
    ASSERT_TRUE(list.report().prepare());
    const auto placed = list.report().printer().placementsOnPage(1);
    QStringList texts;
    for (const auto& p : placed)
        texts << p.text;
    // Only presence on page 1 is checked, not order or position; "12.5" shows the percent printed
    // without trailing zeros.
    for (const char* expected :
         {"Taxes", "(used in invoicing)", "Acme Ltd", "Description", "%", "VAT", "25", "Food", "12.5"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    // The list's margins are checked in millimetres.
    EXPECT_EQ(list.report().page.margins.left, 15);
    EXPECT_EQ(list.report().page.margins.top, 10);
}
