/*
 * Drives the fixed-assets window and its one-year window as a user would, by clicking buttons,
 * typing keys and pressing the navigator. Each case then rereads the Assets table through
 * storedAssets() to see what was stored. Assets are set up by writing them directly into the fresh
 * data folder. The fixture answers every preview itself and keeps its placements in `printed`,
 * while each case answers other dialogs through `onModal`. The last case goes through the start
 * window's menu command, with the temporary folder made the current directory for the whole case.
 */
#include "AssetsFixture.h"

#include "app/Start.h"
#include "platform/Help.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using assetstest::Fields;

namespace {

using AssetsWindowTest = assetstest::AssetsTest;

// 10000 over 4 years from 2004 gives 2,500 a year and a rest of 0 in 2007.
const Fields Machine{
    {"ID", "M1"}, {"Description", "Milling machine"}, {"Start value", "10000"}, {"Start year", "2004"}, {"Years", "4"}};

// Joins the year, depreciation and rest of line n with single spaces, so an empty line reads as
// two spaces. std::map::at throws when a name is not a stored field.
QString scheduleText(const Fields& asset, int n)
{
    return asset.at(QStringLiteral("Year %1").arg(n)) + " " + asset.at(QStringLiteral("Depreciation  year %1").arg(n))
        + " " + asset.at(QStringLiteral("Rest year %1").arg(n));
}

TEST_F(AssetsWindowTest, NewAssetTypedInGetsItsScheduleAndBackStoresIt)
{
    TfmAssets& w = open();
    // Add puts the cursor in the ID box.
    w.btnAdd->click();
    EXPECT_TRUE(w.DBEdit11->hasFocus());
    typeInto(w.DBEdit11, "M1");
    QTest::keyClick(w.DBEdit11, Qt::Key_Return);  // Enter moves on like Tab
    EXPECT_TRUE(w.DBEdit12->hasFocus());
    typeInto(w.DBEdit12, "Milling machine");
    typeInto(w.DBEdit13, "2004");
    typeInto(w.DBEdit15, "4");
    typeInto(w.DBEdit14, "10000");
    // Save computes the schedule onto the screen only; the table stays empty until Back.
    w.btnSave->click();
    // On screen before it is stored.
    EXPECT_EQ(w.yearEdit(1)->text(), "2004");
    EXPECT_EQ(w.yearEdit(4)->text(), "2007");
    EXPECT_EQ(w.depreciationEdit(4)->text(), "2,500.00");
    EXPECT_EQ(w.restEdit(1)->text(), "7,500.00");
    EXPECT_EQ(w.yearEdit(5)->text(), "");
    EXPECT_TRUE(storedAssets().isEmpty());

    // Back stores the computed schedule and closes the window.
    ASSERT_TRUE(back());
    const QList<Fields> stored = storedAssets();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].at("ID"), "M1");
    // Stored amounts are plain numbers with no grouping or fixed decimals.
    const QStringList expected = {"2004 2500 7500", "2005 2500 5000", "2006 2500 2500", "2007 2500 0"};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(scheduleText(stored[0], n), n <= 4 ? expected[n - 1] : "  ") << "year " << n;
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(AssetsWindowTest, SavingAgainReplacesTheStoredSchedule)
{
    // Twelve years: ten lines, the last rest the value less ten yearly amounts. Then no years
    // at all: the schedule is emptied and nothing else computed.
    addAssets({{{"ID", "B1"}, {"Start value", "1000"}, {"Start year", "2010"}, {"Years", "3"}}});
    TfmAssets& w = open();
    // The window opens on this single asset, so Save computes its schedule.
    w.btnSave->click();
    ASSERT_TRUE(back());
    Fields stored = storedAssets().value(0);
    EXPECT_EQ(scheduleText(stored, 1), "2010 333.3333 666.6667");
    EXPECT_EQ(scheduleText(stored, 3), "2012 333.3333 0.0001");
    closeWindows();

    TfmAssets& again = open();
    typeInto(again.DBEdit15, "\b12");
    again.btnSave->click();
    EXPECT_EQ(again.restEdit(10)->text(), "166.67");  // 1000 - 10 × 83.3333
    ASSERT_TRUE(back());
    stored = storedAssets().value(0);
    EXPECT_EQ(scheduleText(stored, 10), "2019 83.3333 166.667");
    closeWindows();

    TfmAssets& third = open();
    // Two backspaces remove 12, and the 0 makes the number of years zero.
    typeInto(third.DBEdit17, "\b\b0");  // the calculation panel's box is the same field
    third.btnSave->click();
    EXPECT_EQ(third.yearEdit(1)->text(), "");
    ASSERT_TRUE(back());
    stored = storedAssets().value(0);
    // The zero itself is stored, while all ten lines are emptied.
    EXPECT_EQ(stored.at("Years"), "0");
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(scheduleText(stored, n), "  ") << "year " << n;
}

TEST_F(AssetsWindowTest, SuggestedYearlyAmountFollowsTheCurrentAsset)
{
    // M1 gives 10000 / 4 and T1 gives 1000 / 3. Z1 has a zero start value and N1 has no years, and
    // both of those show nothing.
    addAssets({Machine,
               {{"ID", "T1"}, {"Start value", "1000"}, {"Years", "3"}},
               {{"ID", "Z1"}, {"Start value", "0"}, {"Years", "3"}},
               {{"ID", "N1"}, {"Start value", "500"}}});
    TfmAssets& w = open();
    QStringList shown;
    for (int i = 0; i < 4; ++i) {
        shown << w.Edit1->text();
        // Each value is read before moving on, so `shown` follows the table order.
        w.dbnAssets->press(widgets::DbNavigator::Button::Next);
    }
    EXPECT_EQ(shown, (QStringList{"2,500.00", "333.33", "", ""}));
    EXPECT_TRUE(w.Edit1->isReadOnly());
    // Typing does not change it; only a move to another asset does.
    w.dbnAssets->press(widgets::DbNavigator::Button::First);
    // The number of years changes from 4 to 5, but the suggestion stays at 10000 / 4.
    typeInto(w.DBEdit15, "\b5");
    EXPECT_EQ(w.Edit1->text(), "2,500.00");
    w.dbnAssets->press(widgets::DbNavigator::Button::Next);
    w.dbnAssets->press(widgets::DbNavigator::Button::Prior);
    // Moving away and back recomputes it as 10000 / 5.
    EXPECT_EQ(w.Edit1->text(), "2,000.00");
    // A new, empty asset clears the suggestion.
    w.btnAdd->click();
    EXPECT_EQ(w.Edit1->text(), "");
}

TEST_F(AssetsWindowTest, DeleteAsksFirstAndBackOnAnEmptyRegisterStoresNothing)
{
    addAssets({Machine, {{"ID", "T1"}}});
    TfmAssets& w = open();
    // The answers are used in order: the first question keeps the asset and the second deletes it.
    messages.answers = {false, true};
    w.btnDelete->click();
    EXPECT_EQ(storedAssets().size(), 2);
    w.btnDelete->click();
    EXPECT_EQ(messages.texts(), (QStringList{"Delete this item?", "Delete this item?"}));
    ASSERT_EQ(storedAssets().size(), 1);
    EXPECT_EQ(storedAssets()[0].at("ID"), "T1");
    w.btnDelete->click();  // the last one
    EXPECT_TRUE(storedAssets().isEmpty());
    w.btnDelete->click();  // nothing left: asked, nothing happens
    w.btnSave->click();    // no asset: nothing to compute
    w.btnAdd->click();     // a new asset nobody typed into
    EXPECT_TRUE(back());
    EXPECT_TRUE(storedAssets().isEmpty());
    // Each of the four Delete clicks asked, and nothing else showed a message.
    EXPECT_EQ(messages.shown.size(), 4);
}

TEST_F(AssetsWindowTest, WindowPartsAndHelp)
{
    // Records every help topic asked for instead of opening help.
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmAssets& w = open();
    EXPECT_EQ(w.windowTitle(), "Fixed assets");
    QStringList titles;
    for (int c = 0; c < w.gdAssets->model()->columnCount(); ++c)
        titles << w.gdAssets->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"ID", "Description", "Start year", "Start value"}));
    // Column 3 holds the start value.
    EXPECT_EQ(w.gdAssets->columnWidth(3), 90);
    EXPECT_TRUE(w.gdAssets->geometry().bottom() < w.dbnAssets->y());
    EXPECT_FALSE(w.dbnAssets->button(widgets::DbNavigator::Button::Insert)->isVisible());
    typeInto(w.DBEdit13, "2a0-0 45");  // digits only, four of them
    EXPECT_EQ(w.DBEdit13->text(), "2004");
    for (int n = 1; n <= 10; ++n) {
        // Tab skips these computed boxes; they take focus only by a click.
        EXPECT_EQ(w.depreciationEdit(n)->focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(w.restEdit(n)->focusPolicy(), Qt::ClickFocus);
    }
    // The window's own names and the accessors reach the same boxes.
    EXPECT_EQ(w.findChild<QWidget*>("DBEdit19"), w.yearEdit(1));
    EXPECT_EQ(w.findChild<QWidget*>("DBEdit29"), w.depreciationEdit(6));
    EXPECT_EQ(w.findChild<QWidget*>("DBEdit38"), w.restEdit(10));
    w.mnHelp->trigger();
    EXPECT_EQ(help.topics, QStringList{"IDH_Assets"});
    EXPECT_EQ(oneYear().windowTitle(), "One year values");
    oneYear().mnHelp->trigger();
    EXPECT_EQ(help.topics, (QStringList{"IDH_Assets", "IDH_OneYearValues"}));
}

TEST_F(AssetsWindowTest, ListPrintoutStoresTheAssetBeingEditedAndComesBackToIt)
{
    addAssets(
        {Machine,
         {{"ID", "T1"}, {"Description", "Truck"}, {"Start value", "1000"}, {"Start year", "2010"}, {"Years", "3"}}});
    TfmAssets& w = open();
    // Moves to T1, whose schedule is computed but not yet in the table.
    w.dbnAssets->press(widgets::DbNavigator::Button::Next);
    w.btnSave->click();  // computed, not yet stored
    w.mnPrint->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(printedTexts("qrdbID"), (QStringList{"M1", "T1"}));
    // M1 was never computed, so its schedule lines print empty.
    EXPECT_EQ(printedTexts("qrdbYear1"), (QStringList{"", "2010"}));
    EXPECT_EQ(printedTexts("qrdbRest3"), (QStringList{"", "0.00"}));
    EXPECT_EQ(printedTexts("psqrlbPageAmount"), QStringList{"1"});
    // After printing, the window is back on T1.
    EXPECT_EQ(w.assetsTable().fieldByName("ID").asString(), "T1");
    EXPECT_EQ(storedAssets()[1].at("Year 1"), "2010");
}

TEST_F(AssetsWindowTest, OneYearValuesPrintTheChosenYearAndClose)
{
    addAssets({{{"ID", "M1"},
                {"Description", "Milling machine"},
                {"Start value", "10000"},
                {"Start year", "2004"},
                {"Years", "4"}},
               {{"ID", "C1"}, {"Description", "Car"}, {"Start value", "800"}, {"Start year", "2008"}, {"Years", "2"}}});
    TfmAssets& w = open();
    // Computes M1, then moving to C1 and saving leaves C1 computed but unstored.
    w.btnSave->click();
    w.dbnAssets->press(widgets::DbNavigator::Button::Next);
    w.btnSave->click();  // the second asset is still being edited when the year is printed
    int oneYearShown = 0;
    // Answers each showing of the one-year window. On the first showing it tries an empty year and
    // a three-digit year, neither of which may print, and then completes 2006. Later showings
    // print whatever the box holds.
    onModal = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, &oneYear());
        ++oneYearShown;
        auto& y = static_cast<TfmOneYear&>(dialog);
        if (oneYearShown == 1) {
            EXPECT_EQ(y.MaskEdit1->text(), "");
            y.mnPrint->trigger();  // empty: nothing happens
            QTest::keyClicks(y.MaskEdit1, "200");
            y.mnPrint->trigger();  // three digits: nothing happens
            EXPECT_EQ(previews, 0);
            QTest::keyClicks(y.MaskEdit1, "6");
        }
        y.mnPrint->trigger();
        return y.result();
    };
    w.mnOneYear->trigger();
    ASSERT_EQ(previews, 1);
    EXPECT_EQ(printedTexts("psqrlbYear"), QStringList{"2006"});
    EXPECT_EQ(printedTexts("qrlbValuesYear"), QStringList{"Values year"});
    EXPECT_EQ(printedTexts("qrdbID"), (QStringList{"M1", "C1"}));
    EXPECT_EQ(printedTexts("qrlbYearDepreciation"), (QStringList{"2,500.00", "0.00"}));
    EXPECT_EQ(printedTexts("qrlbYearRest"), (QStringList{"2,500.00", "0.00"}));
    // The page count ran the report once before the preview did: the sums start again.
    EXPECT_EQ(printedTexts("qrlbDepreciationTotal"), QStringList{"2,500.00"});
    EXPECT_EQ(printedTexts("qrlbRestTotal"), QStringList{"2,500.00"});
    // The record stays on C1.
    EXPECT_EQ(w.assetsTable().fieldByName("ID").asString(), "C1");

    // Shown again, the year is still there; a year of the second asset only.
    w.mnOneYear->trigger();
    // The year box keeps 2006 from the first showing.
    EXPECT_EQ(oneYearShown, 2);
    EXPECT_EQ(printedTexts("psqrlbYear"), QStringList{"2006"});
    // The third showing prints directly: 2009 is C1's second line (400 written off, 0 left) and
    // falls outside M1's schedule.
    oneYear().MaskEdit1->setText("2009");
    w.mnOneYear->trigger();
    EXPECT_EQ(printedTexts("qrlbYearDepreciation"), (QStringList{"0.00", "400.00"}));
    EXPECT_EQ(printedTexts("qrlbRestTotal"), QStringList{"0.00"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Runs the fixture's setup first, so the temporary folder exists before it becomes the current
// directory. TearDown restores the old directory before the fixture tears down.
class AssetsMenuTest : public assetstest::AssetsTest {
protected:
    void SetUp() override
    {
        AssetsTest::SetUp();
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        report::registerPreviewInterface(nullptr);  // the start installs the program's own preview
        AssetsTest::TearDown();
    }

private:
    QString m_savedFolder;
};

TEST_F(AssetsMenuTest, FixedAssetsListOpensBothWindowsAndReleasesThem)
{
    TfmStart start;
    ASSERT_TRUE(start.mnAsset->isEnabled());
    QStringList shown;
    QList<QPointer<QDialog>> made;
    // The assets dialog opens the one-year window, then closes itself with Back. Any other dialog
    // just closes, and every showing returns Rejected.
    onModal = [&](QDialog& dialog) {
        shown << dialog.objectName();
        made << &dialog;
        if (dialog.objectName() == "fmAssets") {
            // While the command runs, the shared pointers point at the windows it shows.
            EXPECT_EQ(dynamic_cast<AssetsAccess*>(&dialog), fmAssets);
            EXPECT_TRUE(dynamic_cast<TfmOneYear*>(fmOneYear));
            static_cast<TfmAssets&>(dialog).mnOneYear->trigger();
            static_cast<TfmAssets&>(dialog).mnBack->trigger();
        } else {
            dialog.close();
        }
        return int(QDialog::Rejected);
    };
    start.mnAsset->trigger();
    // The one-year window opens from within the assets window, so it is shown second.
    EXPECT_EQ(shown, (QStringList{"fmAssets", "fmOneYear"}));
    // The command clears both shared pointers when it ends.
    EXPECT_EQ(fmAssets, nullptr);
    EXPECT_EQ(fmOneYear, nullptr);
    ASSERT_EQ(made.size(), 2);
    // QPointer turns null once the dialog is deleted, which shows both windows were destroyed.
    EXPECT_TRUE(made[0].isNull());  // released with the command
    EXPECT_TRUE(made[1].isNull());
    EXPECT_TRUE(messages.shown.isEmpty());
}

}  // namespace
