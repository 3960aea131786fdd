/*
 * Builds the "Daybook/Ledger" window and prints either report for the period in the two date
 * boxes. The radio group picks the printout. Choosing Ledger shows the group panel, prepares the
 * TempGrupp work table and binds the two grids, whose clicks add or drop chosen groups. The
 * daybook reads Notes through its Date index over the period. The ledger first prepares and fills
 * TempNotes from the chosen groups and the period, then previews it. Engine errors and money
 * overflows in these commands are shown as error messages rather than passed on.
 */
#include "accounting/DayLedger.h"
#include "core/Money.h"

#include "accounting/GroupChoice.h"
#include "accounting/GroupNames.h"
#include "accounting/PeriodPickers.h"
#include "accounting/ReportParts.h"
#include "accounting/WorkTables.h"
#include "accounting/qrDaybook.h"
#include "accounting/qrLedger.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "printing/DataSetSource.h"
#include "report/PageEstimate.h"
#include "widgets/DateBox.h"
#include "widgets/DbGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The pages of a report over rows whose count and group count `sql` selects: one COUNT
// over an index, so a period typed wrong is questioned before its pages are laid out.
int pagesCounted(data::Session& session, const report::Report& r, const QStringList& sql,
                 const accounting::Period* period = nullptr)
{
    data::Query count(session);
    count.setSql(sql);
    // Only the daybook's count filters by date; the ledger's count reads TempNotes, which holds
    // only the period's lines already.
    if (period) {
        count.setParam(QStringLiteral("FromDate"), period->from);
        count.setParam(QStringLiteral("TomDate"), period->to);
    }
    count.open();
    // Field 0 is the row count and field 1 the group count, passed in that order to the page
    // estimate.
    return report::estimatedPages(r, int(count.field(0).asInt()), int(count.field(1).asInt()));
}

}  // namespace

// The widgets are laid out first; FormCreate then opens the tables and checks Daybook, which runs
// rg1Click through the button group.
TfmDayLedger::TfmDayLedger(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmDayLedger"));
    setWindowTitle(QStringLiteral("Daybook/Ledger"));
    setHelpTopic(QStringLiteral("IDH_DayLedger"));
    mnBack = addBackItem(QStringLiteral("mnBack"));
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmDayLedger::mnPrintClick);
    mnHelp = addHelpItem(QStringLiteral("mnHelp"));

    rg1 = new QGroupBox(panel());
    rg1->setObjectName(QStringLiteral("rg1"));
    m_rg1Items = new QButtonGroup(rg1);
    auto* items = new QVBoxLayout(rg1);
    for (const char* caption : {"Daybook", "Ledger"}) {
        auto* item = new QRadioButton(QLatin1String(caption), rg1);
        item->setObjectName(QStringLiteral("rg1%1").arg(QLatin1String(caption)));
        // Ids follow insertion order, so Daybook gets 0 and Ledger 1, matching the Printout enum
        // that rg1ItemIndex and button() use.
        m_rg1Items->addButton(item, m_rg1Items->buttons().size());
        items->addWidget(item);
    }
    // idToggled fires for the button turned off as well as the one turned on; only the checked one
    // runs rg1Click, so a switch runs it once.
    platform::connectCommand(m_rg1Items, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            rg1Click();
    });

    dtpFromDate = accounting::periodPicker(panel(), "dtpFromDate");
    dtpTomDate = accounting::periodPicker(panel(), "dtpTomDate");

    pnlAccounts = new QWidget(panel());
    pnlAccounts->setObjectName(QStringLiteral("pnlAccounts"));
    gdGrupper = accounting::groupListGrid(pnlAccounts, "gdGrupper");
    gd1 = accounting::chosenGroupsGrid(pnlAccounts, "gd1");
    platform::connectCommand(gdGrupper, &QAbstractItemView::clicked, this, &TfmDayLedger::gdGrupperCellClick);
    platform::connectCommand(gd1, &QAbstractItemView::clicked, this, &TfmDayLedger::gd1CellClick);
    btnAll = new QPushButton(QStringLiteral("Select all groups"), pnlAccounts);
    btnAll->setObjectName(QStringLiteral("btnAll"));
    // Not auto-default, so taking the focus does not make it the button that Enter presses.
    btnAll->setAutoDefault(false);
    platform::connectCommand(btnAll, &QPushButton::clicked, this, &TfmDayLedger::btnAllClick);
    Memo1 = new QPlainTextEdit(pnlAccounts);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(
        QStringList{QStringLiteral("Select groups to be included by clicking on them in the right window"),
                    QStringLiteral("or"), QStringLiteral("Select all groups with the button ")}
            .join(QLatin1Char('\n')));

    auto* accounts = new QGridLayout(pnlAccounts);
    accounts->setContentsMargins(0, 0, 0, 0);
    accounts->addWidget(new QLabel(QStringLiteral("Groups included"), pnlAccounts), 0, 0);
    accounts->addWidget(new QLabel(QStringLiteral("Get groupes from group list"), pnlAccounts), 0, 1);
    // Both grids span rows 1 and 2, beside the hint and the button stacked in column 2; column 1,
    // the list of all groups, takes the spare width.
    accounts->addWidget(gd1, 1, 0, 2, 1);
    accounts->addWidget(gdGrupper, 1, 1, 2, 1);
    accounts->addWidget(Memo1, 1, 2);
    accounts->addWidget(btnAll, 2, 2, Qt::AlignTop);
    accounts->setColumnStretch(1, 1);

    auto* layout = new QGridLayout(panel());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(rg1, 0, 0, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("From date:"), panel()), 0, 1);
    layout->addWidget(dtpFromDate, 0, 2);
    layout->addWidget(new QLabel(QStringLiteral("To date:"), panel()), 1, 1);
    layout->addWidget(dtpTomDate, 1, 2);
    // The group panel spans all four columns, and row 2's stretch gives it the spare height.
    layout->addWidget(pnlAccounts, 2, 0, 1, 4);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(2, 1);
    setClientSize(780, 420);

    FormCreate();
}

// Runs before the members are destroyed, so the grids go before the tables and the session they
// read.
TfmDayLedger::~TfmDayLedger()
{
    delete gdGrupper;  // the grids read the tables
    delete gd1;
}

void TfmDayLedger::FormCreate()
{
    // Every table and query of the window runs in this session, the in-memory work tables
    // included.
    m_session = std::make_unique<data::Session>(QStringLiteral("sDayLedger"), core::startupValues().dataFolder);
    m_notes = std::make_unique<data::Table>(*m_session, QStringLiteral("Notes"));
    // The Date index gives printDaybook its range over the period and its rows in date order.
    m_notes->setIndexName(QStringLiteral("Date"));
    m_groups = std::make_unique<data::Table>(*m_session, QStringLiteral("Groups"));
    accounting::showPresentYear(*dtpFromDate, *dtpTomDate);
    m_rg1Items->button(Daybook)->setChecked(true);
    // The group panel starts hidden, as only the ledger uses it.
    pnlAccounts->hide();
}

int TfmDayLedger::rg1ItemIndex() const { return m_rg1Items->checkedId(); }

void TfmDayLedger::setRg1ItemIndex(int index) { m_rg1Items->button(index)->click(); }

void TfmDayLedger::rg1Click()
{
    // Any choice but Ledger, including none (checkedId is -1), hides the group panel.
    if (rg1ItemIndex() != Ledger) {
        pnlAccounts->hide();
        return;
    }
    pnlAccounts->show();
    try {
        // The chosen grid is detached before CreateTempGrupp closes and prepares the work table
        // beneath it.
        gd1->clearDataSet();
        CreateTempGrupp();
        // The Table object is made once and reopened after each preparation of the work table.
        if (!m_tempGrupp)
            m_tempGrupp = std::make_unique<data::Table>(*m_session, QStringLiteral("TempGrupp"), data::MemoryFolder);
        m_tempGrupp->open();
        // Groups is opened on first use and stays open until FormClose.
        if (!m_groups->isOpen())
            m_groups->open();
        accounting::showChosen(*gd1, *m_tempGrupp);
        // The list of all groups is bound once; later switches to Ledger keep that binding.
        if (!gdGrupper->dataSet())
            accounting::showGroups(*gdGrupper, *m_groups);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmDayLedger::CreateTempGrupp()
{
    // A cursor still open on the previous work table is closed before the table is prepared again.
    if (m_tempGrupp)
        m_tempGrupp->close();
    accounting::prepareWorkTable(*m_session, accounting::tempGruppDef());
}

void TfmDayLedger::CreateTempNotes()
{
    if (m_tempNotes)
        m_tempNotes->close();
    accounting::prepareWorkTable(*m_session, accounting::tempNotesDef());
}

// Run as a command: an engine error or an overflowing sum is shown in its box.
void TfmDayLedger::gdGrupperCellClick() { accounting::chooseGroup(*m_groups, *m_tempGrupp, false); }

void TfmDayLedger::gd1CellClick() { accounting::dropChosenGroup(*m_tempGrupp); }

void TfmDayLedger::btnAllClick()
{
    // Does nothing until Ledger has been chosen and the work table is open.
    if (!m_tempGrupp || !m_tempGrupp->isOpen())
        return;
    try {
        // Emptied first, so groups chosen already are not inserted a second time.
        m_tempGrupp->emptyTable();
        data::Query all(*m_session);
        all.setSql(QStringList{QStringLiteral("INSERT INTO TempGrupp (\"No\", \"Name\")"),
                               QStringLiteral("SELECT \"No\", \"Name\" FROM Groups ORDER BY \"No\"")});
        all.execute();
        // The cursor is refreshed to see the rows the query inserted behind it, then moved to the
        // first.
        m_tempGrupp->refresh();
        m_tempGrupp->first();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmDayLedger::mnPrintClick()
{
    // Read once from both date boxes and passed to whichever printout runs.
    const accounting::Period period = accounting::periodOf(*dtpFromDate, *dtpTomDate);
    try {
        if (rg1ItemIndex() == Ledger)
            printLedger(period);
        else
            printDaybook(period);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmDayLedger::printDaybook(accounting::Period period)
{
    TfmqrDaybook form;
    // Built from the group names read once here; it gives qrdbName the group name of the current
    // Notes row.
    accounting::GroupNameOfRow groupOfRow(*m_notes, accounting::readGroupNames(*m_session));
    m_notes->open();
    // The cursor covers only the period's dates, through the Date index.
    m_notes->setRange({period.from}, {period.to});
    // The cursor is closed however the preview ends (closing reads nothing, so it cannot fail).
    struct Closing {
        TfmDayLedger& w;
        ~Closing() { w.m_notes->close(); }
    } closing{*this};
    PrepareDaybookReport(form, period);
    printing::DataSetSource rows(*m_notes);
    form.report().source = &rows;
    form.qrdbName->source = &groupOfRow;
    // A line for each transaction under a heading for each day.
    form.report().expectedPages = [this, &form, &period] {
        return pagesCounted(*m_session, form.report(),
                            {QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT \"Date\") FROM Notes"),
                             QStringLiteral("WHERE \"Date\" >= :FromDate AND \"Date\" <= :TomDate")},
                            &period);
    };
    accounting::previewWithPageCount(form.report(), form.header);
}

void TfmDayLedger::PrepareDaybookReport(TfmqrDaybook& form, accounting::Period period)
{
    form.header.setPeriod(period);
    // The group band breaks on Date, giving one heading per day.
    form.QRGroup1->expressionField = QStringLiteral("Date");
}

void TfmDayLedger::printLedger(accounting::Period period)
{
    TfmqrLedger form;
    // The order matters: the work table is prepared, filled and opened before the report is bound
    // to it.
    CreateTempNotes();
    FillTempNotes(period);
    PrepareLedgerReport(form, period);
    printing::DataSetSource rows(*m_tempNotes);
    form.report().source = &rows;
    // A line for each of the lines gathered under a heading for each group.
    form.report().expectedPages = [this, &form] {
        return pagesCounted(*m_session, form.report(),
                            {QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT GroupNo) FROM TempNotes")});
    };
    accounting::previewWithPageCount(form.report(), form.header);
}

void TfmDayLedger::FillTempNotes(accounting::Period period)
{
    // The chosen groups in number order, each with its transactions of the period in date
    // order (a day's transactions in the order entered) ...
    data::Query lines(*m_session);
    lines.setSql(QStringList{QStringLiteral("INSERT INTO TempNotes (GroupNo, Groupname, \"Date\", Note, \"Sum\")"),
                             QStringLiteral("SELECT g.\"No\", g.\"Name\", n.\"Date\", n.Note, n.\"Sum\""),
                             QStringLiteral("FROM TempGrupp g JOIN Notes n ON n.\"Group\" = g.\"No\""),
                             QStringLiteral("WHERE n.\"Date\" >= :FromDate AND n.\"Date\" <= :TomDate"),
                             QStringLiteral("ORDER BY g.\"No\", n.\"Date\", n.rowid")});
    lines.setParam(QStringLiteral("FromDate"), period.from);
    lines.setParam(QStringLiteral("TomDate"), period.to);
    // ... then, after them all, a heading line for each chosen group without any.
    data::Query headings(*m_session);
    headings.setSql(
        QStringList{QStringLiteral("INSERT INTO TempNotes (GroupNo, Groupname)"),
                    QStringLiteral("SELECT g.\"No\", g.\"Name\" FROM TempGrupp g"),
                    QStringLiteral("WHERE NOT EXISTS (SELECT 1 FROM TempNotes t WHERE t.GroupNo = g.\"No\")"),
                    QStringLiteral("ORDER BY g.\"No\"")});
    // lines must run before headings, whose NOT EXISTS test reads the rows lines inserted.
    // Example: with groups 10 and 20 chosen and notes only for 10 in the period, TempNotes gets
    // group 10's lines, then one row for 20 with an empty date, note and sum.
    lines.execute();
    headings.execute();
    // Opened after filling, so the cursor sees every inserted row.
    if (!m_tempNotes)
        m_tempNotes = std::make_unique<data::Table>(*m_session, QStringLiteral("TempNotes"), data::MemoryFolder);
    m_tempNotes->open();
}

void TfmDayLedger::PrepareLedgerReport(TfmqrLedger& form, accounting::Period period)
{
    form.header.setPeriod(period);
    // The group band breaks on GroupNo, one heading per group; the rows are in group order
    // already.
    form.QRGroup1->expressionField = QStringLiteral("GroupNo");
}

void TfmDayLedger::FormClose()
{
    // The grids are detached before their tables close.
    gd1->clearDataSet();
    gdGrupper->clearDataSet();
    if (m_tempGrupp)
        m_tempGrupp->close();
    if (m_tempNotes)
        m_tempNotes->close();
    // Notes needs no closing here; printDaybook closes it when its preview ends.
    m_groups->close();
}
