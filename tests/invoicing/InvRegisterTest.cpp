/*
 * Tests the invoice register window and its listing report. The fixture starts a window test and
 * installs a modal handler: for preview dialogs it counts them, runs onPreview on their printer,
 * then closes them, and any other dialog goes to onWindow. addHeads writes heads and rows through
 * a fresh session. stored and storedArchived read them back, and shown reads a grid column as
 * displayed. The tests cover the filter buttons, colours, archiving, deleting, sorting, printing,
 * CSV export and e-invoices. InvListTest fills the Printhead and Printrow work tables itself and
 * checks where the report places each field.
 */
#include "invoicing/InvRegister.h"
#include "app/Start.h"
#include "core/Date.h"
#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/qrInvList.h"
#include "platform/FileDialogs.h"
#include "platform/Help.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Progress.h"
#include "platform/Screen.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"
#include "widgets/DbGrid.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using core::Date;

// Each row's price times qty is its sum and adds to the head's total. For example, {2, 5} and {1,
// 7.5} give 10.00 + 7.50 = 17.50.
struct Row {
    QString code;
    QString description;
    double qty;
    double price;
};

// By default a head is printed, has no Archived date (the field stays null), has no rows and is an
// "Invoice".
struct Head {
    QString customer;
    Date date;
    bool printed = true;
    std::optional<Date> archived = std::nullopt;
    QList<Row> rows = {};
    QString document = QStringLiteral("Invoice");
};

class InvRegisterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.company.name = QStringLiteral("Acme Ltd");
        // Previews are told apart by type. onPreview runs while the preview is still open, then
        // btnClose ends it. Any other dialog fails the test unless onWindow answers it.
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog);
            if (!preview)
                return testsupport::answerOrFail(onWindow, dialog);
            ++previews;
            if (onPreview)
                onPreview(preview->reportPrinter());
            preview->btnClose->click();
            return preview->result();
        });
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
    }
    void TearDown() override
    {
        // Teardown runs in reverse order of SetUp: the preview interface, then the modal handler,
        // then the window test.
        m_preview.reset();
        m_modal.reset();
        testsupport::endWindowTest();
    }

    // Each call opens a new "sCheck" session with the IHead and IRow passwords, so checks read the
    // tables apart from the window's own.
    std::unique_ptr<data::Session> session() const
    {
        auto s = std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
        s->addTablePassword(QStringLiteral("IHead"));
        s->addTablePassword(QStringLiteral("IRow"));
        return s;
    }
    // Saves heads with their rows as the invoice editor does; the invoice number is the
    // customer's name with "No " before it.
    void addHeads(const QList<Head>& heads) const
    {
        auto s = session();
        data::Table h(*s, QStringLiteral("IHead"));
        data::Table r(*s, QStringLiteral("IRow"));
        h.open();
        r.open();
        for (const Head& head : heads) {
            h.append();
            h.fieldByName("Document").setString(head.document);
            h.fieldByName("Invoice no").setString("No " + head.customer);
            h.fieldByName("Invoice date").setDate(head.date);
            h.fieldByName("Customer no").setString("C-" + head.customer);
            h.fieldByName("Customer").setString(head.customer);
            h.fieldByName("Printed").setBool(head.printed);
            if (head.archived)
                h.fieldByName("Archived").setDate(*head.archived);
            // Total is the sum of each row's rounded product. A head with no rows is stored as
            // 0.00, which the grid then shows.
            core::Money total;
            for (const Row& row : head.rows)
                total += core::Money::fromDouble(row.price * row.qty);
            h.fieldByName("Total").setMoney(total);
            // post comes before reading ID so the rows below link to this head. Post results are
            // not checked here.
            h.post();
            const qint64 id = h.fieldByName("ID").asInt();
            for (const Row& row : head.rows) {
                r.append();
                r.fieldByName("ID").setInt(id);
                r.fieldByName("Code").setString(row.code);
                r.fieldByName("Description").setString(row.description);
                r.fieldByName("Qty").setDouble(row.qty);
                r.fieldByName("Price").setMoney(core::Money::fromDouble(row.price));
                r.fieldByName("Sum").setMoney(core::Money::fromDouble(row.price * row.qty));
                r.post();
            }
        }
    }
    // One field of every stored row of a table, in stored order.
    QStringList stored(const QString& table, const QString& field) const
    {
        auto s = session();
        data::Table t(*s, table);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName(field).asString();
        return out;
    }
    std::optional<Date> storedArchived(const QString& customer) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IHead"));
        t.open();
        // Customer names are unique within each test. If locate fails, the EXPECT records it, and
        // the Archived check then reads whatever record is current.
        EXPECT_TRUE(t.locate({"Customer"}, {data::Value(customer)}));
        if (t.fieldByName("Archived").isNull())
            return std::nullopt;
        return t.fieldByName("Archived").asDate();
    }

    TfmInvRegister& open()
    {
        // A new register replaces any earlier one. It stays owned by the fixture, so the returned
        // reference lasts until the next open or the end of the test.
        m_register = std::make_unique<TfmInvRegister>();
        EXPECT_TRUE(testsupport::showActive(*m_register));
        return *m_register;
    }
    // A column of a grid as shown, top to bottom.
    static QStringList shown(const widgets::DbGrid* grid, const QString& title)
    {
        const QAbstractItemModel* m = grid->model();
        int column = -1;
        // The loop does not stop at a match, so the last column with that title wins. If no column
        // matches, column stays -1 and the EXPECT fails.
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == title)
                column = c;
        EXPECT_GE(column, 0) << title.toStdString();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, column).data().toString();
        return out;
    }
    static QStringList customers(const TfmInvRegister& r) { return shown(r.gdInvHead, QStringLiteral("Customer")); }
    static QColor colourOfRow(const TfmInvRegister& r, int row, int column)
    {
        return r.gdInvHead->model()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
    }
    static void click(widgets::DbGrid* grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // This clicks the centre of the row's second column. Ctrl as modifier adds or removes that
        // row from the selection, and no modifier selects only it.
        const QRect cell = grid->visualRect(grid->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
    // Runs with the preview's printer while the preview is open, which is the only time the work
    // tables hold the listing.
    std::function<void(report::ReportPrinter&)> onPreview;
    std::function<int(QDialog&)> onWindow;  // modal windows other than the preview
    // Counts previews shown, so a test can check that a click printed nothing.
    int previews = 0;

private:
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
    std::unique_ptr<TfmInvRegister> m_register;
};

// Where a band printed, each time it printed.
QList<report::Placement> bandsNamed(const report::ReportPrinter& pages, const QString& band)
{
    QList<report::Placement> out;
    for (const report::Placement& p : pages.placements())
        if (p.isBand && p.band == band)
            out << p;
    return out;
}

// Dates of 2024, made when a test runs (not before the date code is ready).
Date Jan() { return Date::fromYmd(2024, 1, 10); }
Date Feb() { return Date::fromYmd(2024, 2, 10); }
Date Mar() { return Date::fromYmd(2024, 3, 10); }
Date Apr() { return Date::fromYmd(2024, 4, 10); }
Date May() { return Date::fromYmd(2024, 5, 10); }

}  // namespace

// Only heads with no archive date, or a zero one, are shown, in date order: Alpha (Feb), Delta
// (Mar), Day zero (Apr). The row grid follows the first head, Alpha.
TEST_F(InvRegisterTest, OpensOnTheCurrentInvoicesInDateOrderWithTheRowsOfTheFirst)
{
    addHeads({{"Delta", Mar(), true, std::nullopt, {{"D1", "Delta row", 1, 10}}},
              {"Alpha", Feb(), true, std::nullopt, {{"A1", "Alpha one", 2, 5}, {"A2", "Alpha two", 1, 7.5}}},
              {"Archived", Jan(), true, Date::fromYmd(2024, 6, 1)},
              {"Day zero", Apr(), true, Date::fromDayNumber(0)}});  // older data: zero means current
    platform::RecordingHelpService help;
    platform::ScopedHelpService helpScope(help);
    TfmInvRegister& r = open();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Invoices"));
    EXPECT_EQ(r.helpContext(), 10);
    EXPECT_TRUE(r.rbNotInArchive->isChecked());
    EXPECT_EQ(r.rgFakturor->title(), QStringLiteral("Show invoices"));
    EXPECT_EQ(customers(r), (QStringList{"Alpha", "Delta", "Day zero"}));
    EXPECT_EQ(shown(r.gdInvHead, "Invoice date"), (QStringList{"2024-02-10", "2024-03-10", "2024-04-10"}));
    EXPECT_EQ(shown(r.gdInvHead, "Total"), (QStringList{"17.50", "10.00", "0.00"}));
    EXPECT_EQ(shown(r.gdInvRow, "Description"), (QStringList{"Alpha one", "Alpha two"}));
    EXPECT_EQ(shown(r.gdInvRow, "Sum"), (QStringList{"10.00", "7.50"}));

    // Heads above, half the usable height; rows below, a third less the button panel.
    EXPECT_EQ(r.gdInvHead->height(), 480);
    // Usable height 960: the heads take half (480) and the rows a third (320), less the button
    // panel between them.
    EXPECT_EQ(r.gdInvRow->height(), 320 - r.pnlButtons->height());
    EXPECT_LT(r.gdInvHead->geometry().bottom(), r.pnlButtons->mapTo(&r, QPoint(0, 0)).y());
    EXPECT_LT(r.pnlButtons->mapTo(&r, QPoint(0, r.pnlButtons->height())).y(), r.gdInvRow->mapTo(&r, QPoint(0, 0)).y());
    EXPECT_EQ(r.gdInvHead->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(r.gdInvHead->selectionBehavior(), QAbstractItemView::SelectRows);

    // Moving to another head shows its rows.
    click(r.gdInvHead, 1);
    // Grid row 1 is Delta, whose only row is D1.
    EXPECT_EQ(shown(r.gdInvRow, "Code"), QStringList{"D1"});

    // Help opens the "IDH_Invoices" topic, matching helpContext 10 checked above.
    r.findChild<QAction*>("mnHelp")->trigger();
    EXPECT_EQ(help.topics, QStringList{"IDH_Invoices"});
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Each button shows a different set. Unprinted ignores the archive date, so "Archived unprinted"
// appears both there and under the archive. None of these heads has rows, so the row grid stays
// empty.
TEST_F(InvRegisterTest, ShowInvoicesChoosesTheHeads)
{
    addHeads({{"Printed", Jan(), true},
              {"Unprinted", Feb(), false},
              {"Archived", Mar(), true, Date::fromYmd(2024, 6, 1)},
              {"Archived unprinted", Apr(), false, Date::fromYmd(2024, 6, 2)}});
    TfmInvRegister& r = open();
    const struct {
        QRadioButton* item;
        QStringList expected;
    } cases[] = {
        {r.rbAll, {"Printed", "Unprinted", "Archived", "Archived unprinted"}},
        {r.rbOnlyInArchive, {"Archived", "Archived unprinted"}},
        {r.rbUnprinted, {"Unprinted", "Archived unprinted"}},
        {r.rbNotInArchive, {"Printed", "Unprinted"}},
    };
    for (const auto& c : cases) {
        c.item->click();
        EXPECT_EQ(customers(r), c.expected) << c.item->text().toStdString();
        EXPECT_EQ(shown(r.gdInvRow, "Code").size(), 0);
    }
}

// Unprinted heads are blue even when archived. Archived printed heads are gray, and a zero archive
// date counts as not archived, so it stays black.
TEST_F(InvRegisterTest, HeadsAreColouredByState)
{
    addHeads({{"Unprinted", Jan(), false},
              {"Printed", Feb(), true},
              {"Archived", Mar(), true, Date::fromYmd(2024, 6, 1)},
              {"Zero archive date", Apr(), true, Date::fromDayNumber(0)},
              {"Archived unprinted", May(), false, Date::fromYmd(2024, 6, 1)}});
    TfmInvRegister& r = open();
    r.rbAll->click();
    const QList<QColor> expected = {Qt::blue, Qt::black, Qt::gray, Qt::black, Qt::blue};
    ASSERT_EQ(customers(r).size(), expected.size());
    // The whole row takes the colour, checked on each of the first five columns.
    for (int row = 0; row < expected.size(); ++row)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(colourOfRow(r, row, column), expected[row]) << customers(r)[row].toStdString() << " " << column;
}

TEST_F(InvRegisterTest, ArchivingMovesTheInvoiceOutOfTheViewAndBack)
{
    addHeads({{"First", Jan(), true, std::nullopt, {{"F", "First row", 1, 1}}},
              {"Second", Feb(), true, std::nullopt, {{"S", "Second row", 1, 2}}}});
    TfmInvRegister& r = open();
    // Archiving stamps today's date on the current head. The view drops it, and Second becomes
    // current with its row S.
    r.btnArkivera->click();  // "First" is current
    EXPECT_EQ(storedArchived("First"), Date::today());
    EXPECT_EQ(customers(r), QStringList{"Second"});
    EXPECT_EQ(shown(r.gdInvRow, "Code"), QStringList{"S"});

    r.rbOnlyInArchive->click();
    EXPECT_EQ(customers(r), QStringList{"First"});
    EXPECT_EQ(colourOfRow(r, 0, 0), QColor(Qt::gray));

    // In the archive view the same button clears the date, and the head leaves that view.
    r.btnArkivera->click();  // and out again
    EXPECT_EQ(storedArchived("First"), std::nullopt);
    EXPECT_TRUE(customers(r).isEmpty());
    r.btnArkivera->click();  // nothing in view: nothing happens
    r.rbNotInArchive->click();
    EXPECT_EQ(customers(r), (QStringList{"First", "Second"}));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// The question comes first. A No keeps all three heads, and a Yes removes the current head, First,
// together with its rows F1 and F2.
TEST_F(InvRegisterTest, DeletingAnInvoiceDeletesItsRowsAfterAYes)
{
    addHeads({{"First", Jan(), true, std::nullopt, {{"F1", "a", 1, 1}, {"F2", "b", 1, 1}}},
              {"Second", Feb(), true, Date::fromYmd(2024, 6, 1), {{"S1", "c", 1, 1}}},
              {"Third", Mar(), false, std::nullopt, {{"T1", "d", 1, 1}, {"T2", "e", 1, 1}}}});
    TfmInvRegister& r = open();
    messages.answers = {false};
    r.btnRadera->click();
    EXPECT_EQ(messages.texts(), QStringList{"Delete the invoice?"});
    EXPECT_EQ(stored("IHead", "Customer").size(), 3);

    messages.answers = {true};
    r.btnRadera->click();
    EXPECT_EQ(stored("IHead", "Customer"), (QStringList{"Second", "Third"}));
    EXPECT_EQ(stored("IRow", "Code"), (QStringList{"S1", "T1", "T2"}));
    // The next head in view is current, with its rows.
    EXPECT_EQ(customers(r), QStringList{"Third"});
    EXPECT_EQ(shown(r.gdInvRow, "Code"), (QStringList{"T1", "T2"}));

    // Archived and unprinted invoices go like any other; an empty view asks nothing.
    r.rbOnlyInArchive->click();
    r.btnRadera->click();
    r.rbAll->click();
    r.btnRadera->click();
    messages.clear();
    r.btnRadera->click();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(stored("IHead", "Customer").isEmpty());
    EXPECT_TRUE(stored("IRow", "Code").isEmpty());
}

// The Customer title sorts ignoring case. Total, Document and Invoice date fall back to date
// order: alpha (Jan), Charlie (Feb), Bravo (Mar).
TEST_F(InvRegisterTest, ColumnTitlesSortTheHeads)
{
    addHeads({{"Bravo", Mar()}, {"alpha", Jan()}, {"Charlie", Feb()}});  // numbers "No Bravo", ...
    TfmInvRegister& r = open();
    const struct {
        const char* title;
        QStringList expected;
    } cases[] = {
        {"Customer", {"alpha", "Bravo", "Charlie"}},  // the customer order ignores case
        {"Total", {"alpha", "Charlie", "Bravo"}},     // any other title: by date
        {"Invoice no", {"Bravo", "Charlie", "alpha"}},   {"Document", {"alpha", "Charlie", "Bravo"}},
        {"Invoice date", {"alpha", "Charlie", "Bravo"}},
    };
    for (const auto& c : cases) {
        r.gdInvHeadTitleClick(QLatin1String(c.title));
        EXPECT_EQ(customers(r), c.expected) << c.title;
    }
    // Through the header itself.
    r.gdInvHead->horizontalHeader()->sectionClicked(4);
    EXPECT_EQ(r.heads().indexName(), QStringLiteral("Customer"));
}

TEST_F(InvRegisterTest, ListingOfThreeChosenInvoicesPrintsEachHeadWithItsRowsAndEmptiesTheWorkTables)
{
    addHeads({{"Alpha", Jan(), true, std::nullopt, {{"A1", "Alpha one", 1, 10}, {"A2", "Alpha two", 2, 3}}},
              {"Bravo", Feb(), true, std::nullopt, {{"B1", "Bravo one", 1, 5}}},
              {"Charlie", Mar(), false, std::nullopt, {}},
              {"Delta", Apr(), true, std::nullopt, {{"D1", "Delta one", 4, 1.25}}}});
    TfmInvRegister& r = open();
    // Chosen out of order; listed in the grid's order.
    click(r.gdInvHead, 3);
    click(r.gdInvHead, 0, Qt::ControlModifier);
    click(r.gdInvHead, 2, Qt::ControlModifier);

    QStringList printed;
    QStringList workHeads;
    onPreview = [&](report::ReportPrinter& pages) {
        // The work tables are read while the preview is open, because the checks below find them
        // empty once it closes.
        workHeads = stored("Printhead", "Customer");
        for (const report::Placement& p : pages.placements())
            if (p.name == QLatin1String("qrdbCustomer") || p.name == QLatin1String("qrdbDescription"))
                printed << p.text;
    };
    r.btnSkrivUtFaktura->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(workHeads, (QStringList{"Alpha", "Charlie", "Delta"}));
    EXPECT_EQ(printed, (QStringList{"Alpha", "Alpha one", "Alpha two", "Charlie", "Delta", "Delta one"}));
    EXPECT_TRUE(stored("Printhead", "ID").isEmpty());
    EXPECT_TRUE(stored("Printrow", "ID").isEmpty());
    // The listing marks nothing printed; of the selection only the current row is left.
    EXPECT_EQ(stored("IHead", "Printed"), (QStringList{"True", "True", "False", "True"}));
    const QModelIndexList selected = r.gdInvHead->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].row(), r.gdInvHead->tableModel()->rowOfCurrent());

    // Nothing chosen: nothing printed.
    click(r.gdInvHead, selected[0].row(), Qt::ControlModifier);
    ASSERT_TRUE(r.gdInvHead->selectionModel()->selectedRows().isEmpty());
    r.btnSkrivUtFaktura->click();
    EXPECT_EQ(previews, 1);
    // The archive view is empty, so there is no current head to list either.
    r.rbOnlyInArchive->click();
    r.btnSkrivUtFaktura->click();
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(InvRegisterTest, ListingLeftFromAnEarlierRunIsNotPrintedAgain)
{
    // The inner block closes this session before the register opens.
    addHeads({{"Alpha", Jan(), true, std::nullopt, {{"A1", "Alpha one", 1, 10}}}});
    {
        // What a listing interrupted by a crash would leave: a head and rows, one row orphaned.
        data::Session s(QStringLiteral("sWork"), folder.dataFolder());
        data::Table h(s, QStringLiteral("Printhead"));
        data::Table rows(s, QStringLiteral("Printrow"));
        h.open();
        rows.open();
        h.append();
        h.fieldByName("ID").setInt(1);
        h.fieldByName("Customer").setString("Stale");
        h.post();
        // Row ID 99 matches no head, so a listing that only followed heads would not reach it. The
        // checks show it is cleared too.
        for (int id : {1, 99}) {
            rows.append();
            rows.fieldByName("ID").setInt(id);
            rows.fieldByName("Description").setString("Stale row");
            rows.post();
        }
    }
    TfmInvRegister& r = open();
    QStringList printed;
    onPreview = [&](report::ReportPrinter& pages) {
        for (const report::Placement& p : pages.placements())
            if (!p.isBand && p.band != QLatin1String("TitleBand1"))
                printed << p.text;
    };
    r.btnSkrivUtFaktura->click();  // the current head is the one selected
    EXPECT_FALSE(printed.contains("Stale"));
    EXPECT_FALSE(printed.contains("Stale row"));
    EXPECT_TRUE(printed.contains("Alpha one"));
    EXPECT_TRUE(stored("Printrow", "ID").isEmpty());
}

TEST_F(InvRegisterTest, InvoicesInTheMenuOpensTheRegister)
{
    addHeads({{"Alpha", Jan()}});
    const QString savedFolder = QDir::currentPath();
    // TfmStart is built with the program folder as the current directory, and the old one is
    // restored afterwards.
    QDir::setCurrent(folder.path());
    {
        TfmStart start;
        ASSERT_TRUE(start.mnInvoices->isEnabled());
        QStringList heads;
        // The register opens modally from the menu. onWindow reads its customers and then rejects
        // it.
        onWindow = [&](QDialog& dialog) {
            if (auto* invoices = dynamic_cast<TfmInvRegister*>(&dialog))
                heads = customers(*invoices);
            dialog.close();
            return int(QDialog::Rejected);
        };
        start.mnInvoices->trigger();
        EXPECT_EQ(heads, QStringList{"Alpha"});
    }
    QDir::setCurrent(savedFolder);
    report::registerPreviewInterface(nullptr);  // the start installs the program's own preview
    EXPECT_TRUE(messages.shown.isEmpty());
}

// --- The listing report

// "Export chosen invoices to CSV…": the chosen heads with their rows, in the grid's order,
// under a progress that can cancel, which leaves no file.
TEST_F(InvRegisterTest, CsvExportWritesTheChosenInvoicesWithTheirRows)
{
    addHeads({{"Alpha", Jan(), true, std::nullopt, {{"A1", "Alpha one", 1, 10}, {"A2", "Alpha, \"two\"", 2, 3}}},
              {"Bravo", Feb(), true, std::nullopt, {{"B1", "Bravo one", 1, 5}}},
              {"Charlie", Mar(), false, std::nullopt, {}}});
    TfmInvRegister& r = open();
    QAction* command = r.findChild<QAction*>(QStringLiteral("mnCsvExport"));
    ASSERT_TRUE(command);
    const QString file = folder.path() + "/chosen.csv";
    platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(file); });
    platform::RecordingProgressService progress;
    platform::ScopedProgressService progressScope(progress);

    click(r.gdInvHead, 2);
    click(r.gdInvHead, 0, Qt::ControlModifier);
    // Cancelling at the first step aborts the export: no file, one message mentioning "cancelled",
    // and a total of 2, one per chosen head.
    progress.cancelAt = 1;
    command->trigger();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(progress.captions, QStringList{"Exporting invoices…"});
    EXPECT_EQ(progress.lastTotal, 2);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.contains("cancelled")) << messages.texts()[0].toStdString();

    messages.clear();
    progress.cancelAt = -1;
    command->trigger();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Lines end in CRLF. Alpha gives two lines, one per row, and row-less Charlie gives one line
    // with empty row fields, so with the header there are 4.
    const QStringList lines = QString::fromUtf8(written.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("ID,Document,Invoice no,Invoice date,"));
    EXPECT_TRUE(lines[1].contains(",No Alpha,2024-01-10,") && lines[1].endsWith(",A1,Alpha one,1,,10.00,,10.00"))
        << lines[1].toStdString();
    // A description with a comma and quotes is quoted, and each inner quote is doubled.
    EXPECT_TRUE(lines[2].endsWith(",A2,\"Alpha, \"\"two\"\"\",2,,3.00,,6.00")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains(",No Charlie,2024-03-10,") && lines[3].endsWith(",,,,,,,,"))
        << lines[3].toStdString();
    ASSERT_EQ(messages.shown.size(), 1);
    // The success message names the written file in native separators.
    EXPECT_TRUE(messages.shown[0].text.contains(QDir::toNativeSeparators(file)));

    messages.clear();
    // Ctrl-clicks on both chosen rows clear the selection, and the command then asks for a choice
    // instead of exporting.
    click(r.gdInvHead, 0, Qt::ControlModifier);
    click(r.gdInvHead, 2, Qt::ControlModifier);
    ASSERT_TRUE(r.gdInvHead->selectionModel()->selectedRows().isEmpty());
    command->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Choose the invoices to export in the list first."});
}

// "E-invoices…" reads the chosen invoices' numbers without moving the cursor: both stay
// chosen, for a second try, and the message speaks of both.
TEST_F(InvRegisterTest, EInvoicesOfTheChosenHeadsKeepTheChoice)
{
    addHeads({{"Alpha", Jan()}, {"Bravo", Feb()}, {"Charlie", Mar()}});
    TfmInvRegister& r = open();
    const QString target = folder.path() + "/einvoices";
    QDir().mkpath(target);
    platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(target); });

    click(r.gdInvHead, 2);
    click(r.gdInvHead, 0, Qt::ControlModifier);
    // The bookmark of the current head must be the same after the command, showing it read the
    // numbers without moving the cursor.
    const data::Bookmark current = r.heads().bookmark();
    r.btnEInvoices->click();
    EXPECT_EQ(r.gdInvHead->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(r.heads().bookmark() == current);
    ASSERT_EQ(messages.shown.size(), 1);
    messages.clear();
    // The selection survived the first run, so a second run works on the same two heads and again
    // gives one message.
    r.btnEInvoices->click();  // the same two again
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(r.gdInvHead->selectionModel()->selectedRows().size(), 2);
}

namespace {

class InvListTest : public InvRegisterTest {
protected:
    // Fills the work tables as the register does before it creates the report.
    void fillWorkTables(const QList<std::pair<QStringList, QList<QStringList>>>& heads)
    {
        data::Session s(QStringLiteral("sWork"), folder.dataFolder());
        data::Table h(s, QStringLiteral("Printhead"));
        data::Table rows(s, QStringLiteral("Printrow"));
        h.open();
        rows.open();
        int id = 0;
        for (const auto& [head, headRows] : heads) {
            ++id;
            h.append();
            h.fieldByName("ID").setInt(id);
            const char* headFields[] = {"Document", "Invoice no", "Invoice date", "Customer", "Total"};
            for (int i = 0; i < head.size(); ++i)
                h.fieldByName(QLatin1String(headFields[i])).setString(head[i]);
            h.post();
            for (const QStringList& row : headRows) {
                rows.append();
                rows.fieldByName("ID").setInt(id);
                const char* rowFields[] = {"Item", "Code", "Description", "Qty", "Unit", "Price", "Sum"};
                for (int i = 0; i < row.size(); ++i)
                    rows.fieldByName(QLatin1String(rowFields[i])).setString(row[i]);
                rows.post();
            }
        }
    }
};

}  // namespace

TEST_F(InvListTest, HeadsAndRowsStandAtTheirPositions)
{
    // The first head has a short row and a row with a long code and description. The credit head
    // has no rows, so there are two row bands in all, both under the first head.
    fillWorkTables({{{"Invoice", "1001", "2024-03-05", "Bravo & Co", "1250"},
                     {{"1", "SHORT", "Screws", "2", "pcs", "10", "20"},
                      {"2", "ABCDEFGHIJKLMNO", "A description long enough to need a second line inside its box", "1",
                       "h", "55.5", "55.5"}}},
                    {{"Credit invoice", "1002", "2024-03-06", "Charlie", "-40"}, {}}});
    TfmqrInvList list;
    report::Report& r = list.report();
    EXPECT_EQ(r.page.margins.left, 15);
    EXPECT_EQ(r.page.margins.right, 15);
    EXPECT_EQ(r.page.margins.top, 10);  // from the settings
    EXPECT_EQ(r.page.margins.bottom, 15);
    ASSERT_TRUE(r.prepare());
    const report::ReportPrinter& pages = r.printer();
    ASSERT_EQ(pages.pageCount(), 1);

    const QList<report::Placement> heads = bandsNamed(pages, "DetailBand1");
    const QList<report::Placement> rows = bandsNamed(pages, "SubDetailBand1");
    ASSERT_EQ(heads.size(), 2);
    ASSERT_EQ(rows.size(), 2);
    const report::Placement head = heads[0];
    EXPECT_NEAR(head.rectMm.left(), 15, 0.01);
    EXPECT_NEAR(head.rectMm.height(), 7.4, 0.01);
    // Each head is followed by its own rows, then the next head.
    EXPECT_NEAR(rows[0].rectMm.top(), head.rectMm.bottom(), 0.01);
    EXPECT_NEAR(rows[0].rectMm.height(), 6.6, 0.01);
    // The second head starts where the second row band ends, so bands follow in head, rows, head
    // order.
    EXPECT_NEAR(heads[1].rectMm.top(), rows[1].rectMm.bottom(), 0.01);

    const struct {
        const char* name;
        const char* text;
        double left;
    } headFields[] = {{"qrdbDocument", "Invoice", 1.3},
                      {"qrdbInvoiceNo", "1001", 25.4},
                      {"qrdbInvoiceDate", "2024-03-05", 47.9},
                      {"qrdbCustomer", "Bravo & Co", 69.1}};
    for (const auto& f : headFields) {
        const auto p = pages.placement(1, QLatin1String(f.name));
        ASSERT_TRUE(p) << f.name;
        EXPECT_EQ(p->text, QLatin1String(f.text));
        // Field offsets are measured from the head band's left edge, and each field shares the
        // band's top.
        EXPECT_NEAR(p->rectMm.left() - head.rectMm.left(), f.left, 0.01) << f.name;
        EXPECT_NEAR(p->rectMm.top(), head.rectMm.top(), 0.01) << f.name;
    }
    const auto total = pages.placement(1, "qrdbTotal");
    // The stored "1250" prints with a thousands separator and two decimals, right-aligned to the
    // band's edge.
    EXPECT_EQ(total->text, QStringLiteral("1,250.00"));
    EXPECT_NEAR(total->rectMm.right(), head.rectMm.right(), 0.05);

    const QList<report::Placement> codes = pages.placementsNamed("qrdbCode");
    const struct {
        const char* name;
        double left;
    } rowFields[] = {{"qrdbItem", 7.9},   {"qrdbCode", 15.9},   {"qrdbDescription", 37.0}, {"qrdbQty", 101.9},
                     {"qrdbUnit", 112.4}, {"qrdbPrice", 121.7}, {"qrdbSum", 158.8}};
    for (const auto& f : rowFields) {
        const report::Placement p = pages.placementsNamed(QLatin1String(f.name)).at(0);
        EXPECT_NEAR(p.rectMm.left() - rows[0].rectMm.left(), f.left, 0.01) << f.name;
        EXPECT_NEAR(p.rectMm.top(), rows[0].rectMm.top(), 0.01) << f.name;
    }
    EXPECT_EQ(codes[0].text, QStringLiteral("SHORT"));
    // A long code breaks after its tenth character and, like the description, grows its
    // box and band downward.
    EXPECT_EQ(codes[1].text, QStringLiteral("ABCDEFGHIJ KLMNO"));
    // "ABCDEFGHIJKLMNO" breaks into two lines, so its box is more than 1.5 times as high while
    // staying within 19.8 mm wide.
    EXPECT_GT(codes[1].rectMm.height(), codes[0].rectMm.height() * 1.5);
    EXPECT_LE(codes[1].rectMm.width(), 19.8 + 0.01);
    const report::Placement description = pages.placementsNamed("qrdbDescription").at(1);
    EXPECT_LE(description.rectMm.width(), 63.5 + 0.01);
    EXPECT_GT(rows[1].rectMm.height(), 6.6);
    EXPECT_EQ(pages.placementsNamed("qrdbSum").at(1).text, QStringLiteral("55.50"));
}

TEST_F(InvListTest, TitleBandCarriesLogoHeadingCompanyAndDate)
{
    // The first pass has no logo file and the second writes Logo.bmp into the data folder. The
    // "Logga" placement must appear only in the second.
    for (bool withLogo : {false, true}) {
        if (withLogo) {
            QImage logo(40, 20, QImage::Format_RGB32);
            logo.fill(Qt::red);
            ASSERT_TRUE(logo.save(folder.dataFolder() + "/Logo.bmp", "BMP"));
        }
        // Empty work tables: the report still prepares, with a title band and no head bands.
        fillWorkTables({});
        TfmqrInvList list;
        // With a fixed print date, the date field's text is known: 2024-05-17 in the test's date
        // format.
        list.report().printDate = QDate(2024, 5, 17);
        ASSERT_TRUE(list.report().prepare());
        const report::ReportPrinter& pages = list.report().printer();
        const report::Placement band = bandsNamed(pages, "TitleBand1").at(0);
        EXPECT_NEAR(band.rectMm.height(), 31.8, 0.01);
        const auto heading = pages.placement(1, "qrlbHeading");
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->text, QStringLiteral("From Invoice database"));
        EXPECT_NEAR(heading->rectMm.center().x(), band.rectMm.center().x(), 0.05);
        const auto company = pages.placement(1, "qrlbCompany");
        EXPECT_EQ(company->text, QStringLiteral("Acme Ltd"));
        EXPECT_NEAR(company->rectMm.top() - band.rectMm.top(), 6.3, 0.01);
        EXPECT_NEAR(company->rectMm.right(), band.rectMm.right(), 0.05);
        const auto date = pages.placement(1, "qrsdDate");
        EXPECT_EQ(date->text, QStringLiteral("2024-05-17"));
        EXPECT_NEAR(date->rectMm.top() - band.rectMm.top(), 18.5, 0.01);
        EXPECT_NEAR(date->rectMm.right(), band.rectMm.right(), 0.05);
        const auto logo = pages.placement(1, "Logga");
        ASSERT_EQ(logo.has_value(), withLogo);
        if (logo) {
            // The 40×20 image is placed in a box 50.0 × 24.9 mm at offset 2.6, 4.0 from the band's
            // corner, whatever the image's own size.
            EXPECT_NEAR(logo->rectMm.left() - band.rectMm.left(), 2.6, 0.01);
            EXPECT_NEAR(logo->rectMm.top() - band.rectMm.top(), 4.0, 0.01);
            EXPECT_NEAR(logo->rectMm.width(), 50.0, 0.01);
            EXPECT_NEAR(logo->rectMm.height(), 24.9, 0.01);
        }
        // An empty listing still has its title and no lines.
        EXPECT_TRUE(bandsNamed(pages, "DetailBand1").isEmpty());
    }
}
