/*
 * Tests the customer register window by driving it as a user would and then reading back what it
 * stored. Each test seeds the Customers table or the settings file, opens the window, and uses its
 * buttons, edit boxes and menu actions. It then closes the window and checks the stored rows, the
 * saved counter and the messages that were recorded. The fixture keeps the open window in `reg`
 * across these steps, and `messages` both records each dialog and supplies the answers to
 * confirmations.
 */
#include "RegistersFixture.h"

#include "data/Query.h"
#include "platform/Help.h"
#include "platform/Progress.h"
#include "registers/CustReg.h"
#include "registers/SalesStatistics.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using registerstest::Fields;

namespace {

// Holds at most one open register at a time, so a test that reopens the window first has to close
// the previous one.
class CustRegTest : public registerstest::RegistersTest {
protected:
    // Replaces any earlier window and expects the new one to be shown and active; the returned
    // reference stays valid until `closeRegister` succeeds or `open` is called again.
    TfmCustreg& open()
    {
        reg = std::make_unique<TfmCustreg>();
        EXPECT_TRUE(testsupport::showActive(*reg));
        return *reg;
    }
    // Closes as the user does; false when the window stayed open.
    bool closeRegister()
    {
        // The window may refuse to close, for example while a customer cannot be stored, so
        // visibility is what tells whether closing took effect.
        reg->close();
        if (reg->isVisible())
            return false;
        // Destroyed only after a real close, so a refused close leaves the caller's reference
        // usable for the rest of the test.
        reg.reset();
        return true;
    }
    QStringList customerNumbers() const
    {
        return column(QStringLiteral("Customers"), QStringLiteral("Cust. no"), "Cust. no");
    }
    // Returns -1 when the key is absent, which keeps a missing counter apart from a stored zero.
    int lastCustNo() const { return settingsFile().readInteger("Invoice", "LastCustNo", -1); }

    std::unique_ptr<TfmCustreg> reg;
};

TEST_F(CustRegTest, AutomaticNumberIsTheNextOneAndReachesTheSettingsAtClosing)
{
    writeSettings("[Invoice]\nAutoCust=1\nLastCustNo=41\nLastNo=7\n");
    TfmCustreg& r = open();
    r.btnNewClick();
    // The next number is LastCustNo plus one, so 41 becomes 42, and the number box gets the focus
    // for any change.
    EXPECT_EQ(r.DBEdit1->text(), QStringLiteral("42"));
    EXPECT_TRUE(r.DBEdit1->hasFocus());
    // The counter is written to the settings file only at closing.
    EXPECT_EQ(lastCustNo(), 41);  // the counter stays in memory while the window is open
    typeInto(r.DBEdit2, QStringLiteral("Acme Ltd"));
    ASSERT_TRUE(closeRegister());

    EXPECT_EQ(lastCustNo(), 42);
    // Writing LastCustNo keeps the other keys in the section.
    EXPECT_EQ(settingsFile().readInteger("Invoice", "LastNo", 0), 7);  // other keys as they were
    const Fields acme = row(QStringLiteral("Customers"), QStringLiteral("Cust. no"), QStringLiteral("42"));
    EXPECT_EQ(acme.at("Company"), QStringLiteral("Acme Ltd"));
    // A new customer is stamped with the current date.
    EXPECT_EQ(acme.at("Registered"), today());
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(CustRegTest, AbandonedNewCustomerIsRemovedAndItsNumberGivenBack)
{
    writeSettings("[Invoice]\nAutoCust=1\nLastCustNo=41\n");
    addRows("Customers", {{{"Cust. no", "7"}, {"Company", "Bolt & Co"}}});
    TfmCustreg& r = open();
    // Taking 43 stores the blank customer 42; closing later sweeps it away as having neither
    // company nor reference.
    r.btnNewClick();  // 42, left blank and stored by the second New
    r.btnNewClick();  // 43, left blank at closing
    EXPECT_EQ(r.DBEdit1->text(), QStringLiteral("43"));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"7"});
    // Only 43, the number still in editing at closing, is given back (43 - 1 = 42); 42 stays used
    // although its row was deleted.
    EXPECT_EQ(lastCustNo(), 42);
    EXPECT_TRUE(messages.shown.isEmpty());

    // New and straight back: nothing stored, the counter as it was.
    open().btnNewClick();
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"7"});
    EXPECT_EQ(lastCustNo(), 42);
}

TEST_F(CustRegTest, OpeningAndClosingAnEmptyRegisterKeepsTheCounter)
{
    // Closing stores a blank first customer so it can be removed again; that customer has
    // no number of the counter, so none is given back.
    writeSettings("[Invoice]\nAutoCust=1\nLastCustNo=41\n");
    // The second pass checks that the blank customer stored on the first close was removed and
    // left nothing behind.
    for (int i = 0; i < 2; ++i) {
        open();
        ASSERT_TRUE(closeRegister());
    }
    EXPECT_TRUE(customerNumbers().isEmpty());
    EXPECT_EQ(lastCustNo(), 41);
}

TEST_F(CustRegTest, WithoutAutomaticNumbersNothingIsWrittenAndAnUnnumberedCustomerIsDiscarded)
{
    // No settings are written, so automatic numbering is off.
    addRows("Customers", {{{"Cust. no", "1"}, {"Company", "Acme"}}});
    TfmCustreg& r = open();
    r.btnNewClick();
    EXPECT_TRUE(r.DBEdit1->text().isEmpty());
    typeInto(r.DBEdit2, QStringLiteral("Nameless"));
    typeInto(r.DBEdit3, QStringLiteral("Ann"));
    // The company was typed but no number was, and the customer is dropped without any message.
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"1"});
    EXPECT_TRUE(messages.shown.isEmpty());
    // Without automatic numbers the settings file is never created.
    EXPECT_FALSE(QFile::exists(folder.dataFolder() + "/ZoviduInv.ini"));
}

TEST_F(CustRegTest, FirstCustomerTypedWithoutNewGetsNumberZeroUnlessOneIsTyped)
{
    {
        TfmCustreg& r = open();
        typeInto(r.DBEdit2, QStringLiteral("First Co"));
        // Typing on an empty register begins a customer, and New stores it with number 0 because
        // none was typed.
        r.btnNewClick();  // stores the customer begun by typing
        ASSERT_TRUE(closeRegister());
    }
    EXPECT_EQ(column("Customers", "Company"), QStringList{"First Co"});
    EXPECT_EQ(customerNumbers(), QStringList{"0"});

    // Deletes the one row through a separate session so that the register opens empty again.
    auto s = session();
    data::Table t(*s, "Customers");
    t.open();
    t.remove();
    t.close();
    TfmCustreg& r = open();
    // A typed number takes the place of the default 0.
    typeInto(r.DBEdit1, QStringLiteral("17"));
    typeInto(r.DBEdit2, QStringLiteral("Second Co"));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"17"});
}

TEST_F(CustRegTest, DuplicateOrMissingNumberKeepsTheCustomerInEditingWithItsMessage)
{
    addRows("Customers", {{{"Cust. no", "5"}, {"Company", "Existing"}}});
    const struct {
        const char* number;
        const char* message;
    } cases[] = {{"5", "This customer number already in use!"}, {"", "You must supply a customer number!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared per case so that each case sees only its own message.
        messages.clear();
        TfmCustreg& r = open();
        r.btnNewClick();
        typeInto(r.DBEdit2, QStringLiteral("Newcomer"));
        if (*c.number)
            typeInto(r.DBEdit1, QLatin1String(c.number));
        r.btnNewClick();  // storing the customer fails
        EXPECT_EQ(messages.texts(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(messages.shown.value(0).kind, platform::MessageKind::Error);
        // After the failure the customer stays in editing with only its number cleared and
        // focused, so the user can type a new one.
        EXPECT_TRUE(r.table().isEditing());
        EXPECT_TRUE(r.DBEdit1->text().isEmpty());
        EXPECT_TRUE(r.DBEdit1->hasFocus());
        EXPECT_EQ(r.DBEdit2->text(), QStringLiteral("Newcomer"));
        // A number that is free lets it be stored.
        typeInto(r.DBEdit1, QStringLiteral("6"));
        ASSERT_TRUE(closeRegister());
        EXPECT_EQ(row("Customers", "Cust. no", "6").at("Company"), QStringLiteral("Newcomer"));
        EXPECT_EQ(row("Customers", "Cust. no", "5").at("Company"), QStringLiteral("Existing"));
        // Removes customer 6 so that the next case can store under the same free number.
        auto s = session();
        data::Table t(*s, "Customers");
        t.open();
        ASSERT_TRUE(t.locate({"Cust. no"}, {data::Value("6")}));
        t.remove();
    }
}

TEST_F(CustRegTest, ClosingWithATakenNumberKeepsTheWindowOpenAndLosesNothing)
{
    addRows("Customers", {{{"Cust. no", "5"}, {"Company", "Existing"}, {"Reference", "Eve"}}});
    TfmCustreg& r = open();
    r.btnNewClick();
    typeInto(r.DBEdit1, QStringLiteral("5"));
    typeInto(r.DBEdit2, QStringLiteral("Newcomer"));
    // A taken number makes the register refuse to close, after its one error message.
    EXPECT_FALSE(closeRegister());
    EXPECT_EQ(messages.texts(), QStringList{"This customer number already in use!"});
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.DBEdit2->text(), QStringLiteral("Newcomer"));
    // Closed again with the number left empty, the new customer is given up.
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"5"});
    // The existing customer 5 keeps its reference; the taken number overwrote nothing.
    EXPECT_EQ(row("Customers", "Cust. no", "5").at("Reference"), QStringLiteral("Eve"));
}

TEST_F(CustRegTest, ClosingDeletesEveryCustomerWithoutCompanyAndReference)
{
    addRows("Customers",
            {{{"Cust. no", "1"}, {"Company", "Acme"}},
             {{"Cust. no", "2"}},
             {{"Cust. no", "3"}, {"Reference", "Only a reference"}},
             {{"Cust. no", "4"}, {"City", "Cape Town"}}});
    open();
    ASSERT_TRUE(closeRegister());
    // Rows 2 and 4 have neither company nor reference; a city alone does not keep row 4.
    EXPECT_EQ(customerNumbers(), (QStringList{"1", "3"}));
}

TEST_F(CustRegTest, DeleteRemovesTheCurrentCustomerAtOnceAndDoesNothingOnAnEmptyRegister)
{
    {
        TfmCustreg& r = open();
        // Delete on an empty register does nothing and shows no message.
        r.btnDeleteClick();
        EXPECT_TRUE(r.table().isEmpty());
        ASSERT_TRUE(closeRegister());
    }
    addRows("Customers", {{{"Cust. no", "1"}, {"Company", "Beta"}}, {{"Cust. no", "2"}, {"Company", "Alpha"}}});
    TfmCustreg& r = open();
    EXPECT_EQ(r.DBEdit2->text(), QStringLiteral("Alpha"));  // "Company" order
    r.btnDeleteClick();
    // Deleting is immediate, with no confirmation, and the next row in company order becomes
    // current.
    EXPECT_EQ(r.DBEdit2->text(), QStringLiteral("Beta"));
    ASSERT_TRUE(closeRegister());
    EXPECT_EQ(customerNumbers(), QStringList{"1"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(CustRegTest, ResetStatisticsAsksAndMovesPeriodsSalesIntoTotalSales)
{
    addRows("Customers",
            {{{"Cust. no", "1"}, {"Company", "A"}, {"Total sales", "100.00"}, {"Periods sales", "25.50"}},
             {{"Cust. no", "2"}, {"Company", "B"}, {"Periods sales", "0.0001"}}});
    TfmCustreg& r = open();
    // A "no" answer leaves every customer untouched.
    messages.answers = {false};
    r.Resetstatistics1->trigger();
    EXPECT_EQ(messages.shown.value(0).kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(messages.shown.value(0).text,
              QStringLiteral("This will add \"Periods sales\" to \"Total sales\" and then reset \"Periods sales\" to "
                             "zero.\n\rIt applies to all customers!\n\rDo you want to continue?"));
    // Numbers read back in stored form, so 25.50 appears as 25.5.
    EXPECT_EQ(row("Customers", "Cust. no", "1").at("Periods sales"), QStringLiteral("25.5"));

    messages.answers = {true};
    r.Resetstatistics1->trigger();
    // 100.00 + 25.50 = 125.50, which the disabled total box shows with two decimals before
    // closing.
    EXPECT_EQ(r.DBEdit13->text(), QStringLiteral("125.50"));  // shown at once
    ASSERT_TRUE(closeRegister());
    const Fields a = row("Customers", "Cust. no", "1");
    EXPECT_EQ(a.at("Total sales"), QStringLiteral("125.5"));
    EXPECT_EQ(a.at("Periods sales"), QStringLiteral("0"));
    const Fields b = row("Customers", "Cust. no", "2");
    // 0.0001 survives unrounded although the boxes show two decimals.
    EXPECT_EQ(b.at("Total sales"), QStringLiteral("0.0001"));  // exact, an empty total counting as zero
    EXPECT_EQ(b.at("Periods sales"), QStringLiteral("0"));
}

// On a register large enough to show progress, Cancel leaves every customer as it was.
TEST_F(CustRegTest, ResetStatisticsCancelledChangesNothing)
{
    auto s = session();
    data::Query fill(*s);
    // A recursive query inserts 20000 rows in one statement, enough for the reset to report
    // progress.
    fill.setSql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                "INSERT INTO Customers (\"Cust. no\", Company, \"Periods sales\") SELECT i, 'C' || i, 10000 FROM n");
    fill.execute();
    platform::RecordingProgressService progress;
    platform::ScopedProgressService scope(progress);
    // The recording service is set to answer Cancel partway through the run.
    progress.cancelAt = 2;
    // A cancelled reset returns false and shows its caption once.
    EXPECT_FALSE(registers::resetSalesStatistics(*s, registers::SalesRegister::Customers));
    EXPECT_EQ(progress.captions, QStringList{"Resetting the sales statistics..."});
    EXPECT_EQ(row("Customers", "Cust. no", "20000").at("Periods sales"), QStringLiteral("1"));
    // The first customer's total is still empty, so the rows handled before Cancel were not kept.
    EXPECT_EQ(row("Customers", "Cust. no", "1").at("Total sales"), QString());

    // -1 lets the run finish without a Cancel.
    progress.cancelAt = -1;
    EXPECT_TRUE(registers::resetSalesStatistics(*s, registers::SalesRegister::Customers));
    EXPECT_EQ(row("Customers", "Cust. no", "20000").at("Total sales"), QStringLiteral("1"));
    EXPECT_EQ(row("Customers", "Cust. no", "1").at("Periods sales"), QStringLiteral("0"));
}

TEST_F(CustRegTest, TitleClicksSortByTheNamedIndexOrByNumber)
{
    addRows("Customers",
            {{{"Cust. no", "2"}, {"Company", "alpha"}, {"Reference", "Zed"}, {"City", "A"}},
             {{"Cust. no", "1"}, {"Company", "Beta"}, {"Reference", "amy"}, {"City", "B"}}});
    TfmCustreg& r = open();
    const std::pair<const char*, const char*> cases[] = {
        {"Reference", "Reference"}, {"Cust. no", "Cust. no"}, {"Company", "Company"}, {"City", "Cust. no"}};
    for (const auto& [title, index] : cases) {
        // Each case runs the title-click handler directly rather than clicking the grid header.
        r.gdCustregTitleClick(QLatin1String(title));
        EXPECT_EQ(r.table().indexName(), QLatin1String(index)) << title;
    }
    // The last click sorted by number, so the first row is customer 1.
    r.table().first();
    EXPECT_EQ(r.DBEdit1->text(), QStringLiteral("1"));
    EXPECT_EQ(r.gdCustreg->toolTip(), QStringLiteral("Click on the title to sort"));
}

TEST_F(CustRegTest, EditPanelFollowsTheCountry)
{
    struct Layout {
        const char* country;
        bool line2;
        const char* stateLabel;  // nullptr: no state row
        int stateWidth;
        const char* zipLabel;  // nullptr: no postcode
        int emailRow;
    };
    const Layout layouts[] = {
        {"US", false, "State:", 60, "Zip:", 6},       {"AU", true, "State:", 60, "Postcode:", 7},
        {"UK", true, "County:", 350, "Postcode:", 7}, {"NZ", true, nullptr, 0, nullptr, 6},
        {"ZA", true, nullptr, 0, "Postcode:", 6},     {"Other", true, nullptr, 0, "Postcode:", 6},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.country);
        // The country is set before the window is built, since the panel is laid out from it.
        core::startupValues().countryCode = QLatin1String(l.country);
        // A local window, separate from the fixture's `reg`, is built for each country.
        TfmCustreg r;
        r.show();
        EXPECT_EQ(r.dbedAddressLine2->isVisible(), l.line2);
        EXPECT_EQ(r.dbedState->isVisible(), l.stateLabel != nullptr);
        if (l.stateLabel) {
            EXPECT_EQ(r.lbState->text(), QLatin1String(l.stateLabel));
            EXPECT_EQ(r.dbedState->width(), l.stateWidth);
        }
        EXPECT_EQ(r.dbedZip->isVisible(), l.zipLabel != nullptr);
        if (l.zipLabel) {
            EXPECT_EQ(r.lbZip->text(), QLatin1String(l.zipLabel));
        }
        // Rows are 25 pixels apart; a row not shown takes no room.
        EXPECT_EQ(r.DBEdit12->y() - r.DBEdit1->y(), l.emailRow * 25);
        EXPECT_EQ(r.DBEdit8->y(), r.DBEdit12->y() - 25);  // City just above E-mail
        // Without a postcode the city moves to the left edge.
        EXPECT_EQ(r.DBEdit8->x() == r.DBEdit1->x(), l.zipLabel == nullptr);
        EXPECT_EQ(r.lbCity->x() == r.findChild<QLabel*>("lbCustNo")->x(), l.zipLabel == nullptr);
        EXPECT_FALSE(r.cbEmail->isVisible());
        r.close();
    }
}

// The note holds ten characters: the box takes ten, and what is stored is what was shown.
TEST_F(CustRegTest, RefusedSalesKeepTheCustomerAndTheNoteTakesItsTenCharacters)
{
    addRows("Customers", {{{"Cust. no", "1"}, {"Company", "Alpha"}}, {{"Cust. no", "2"}, {"Company", "Beta"}}});
    TfmCustreg& r = open();
    // Clicking the button goes through its signal rather than calling the handler.
    r.btnNew->click();
    typeInto(r.DBEdit1, QStringLiteral("X1"));
    typeInto(r.DBEdit2, QStringLiteral("Xeno"));
    typeInto(r.dbedNote, QStringLiteral("Note longer than ten chars"));
    // The note box takes only ten characters.
    EXPECT_EQ(r.dbedNote->text(), QStringLiteral("Note longe"));
    // "abc" is not an amount, so storing the customer is refused.
    typeInto(r.DBEdit14, QStringLiteral("abc"));
    r.btnNew->click();  // neither a new customer nor X1 stored without its sales
    // Lets queued events run so that the focus move to the sales box has happened before it is
    // checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), r.DBEdit14);
    EXPECT_EQ(r.DBEdit1->text(), QStringLiteral("X1"));
    EXPECT_EQ(customerNumbers(), (QStringList{"1", "2"}));
    // Closing is refused again, and no second message is shown.
    EXPECT_FALSE(closeRegister());  // closing waits for the sales too
    EXPECT_EQ(messages.shown.size(), 1);

    QTest::keyClick(r.DBEdit14, Qt::Key_Escape);  // Esc takes the typing back
    EXPECT_TRUE(r.DBEdit14->text().isEmpty());
    ASSERT_TRUE(closeRegister());
    // With the sales typing undone, X1 is stored at closing along with its truncated note.
    EXPECT_EQ(customerNumbers(), (QStringList{"1", "2", "X1"}));
    EXPECT_EQ(row("Customers", "Cust. no", "X1").at("Note"), QStringLiteral("Note longe"));
    EXPECT_EQ(row("Customers", "Cust. no", "1").at("Company"), QStringLiteral("Alpha"));
}

TEST_F(CustRegTest, WindowParts)
{
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmCustreg& r = open();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Customers"));
    EXPECT_EQ(r.pnlEdit->size(), QSize(780, 225));
    // The panel is centred on a 1280-pixel-wide window: (1280 - 780) / 2 = 250.
    EXPECT_EQ(r.pnlEdit->mapTo(&r, QPoint(0, 0)).x(), (1280 - 780) / 2);
    // Delete in the middle of the panel, New to its left, Invoices to its right.
    EXPECT_NEAR(r.btnDelete->geometry().center().x(), 780 / 2, 1);
    EXPECT_EQ(r.btnNew->geometry().right() + 1, r.btnDelete->x());
    EXPECT_EQ(r.btnShow->x(), r.btnDelete->geometry().right() + 1);
    EXPECT_TRUE(r.mnPrint->isEnabled());  // the customer lists (CustOutTest)
    EXPECT_TRUE(r.btnShow->isEnabled());
    EXPECT_EQ(r.btnShow->toolTip(), QStringLiteral("Show all invoices to the customer"));
    EXPECT_FALSE(r.DBEdit13->isEnabled());
    EXPECT_TRUE(r.DBEdit14->isEnabled());
    // The sales box can be edited but takes the focus only on a click, so tabbing passes it by.
    EXPECT_EQ(r.DBEdit14->focusPolicy(), Qt::ClickFocus);
    r.mnHelp->trigger();
    // Help goes through the recording service, which records the topic instead of opening help.
    EXPECT_EQ(help.topics, QStringList{"IDH_Customers"});
    EXPECT_EQ(r.helpContext(), 9);
    r.mnBack->trigger();
    // Back closes the window.
    EXPECT_FALSE(r.isVisible());
}

}  // namespace
