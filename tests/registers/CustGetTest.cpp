/*
 * Tests the customer search dialog, both on its own and as opened from the invoice editor's
 * customer number box. Each test starts from eight customers whose company, reference and number
 * texts differ in case, begin with digits or contain %, _, ' and *, so that prefix matching can be
 * checked as literal and case-blind. Tests drive the dialog through its search box, grid title
 * clicks and menu actions, then read the current record's Company through company(). Dialogs the
 * code under test opens modally go to the fixture's onModal callback and are counted in
 * modalsShown.
 */
#include "RegistersFixture.h"

#include "contracts/Windows.h"
#include "invoicing/Invoice.h"
#include "registers/CustGet.h"
#include "registers/CustReg.h"
#include "widgets/DateBox.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using registerstest::Fields;

namespace {

// Fixture whose openEditor and closeEditor pair build and dispose of an invoice editor plus the
// search dialog it uses; tests that only need the dialog construct their own TfmCustGet instead.
class CustGetTest : public registerstest::RegistersTest {
protected:
    // Every test sees the same eight customers; only customer 4 has a note and address fields,
    // which the F10 test copies into the invoice head.
    void SetUp() override
    {
        RegistersTest::SetUp();
        // Customer numbers mix a capital C200 with lower-case c100 and b1, so exact ordering and
        // case-blind searching of numbers can be told apart.
        addRows("Customers",
                {{{"Cust. no", "C200"}, {"Company", "Acme"}, {"Reference", "Ann"}},
                 {{"Cust. no", "c100"}, {"Company", "abacus"}, {"Reference", "Bob"}},
                 {{"Cust. no", "b1"}, {"Company", "ABBA Music"}, {"Reference", "Cid"}},
                 {{"Cust. no", "4"},
                  {"Company", "Zebra"},
                  {"Reference", "amy"},
                  {"Note", "zzz"},
                  {"Address line 1", "1 Long St"},
                  {"Address line 2", "Gardens"},
                  {"City", "Cape Town"},
                  {"State", "WC"},
                  {"Zip", "8001"}},
                 {{"Cust. no", "5"}, {"Company", "axb Ltd"}},
                 {{"Cust. no", "6"}, {"Company", "100% Fresh"}},
                 {{"Cust. no", "7"}, {"Company", "O'Brien"}},
                 {{"Cust. no", "8"}, {"Company", "Stone Age"}}});
    }
    // closeEditor runs before the base TearDown so the editor and its search dialog are disposed
    // of before the fixture's own cleanup.
    void TearDown() override
    {
        closeEditor();
        RegistersTest::TearDown();
    }

    // The invoice editor with its customer search, as "Write invoice" makes them, with a
    // new invoice begun.
    TfmInvoice& openEditor()
    {
        // The unique_ptrs own both windows; fmInvoice and fmCustGet are pointed at them and are
        // nulled again in closeEditor before the objects are destroyed, so they never outlive what
        // they point to.
        editor = std::make_unique<TfmInvoice>();
        fmInvoice = editor.get();
        search = std::make_unique<TfmCustGet>();
        fmCustGet = search.get();
        // The editor must be shown and active before its buttons and key presses take effect, so
        // this is checked before a new invoice is begun.
        EXPECT_TRUE(testsupport::showActive(*editor));
        editor->btnNewInvoice->click();
        return *editor;
    }
    void closeEditor()
    {
        // Returns at once when openEditor was never called, as in the tests that use TfmCustGet
        // alone.
        if (!editor)
            return;
        editor->btnAbort->click();  // nothing to print or save
        editor->close();
        // The pointers are cleared before the resets so nothing can reach a window that is being
        // destroyed.
        fmInvoice = nullptr;
        fmCustGet = nullptr;
        editor.reset();
        search.reset();
    }
    // The dialog's table follows the search, so its current Company is the customer the last typed
    // text found.
    static QString company(TfmCustGet& get) { return get.table().fieldByName("Company").asString(); }

    std::unique_ptr<TfmInvoice> editor;
    std::unique_ptr<TfmCustGet> search;
};

// Typing "ab" in Company order lands on the first company beginning with it ignoring case
// (abacus), a further "b" moves on to the next match, and an unmatched "x" leaves the record where
// it was.
TEST_F(CustGetTest, TypingFindsTheFirstCustomerBeginningWithTheTextIgnoringCase)
{
    TfmCustGet get;
    ASSERT_TRUE(testsupport::showActive(get));
    // A freshly shown dialog sorts by Company and puts focus in the search box.
    EXPECT_EQ(get.lbSortorder2->text(), QStringLiteral("Company"));
    EXPECT_TRUE(get.edSearch->hasFocus());
    QTest::keyClicks(get.edSearch, QStringLiteral("ab"));
    EXPECT_EQ(company(get), QStringLiteral("abacus"));
    QTest::keyClicks(get.edSearch, QStringLiteral("b"));
    EXPECT_EQ(company(get), QStringLiteral("ABBA Music"));
    // The grid's highlighted row must follow the table's current record, not just the record
    // itself.
    EXPECT_EQ(get.gdCustGet->currentIndex().row(), get.gdCustGet->tableModel()->rowOfCurrent());
    QTest::keyClicks(get.edSearch, QStringLiteral("x"));  // no company begins so: the customer stays
    EXPECT_EQ(company(get), QStringLiteral("ABBA Music"));

    // Texts are matched as they are written.
    const std::pair<const char*, const char*> literal[] = {
        {"zeb", "Zebra"},   {"1%", "Zebra"},    {"100%", "100% Fresh"}, {"a_", "100% Fresh"},
        {"o'b", "O'Brien"}, {"st*", "O'Brien"}, {"", "100% Fresh"}};
    // Each text is matched as plain characters: "1%" and "a_" match no company so the record
    // stays, "st*" finds nothing and keeps the quote match, and the empty text matches every
    // company, landing on the first in order, which begins with a digit.
    for (const auto& [text, expected] : literal) {
        get.edSearch->setText(QLatin1String(text));
        EXPECT_EQ(company(get), QLatin1String(expected)) << text;
    }

    // Enter goes on to the grid.
    get.edSearch->setFocus();
    // Return in the search box hands focus to the grid without showing any message.
    QTest::keyClick(get.edSearch, Qt::Key_Return);
    EXPECT_TRUE(get.gdCustGet->hasFocus());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// A title click switches both the sort label and the order the search walks, so "AM" in Reference
// order finds the reference "amy" of customer 4.
TEST_F(CustGetTest, TitleClicksChooseTheOrderTheSearchUses)
{
    TfmCustGet get;
    ASSERT_TRUE(testsupport::showActive(get));
    get.gdCustGetTitleClick("Reference");
    EXPECT_EQ(get.lbSortorder2->text(), QStringLiteral("Reference"));
    get.edSearch->setText("AM");
    EXPECT_EQ(company(get), QStringLiteral("Zebra"));

    // Customer numbers are ordered exactly, capitals first, and still searched ignoring case.
    get.gdCustGetTitleClick("Cust. no");
    // In number order the index sorts exactly, so 4 to 8 come first, then C200, then b1 and c100;
    // "c" stops at C200, "c1" and "C10" at c100, "c3" finds nothing so c100 stays, and "B" finds
    // b1.
    EXPECT_EQ(get.table().indexName(), QStringLiteral("Cust. no"));
    const std::pair<const char*, const char*> numbers[] = {{"c", "Acme"},    {"c1", "abacus"},    {"C10", "abacus"},
                                                           {"c3", "abacus"}, {"B", "ABBA Music"}, {"7", "O'Brien"}};
    for (const auto& [text, expected] : numbers) {
        get.edSearch->setText(QLatin1String(text));
        EXPECT_EQ(company(get), QLatin1String(expected)) << text;
    }

    // Any other title goes back to "Company".
    get.gdCustGetTitleClick("Note");
    EXPECT_EQ(get.lbSortorder2->text(), QStringLiteral("Company"));
    EXPECT_EQ(get.table().indexName(), QStringLiteral("Company"));
    get.edSearch->setText("ACM");
    EXPECT_EQ(company(get), QStringLiteral("Acme"));

    // Each showing starts in "Company" order, at the customer the kept text finds.
    get.gdCustGetTitleClick("Reference");
    get.mnClose->trigger();
    EXPECT_FALSE(get.table().isOpen());
    ASSERT_TRUE(testsupport::showActive(get));
    EXPECT_EQ(get.lbSortorder2->text(), QStringLiteral("Company"));
    EXPECT_EQ(get.edSearch->text(), QStringLiteral("ACM"));
    EXPECT_EQ(company(get), QStringLiteral("Acme"));
}

// Three more customers use Ö, Ü and Å in every searched field, in both cases, so case folding is
// checked beyond ASCII in each of the three orders.
TEST_F(CustGetTest, LettersBeyondAToZAreFoundInEitherCaseInEveryOrder)
{
    addRows("Customers",
            {{{"Cust. no", QString::fromUtf8("Ö1")},
              {"Company", QString::fromUtf8("Östberg Bygg")},
              {"Reference", QString::fromUtf8("Åsa")}},
             {{"Cust. no", QString::fromUtf8("ü2")},
              {"Company", QString::fromUtf8("Über GmbH")},
              {"Reference", QString::fromUtf8("Ülla")}},
             {{"Cust. no", QString::fromUtf8("å3")},
              {"Company", QString::fromUtf8("ÅB1")},
              {"Reference", QString::fromUtf8("örjan")}}});
    TfmCustGet get;
    ASSERT_TRUE(testsupport::showActive(get));
    struct Case {
        const char* title;
        const char* text;
        const char* company;
    };
    const Case cases[] = {
        {"Company", "ö", "Östberg Bygg"},    {"Company", "üb", "Über GmbH"}, {"Company", "å", "ÅB1"},
        {"Reference", "ÅS", "Östberg Bygg"}, {"Reference", "Ö", "ÅB1"},      {"Cust. no", "ö1", "Östberg Bygg"},
        {"Cust. no", "Ü", "Über GmbH"},      {"Cust. no", "Å3", "ÅB1"},
    };
    // Each pass clicks a title and then sets the text, so the record found depends only on that
    // order and prefix, e.g. Reference "Ö" finds "örjan" of the ÅB1 row.
    for (const Case& c : cases) {
        get.gdCustGetTitleClick(QLatin1String(c.title));
        get.edSearch->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(company(get), QString::fromUtf8(c.company)) << c.title << ": " << c.text;
    }
}

TEST_F(CustGetTest, PlacedOnTheRightHalfAsHighAsTheMainWindow)
{
    // Only construction is needed here: position, size, title, help context and tooltips are read
    // without showing the dialog.
    TfmCustGet get;  // where it asks to be: a window higher than the test screen is moved
    EXPECT_EQ(get.geometry().topLeft(), QPoint(640, 0));
    EXPECT_EQ(get.width(), 640);
    // Height is allowed two pixels either way around 960.
    EXPECT_NEAR(get.height(), 960, 2);
    EXPECT_EQ(get.windowTitle(), QStringLiteral("Get customer"));
    EXPECT_EQ(get.helpContext(), 27);
    EXPECT_EQ(get.gdCustGet->toolTip(), QStringLiteral("Double click to fetch customer"));
    EXPECT_EQ(get.btnNew->toolTip(), QStringLiteral("Open customer register"));
    EXPECT_TRUE(get.btnNew->font().bold());
}

// F10 in the number box opens the search modally; the handler types "zeb", Return moves to the
// grid and Return there copies customer 4 into the head and closes the dialog.
TEST_F(CustGetTest, F10InTheCustomerNumberFetchesTheChosenCustomerIntoTheHead)
{
    TfmInvoice& e = openEditor();
    e.edCustAddressLine3->setText(QStringLiteral("kept for US"));
    for (const char* country : {"Other", "US"}) {
        SCOPED_TRACE(country);
        core::startupValues().countryCode = QLatin1String(country);
        onModal = [this](QDialog& dialog) {
            auto& get = dynamic_cast<TfmCustGet&>(dialog);
            EXPECT_TRUE(testsupport::showActive(get));
            QTest::keyClicks(get.edSearch, QStringLiteral("zeb"));
            QTest::keyClick(get.edSearch, Qt::Key_Return);
            QTest::keyClick(get.gdCustGet, Qt::Key_Return);  // fetches and closes
            EXPECT_FALSE(get.isVisible());
            return get.result();
        };
        e.edCustNo->setFocus();
        QTest::keyClick(e.edCustNo, Qt::Key_F10);
        EXPECT_EQ(e.edCustNo->text(), QStringLiteral("4"));
        EXPECT_EQ(e.edCust->text(), QStringLiteral("Zebra"));
        EXPECT_EQ(e.edYourReference->text(), QStringLiteral("amy"));
        EXPECT_EQ(e.edCustAddressLine1->text(), QStringLiteral("1 Long St"));
        // The date box may hold an inner editor, so focus on any widget inside it also counts.
        EXPECT_TRUE(e.focusWidget() == e.edInvDate || e.edInvDate->isAncestorOf(e.focusWidget()));
        // The dialog keeps its search text between showings, so it is cleared before the next pass
        // types again.
        search->edSearch->clear();
    }
    EXPECT_EQ(e.edCustAddressLine2->text(), QStringLiteral("Cape Town, WC 8001"));  // US
    EXPECT_EQ(e.edCustAddressLine3->text(), QStringLiteral("8001 Cape Town"));      // from "Other", kept for US
    EXPECT_EQ(modalsShown, 2);
}

// Space and a right click each open the search; closing it through mnClose copies no customer and
// leaves the typed number without an added blank.
TEST_F(CustGetTest, SpaceAndTheRightButtonOpenItTooAndCloseCopiesNothing)
{
    TfmInvoice& e = openEditor();
    onModal = [](QDialog& dialog) {
        auto& get = dynamic_cast<TfmCustGet&>(dialog);
        EXPECT_TRUE(testsupport::showActive(get));
        get.edSearch->setText("zeb");
        get.mnClose->trigger();
        return get.result();
    };
    typeInto(e.edCustNo, QStringLiteral("12"));
    QTest::keyClick(e.edCustNo, Qt::Key_Space);
    QTest::mouseClick(e.edCustNo, Qt::RightButton);
    EXPECT_EQ(modalsShown, 2);
    EXPECT_EQ(e.edCustNo->text(), QStringLiteral("12"));  // no blank typed into it
    EXPECT_EQ(e.edCust->text(), QString());
    EXPECT_FALSE(search->table().isOpen());
}

// "New" opens the customer register modally; the handler adds a customer with a numbered name each
// time, and the dialog shows it on return without adding rows itself.
TEST_F(CustGetTest, ACustomerAddedInTheRegisterShowsOnReturn)
{
    TfmCustGet get;
    ASSERT_TRUE(testsupport::showActive(get));
    const int before = get.gdCustGet->model()->rowCount();
    int registers = 0;
    onModal = [this, &registers](QDialog& dialog) {
        auto& reg = dynamic_cast<TfmCustreg&>(dialog);
        ++registers;
        EXPECT_TRUE(testsupport::showActive(reg));
        reg.btnNewClick();
        typeInto(reg.DBEdit1, QStringLiteral("N%1").arg(registers));
        typeInto(reg.DBEdit2, QStringLiteral("Newcomer %1").arg(registers));
        reg.close();
        return reg.result();
    };
    get.btnNew->click();
    EXPECT_EQ(get.gdCustGet->model()->rowCount(), before + 1);
    // The navigator's insert button opens the register in the same way.
    get.dbnCustGet->button(widgets::DbNavigator::Button::Insert)->click();
    EXPECT_EQ(registers, 2);
    EXPECT_EQ(get.gdCustGet->model()->rowCount(), before + 2);
    // The new row is found ignoring case, showing the search works on the refreshed table.
    get.edSearch->setText("newcomer 2");
    EXPECT_EQ(company(get), QStringLiteral("Newcomer 2"));
    EXPECT_EQ(get.table().state(), data::DataSet::State::Browse);  // the dialog itself adds nothing
}

}  // namespace
