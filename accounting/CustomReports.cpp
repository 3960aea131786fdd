/*
 * Prints a report of user-chosen groups: one grid lists all groups, the other the groups chosen so
 * far, kept in the in-memory TempGrupp table. Clicking a group in the list adds it to TempGrupp,
 * clicking a chosen group drops it. FormCreate prepares both work tables in its own session and
 * opens them before the grids are bound. Printing fills TempAccount with the period sum of each
 * chosen group, totals it by class for the profit or loss label and previews it; engine errors and
 * money overflows are shown as messages.
 */
#include "accounting/CustomReports.h"
#include "core/Money.h"

#include "accounting/GroupChoice.h"
#include "accounting/GroupTypes.h"
#include "accounting/PeriodPickers.h"
#include "accounting/ReportParts.h"
#include "accounting/WorkTables.h"
#include "accounting/qrCustomR.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "printing/DataSetSource.h"
#include "widgets/DateBox.h"
#include "widgets/DbGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>

namespace {

// Bold captions for the three numbered steps and the heading.
QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

TfmCustomReports::TfmCustomReports(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmCustomReports"));
    setWindowTitle(QStringLiteral("Custom reports"));
    setHelpTopic(QStringLiteral("IDH_CustomReports"));
    mnBack = addBackItem(QStringLiteral("mnBack"));
    mnPrint = menuBar()->addAction(QStringLiteral("Print"));
    mnPrint->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(mnPrint, &QAction::triggered, this, &TfmCustomReports::mnUtskriftClick);
    mnHelp = addHelpItem(QStringLiteral("mnHelp"));

    DateTimePicker1 = accounting::periodPicker(panel(), "DateTimePicker1");
    DateTimePicker2 = accounting::periodPicker(panel(), "DateTimePicker2");
    gdGrupper = accounting::groupListGrid(panel(), "gdGrupper");
    gd1 = accounting::chosenGroupsGrid(panel(), "gd1");
    platform::connectCommand(gdGrupper, &QAbstractItemView::clicked, this, &TfmCustomReports::gdGrupperCellClick);
    platform::connectCommand(gd1, &QAbstractItemView::clicked, this, &TfmCustomReports::gd1CellClick);

    // Row 5, with the two grids, takes extra height, and column 3 takes extra width.
    auto* layout = new QGridLayout(panel());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(boldLabel(QStringLiteral("Custom designed reports"), panel()), 0, 0, 1, 4);
    layout->addWidget(boldLabel(QStringLiteral("1. Set dates"), panel()), 1, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("From date:"), panel()), 2, 0);
    layout->addWidget(DateTimePicker1, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("To date:"), panel()), 2, 2);
    layout->addWidget(DateTimePicker2, 2, 3, Qt::AlignLeft);
    layout->addWidget(boldLabel(QStringLiteral("2. Select groups"), panel()), 3, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Groups included"), panel()), 4, 0, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Get groupes from group list"), panel()), 4, 1, 1, 3);
    layout->addWidget(gd1, 5, 0, 1, 1);
    layout->addWidget(gdGrupper, 5, 1, 1, 3);
    layout->addWidget(boldLabel(QStringLiteral("3. Print"), panel()), 6, 0, 1, 4);
    layout->setRowStretch(5, 1);
    layout->setColumnStretch(3, 1);
    setClientSize(560, 420);

    FormCreate();
}

TfmCustomReports::~TfmCustomReports()
{
    delete gdGrupper;  // the grids read the tables
    delete gd1;
}

void TfmCustomReports::FormCreate()
{
    accounting::showPresentYear(*DateTimePicker1, *DateTimePicker2);
    m_session = std::make_unique<data::Session>(QStringLiteral("sCustomReports"), core::startupValues().dataFolder);
    m_groups = std::make_unique<data::Table>(*m_session, QStringLiteral("Groups"));
    m_groups->open();
    // Both work tables are prepared before their Table objects exist, so the closes in
    // CreateTempAccount and CreateTempGrupp are skipped here.
    CreateTempAccount();
    CreateTempGrupp();
    m_tempAccount = std::make_unique<data::Table>(*m_session, QStringLiteral("TempAccount"), data::MemoryFolder);
    m_tempAccount->open();
    m_tempGrupp = std::make_unique<data::Table>(*m_session, QStringLiteral("TempGrupp"), data::MemoryFolder);
    m_tempGrupp->open();
    // The chosen grid and the group list are bound only after their tables are open.
    accounting::showChosen(*gd1, *m_tempGrupp);
    accounting::showGroups(*gdGrupper, *m_groups);
}

void TfmCustomReports::CreateTempAccount()
{
    if (m_tempAccount)
        m_tempAccount->close();
    accounting::prepareWorkTable(*m_session, accounting::tempAccountDef());
}

void TfmCustomReports::CreateTempGrupp()
{
    if (m_tempGrupp)
        m_tempGrupp->close();
    accounting::prepareWorkTable(*m_session, accounting::tempGruppDef());
}

// Run as a command: an engine error or an overflowing sum is shown in its box.
void TfmCustomReports::gdGrupperCellClick() { accounting::chooseGroup(*m_groups, *m_tempGrupp, true); }

// Clicking a row in the chosen grid drops that group from TempGrupp.
void TfmCustomReports::gd1CellClick() { accounting::dropChosenGroup(*m_tempGrupp); }

void TfmCustomReports::mnUtskriftClick()
{
    // The period is read once, so the filled rows and the printed header use the same dates.
    const accounting::Period printed = accounting::periodOf(*DateTimePicker1, *DateTimePicker2);
    try {
        TfmqrCustomR form;
        FillCustomAccount(printed);
        PrepareCustomReport(form, printed);
        // The row source lives until the preview ends, since the report points to it.
        printing::DataSetSource rows(*m_tempAccount);
        form.report().source = &rows;
        accounting::previewWithPageCount(form.report(), form.header);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmCustomReports::FillCustomAccount(accounting::Period period)
{
    // The table is emptied before filling, so each print shows only the groups chosen now.
    if (!m_tempAccount->isOpen())
        m_tempAccount->open();
    m_tempAccount->emptyTable();
    const std::map<std::int64_t, accounting::GroupSums> sums = accounting::sumsByGroup(*m_session, period);
    // The chosen groups are read apart from their grid's cursor, in number order.
    data::Query chosen(*m_session);
    chosen.setSql(QStringLiteral("SELECT \"No\", \"Name\", \"Type\" FROM TempGrupp ORDER BY \"No\""));
    chosen.open();
    data::Session::Transaction transaction(*m_session);
    for (chosen.first(); !chosen.eof(); chosen.next()) {
        const std::int64_t number = chosen.fieldByName(QStringLiteral("No")).asInt();
        // A chosen group with no notes in the period gets a sum of zero; only the period sum is
        // stored, with no total from the beginning.
        const auto found = sums.find(number);
        m_tempAccount->append();
        m_tempAccount->fieldByName(QStringLiteral("Type")).setValue(chosen.fieldByName(QStringLiteral("Type")).value());
        m_tempAccount->fieldByName(QStringLiteral("Group")).setInt(number);
        m_tempAccount->fieldByName(QStringLiteral("Name")).setValue(chosen.fieldByName(QStringLiteral("Name")).value());
        m_tempAccount->fieldByName(QStringLiteral("Sum"))
            .setMoney(found == sums.end() ? core::Money() : found->second.period);
        m_tempAccount->post();
    }
    // The appends are committed together, and the cursor goes back to the first row for the
    // preview.
    transaction.commit();
    m_tempAccount->first();
}

void TfmCustomReports::PrepareCustomReport(TfmqrCustomR& form, accounting::Period period)
{
    accounting::ClassTotals totals;
    // Adds each row's period sum to the totals of its Type's class; there is one profit or loss,
    // for the period only.
    for (m_tempAccount->first(); !m_tempAccount->eof(); m_tempAccount->next())
        totals.add(accounting::typeClass(m_tempAccount->fieldByName(QStringLiteral("Type")).asString()),
                   m_tempAccount->fieldByName(QStringLiteral("Sum")).asMoney());
    m_tempAccount->first();
    form.header.setPeriod(period);
    // The report groups its rows by Type.
    form.QRGroup1->expressionField = QStringLiteral("Type");
    accounting::showProfitLoss(*form.qrlbPPeriodProfitLoss, totals.profitLoss());
}

void TfmCustomReports::FormClose()
{
    // Both grids are detached before the tables they read are closed.
    gd1->clearDataSet();
    gdGrupper->clearDataSet();
    m_tempGrupp->close();
    m_tempAccount->close();
    m_groups->close();
}
