/*
 * Drives the group editing window through clicks and keystrokes, then checks the Groups table
 * after the window closes. The fixture owns one window: open() builds and shows it, and close()
 * closes and destroys it, which is when pending rows are stored and incomplete groups removed. For
 * that reason the table checks come after close(). The tests cover when the inputs are enabled,
 * the types offered for a number, refused numbers and deletes, the cleanup at closing, and the
 * printed list with its page size by country.
 */
#include "AccountingFixture.h"

#include "accounting/Groups.h"
#include "accounting/qrGroupList.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QListWidget>
#include <QPushButton>

using namespace accountingtest;

namespace {

class GroupsTest : public AccountingTest {
protected:
    TfmGroups& open()
    {
        // Any earlier window is replaced. Tests must still call close() before reading the stored
        // groups.
        window = std::make_unique<TfmGroups>();
        EXPECT_TRUE(testsupport::showActive(*window));
        return *window;
    }
    void close()
    {
        window->close();
        window.reset();
    }
    // Reads the type list's items top to bottom.
    QStringList offered() const
    {
        QStringList out;
        for (int i = 0; i < window->LBoxTypes->count(); ++i)
            out << window->LBoxTypes->item(i)->text();
        return out;
    }
    // "Add", then number, name and the n-th offered type, each left with Enter.
    void addGroup(const QString& number, const QString& name, int typeRow = 0)
    {
        // Add first stores any pending row, then puts focus on the number field.
        window->btnLaggTill->click();
        type(number);
        press(Qt::Key_Return);
        type(name);
        press(Qt::Key_Return);
        // Each Down moves one type further down the offered list. Return then leaves the list and
        // writes the type into the row.
        for (int i = 0; i < typeRow; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }

    // Owned here; close() resets it.
    std::unique_ptr<TfmGroups> window;
};

TEST_F(GroupsTest, InputsAreOpenOnlyFromAddOrEditUntilTheRowChanges)
{
    addGroups({{1010, "Cash", "Current assets"}, {4010, "Rent", "Direct expense"}});
    TfmGroups& w = open();
    const QList<QWidget*> inputs{w.dbedNummer, w.dbedNamn, w.LBoxTypes};
    for (QWidget* input : inputs)
        EXPECT_FALSE(input->isEnabled());
    // The grid takes focus only by click, so Tab moves between the inputs alone.
    EXPECT_EQ(w.gdGroups->focusPolicy(), Qt::ClickFocus);  // not a tab stop

    w.btnAndra->click();
    for (QWidget* input : inputs)
        EXPECT_TRUE(input->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.dbedNummer);
    // Moving to another row disables the inputs again.
    w.table().next();
    for (QWidget* input : inputs)
        EXPECT_FALSE(input->isEnabled());
    close();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GroupsTest, TheTypeListOffersTheTypesOfTheFirstDigitAndStoresTheChoice)
{
    TfmGroups& w = open();
    // Before any number is typed, all eleven types are offered.
    EXPECT_EQ(offered().size(), 11);  // all types until a number chooses

    w.btnLaggTill->click();
    type(QStringLiteral("3010"));
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.dbedNamn);
    type(QStringLiteral("Consulting"));
    press(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.LBoxTypes);
    EXPECT_EQ(offered(), (QStringList{"Regular sales", "Other sales"}));
    EXPECT_EQ(w.LBoxTypes->currentRow(), 0);
    press(Qt::Key_Down);
    press(Qt::Key_Return);  // leaves the list: the type goes into the row
    EXPECT_NE(QApplication::focusWidget(), w.LBoxTypes);
    EXPECT_EQ(w.table().fieldByName("Type").asString(), QStringLiteral("Other sales"));

    // A number starting with 9 offers the expenses, and row 0 picks Direct expense.
    addGroup(QStringLiteral("9100"), QStringLiteral("Bank fees"));  // "Add" stores the one before
    EXPECT_EQ(offered(), (QStringList{"Direct expense", "Indirect expense", "Other expense"}));
    // Row 1 of the liabilities is Long term liabilities.
    addGroup(QStringLiteral("2010"), QStringLiteral("Loan"), 1);
    EXPECT_EQ(offered(), (QStringList{"Current liabilities", "Long term liabilities", "Other liabilities"}));
    close();
    // The stored groups come back in number order, whatever the order they were added in.
    EXPECT_EQ(groupNumbers(),
              (QStringList{"2010:Loan:Long term liabilities", "3010:Consulting:Other sales",
                           "9100:Bank fees:Direct expense"}));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(GroupsTest, TheNameWaitsForANumber)
{
    TfmGroups& w = open();
    w.btnLaggTill->click();
    // Focus given to the name without a number is sent back to the number field. settle() lets the
    // queued focus change run.
    w.dbedNamn->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w.dbedNummer);
    close();
}

TEST_F(GroupsTest, ANumberInUseOrMissingIsRefusedAndEmptied)
{
    addGroups({{1010, "Cash", "Current assets"}});
    TfmGroups& w = open();
    addGroup(QStringLiteral("1010"), QStringLiteral("Petty cash"));
    // The duplicate is refused with an error. The row stays in editing with its number emptied,
    // and focus returns to the number field.
    w.btnLaggTill->click();  // stores the group: the number exists
    ASSERT_EQ(messages.texts(), QStringList{"This number is already in use!"});
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(w.table().isEditing());
    EXPECT_TRUE(w.dbedNummer->text().isEmpty());
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w.dbedNummer);

    messages.clear();
    // Add with the number still empty is refused again with a different message.
    w.btnLaggTill->click();  // still no number
    EXPECT_EQ(messages.texts(), QStringList{"You must supply a number!"});
    type(QStringLiteral("1020"));
    w.btnLaggTill->click();
    // With 1020 typed, Add goes through without any new message.
    EXPECT_EQ(messages.texts(), QStringList{"You must supply a number!"});  // nothing more
    close();
    EXPECT_EQ(groupNumbers(), (QStringList{"1010:Cash:Current assets", "1020:Petty cash:Current assets"}));
}

TEST_F(GroupsTest, AGroupThatTransactionsNameCannotBeDeleted)
{
    addGroups({{1010, "Cash", "Current assets"}, {3010, "Sales", "Regular sales"}, {4010, "Rent", "Direct expense"}});
    addTransactions({{"2019-06-30", "Old sale", 3010, "10.00", 1, "I"}});
    TfmGroups& w = open();
    // 1010 has no transactions, so it is deleted silently and the cursor lands on 3010.
    w.btnRadera->click();  // 1010: unused, gone without a question
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(w.table().fieldByName("No").asInt(), 3010);
    w.btnRadera->click();
    EXPECT_EQ(messages.texts(), QStringList{"The group is in use and cannot be deleted."});

    // A changed number does not hide what the transactions name; the refused Delete leaves the
    // group as they know it, and the keys typed next do not renumber it.
    messages.clear();
    w.btnAndra->click();
    w.dbedNummer->selectAll();
    type(QStringLiteral("3999"));
    // The refused Delete drops the pending edit: the number reads 3010 again, the field is
    // disabled and focus goes to the grid. The 3020 typed next reaches no input, and 3010 survives
    // with its transactions.
    w.btnRadera->click();
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"The group is in use and cannot be deleted."});
    EXPECT_EQ(QApplication::focusWidget(), w.gdGroups);
    EXPECT_FALSE(w.dbedNummer->isEnabled());
    EXPECT_EQ(w.dbedNummer->text(), QStringLiteral("3010"));
    type(QStringLiteral("3020"));
    w.table().next();
    close();
    EXPECT_EQ(groupNumbers(), (QStringList{"3010:Sales:Regular sales", "4010:Rent:Direct expense"}));
}

TEST_F(GroupsTest, DeleteOnAnEmptyTableDoesNothing)
{
    TfmGroups& w = open();
    // With nothing to delete there is no message and no error.
    w.btnRadera->click();
    close();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(groupNumbers().isEmpty());
}

TEST_F(GroupsTest, ClosingRemovesIncompleteGroupsAlsoSeveralInARow)
{
    // Number 0, an empty name, an empty type, or both make a group incomplete. 1020, 1030 and 1040
    // sit next to each other, so the cleanup must not skip a row after removing one.
    addGroups({{0, "Zero", "Current assets"},
               {1010, "Cash", "Current assets"},
               {1020, "", "Current assets"},
               {1030, "No type", ""},
               {1040, "", ""},
               {3010, "Sales", "Regular sales"},
               {4010, "Rent", "Direct expense"}});
    open();
    close();
    EXPECT_EQ(groupNumbers(),
              (QStringList{"1010:Cash:Current assets", "3010:Sales:Regular sales", "4010:Rent:Direct expense"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GroupsTest, PrintedListShowsEveryGroupWithPageOfPages)
{
    QList<std::tuple<int, QString, QString>> groups;
    // The groups are added from 1060 down to 1001.
    for (int i = 60; i >= 1; --i)  // stored backwards: printed by number
        groups.append({1000 + i, QStringLiteral("Group %1").arg(i), QStringLiteral("Current assets")});
    addGroups(groups);
    // The preview interface is in place only for this scope. onModal answers each modal dialog,
    // and any dialog that is not the preview is rejected.
    report::ScopedPreviewInterface preview(std::make_shared<TQRMDIPreviewInterface>());
    QList<report::Placement> page1, page2;
    int pageCount = 0;
    onModal = [&](QDialog& dialog) {
        auto* shown = dynamic_cast<TfrmNetScapePreview*>(&dialog);
        if (!shown)
            return int(QDialog::Rejected);
        // The page count and the placements of the first and last page are read while the preview
        // is open, before its close button is clicked.
        pageCount = shown->reportPrinter().pageCount();
        page1 = shown->reportPrinter().placementsOnPage(1);
        page2 = shown->reportPrinter().placementsOnPage(pageCount);
        shown->btnClose->click();
        return int(QDialog::Rejected);
    };
    TfmGroups& w = open();
    w.mnUtskrift->trigger();
    // Printing opens exactly one modal, the preview.
    ASSERT_EQ(modalsShown, QStringList{"frmNetScapePreview"});
    ASSERT_EQ(pageCount, 2);
    // text gives the first placement with that name, or an empty string. texts gives every match
    // in page order.
    auto text = [](const QList<report::Placement>& page, const char* element) {
        for (const report::Placement& p : page)
            if (p.name == QLatin1String(element))
                return p.text;
        return QString();
    };
    auto texts = [](const QList<report::Placement>& page, const char* element) {
        QStringList out;
        for (const report::Placement& p : page)
            if (p.name == QLatin1String(element))
                out << p.text;
        return out;
    };
    // The header items repeat on both pages.
    for (const auto* page : {&page1, &page2}) {
        EXPECT_EQ(text(*page, "qrlbGroups"), QStringLiteral("Groups"));
        EXPECT_EQ(text(*page, "qrlbUsed"), QStringLiteral("(used in accounting)"));
        EXPECT_EQ(text(*page, "qrlbCompany"), QStringLiteral("Acme Ltd"));
        EXPECT_EQ(text(*page, "qrlbOf"), QStringLiteral("of"));
        EXPECT_EQ(text(*page, "psqrlbPageAmount"), QStringLiteral("2"));
        EXPECT_EQ(texts(*page, "qrlbNo"), QStringList{"No"});
    }
    EXPECT_EQ(text(page1, "qrsdPage"), QStringLiteral("Page 1"));
    EXPECT_EQ(text(page2, "qrsdPage"), QStringLiteral("Page 2"));
    const QStringList first = texts(page1, "qrdbNo");
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.front(), QStringLiteral("1001"));
    EXPECT_EQ(texts(page1, "qrdbName").front(), QStringLiteral("Group 1"));
    EXPECT_EQ(texts(page2, "qrdbNo").back(), QStringLiteral("1060"));
    // The number counts of the two pages add up to 60.
    EXPECT_EQ(first.size() + texts(page2, "qrdbNo").size(), 60);
    close();
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(GroupsTest, TheListIsOnLetterInTheUnitedStatesAndOnA4Elsewhere)
{
    addGroups({{1010, "Cash", "Current assets"}});
    auto s = session();
    data::Table groups(*s, QStringLiteral("Groups"));
    groups.open();
    // US paper is letter, 215.9 × 279.4 mm. Every other code, the UK included, gets A4, 210 × 297
    // mm.
    const std::pair<const char*, QSizeF> cases[] = {
        {"US", QSizeF(215.9, 279.4)}, {"Other", QSizeF(210, 297)}, {"UK", QSizeF(210, 297)}};
    for (const auto& [country, size] : cases) {
        // The global startup values are set before each list is built. The top margin follows
        // topMargin, while left, right and bottom stay 20, 10 and 15.
        core::startupValues().countryCode = QLatin1String(country);
        core::startupValues().topMargin = 12;
        TfmqrGrouplist list(groups);
        EXPECT_EQ(list.countPages(), 1);
        ASSERT_TRUE(list.report().prepare());
        const QSizeF page = list.report().printer().pageSizeMm(1);
        EXPECT_NEAR(page.width(), size.width(), 0.01) << country;
        EXPECT_NEAR(page.height(), size.height(), 0.01) << country;
        const report::Margins m = list.report().page.margins;
        EXPECT_EQ(std::vector<double>({m.left, m.top, m.right, m.bottom}), std::vector<double>({20, 12, 10, 15}))
            << country;
        // The group's type prints on page 1.
        const auto row = list.report().printer().placement(1, QStringLiteral("qrdbType"));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->text, QStringLiteral("Current assets"));
    }
}

}  // namespace
