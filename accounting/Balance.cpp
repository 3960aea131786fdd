/*
 * Shows the accounting report: two period pickers, a Calculate button that fills ten read-only
 * boxes from balanceTotals, and a printout of every group's sums. m_totals holds the last
 * calculation and showTotals draws all ten boxes from it. Printing runs CreateTempAccount,
 * FillTempAccount and PrepareBalanceReport in that order, then previews the report with the
 * in-memory TempAccount table as its row source. Engine errors and money overflows are shown as
 * messages instead of figures.
 */
#include "accounting/Balance.h"
#include "core/Money.h"

#include "accounting/GroupTypes.h"
#include "accounting/PeriodPickers.h"
#include "accounting/ReportParts.h"
#include "accounting/WorkTables.h"
#include "accounting/qrBalance.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "printing/DataSetSource.h"
#include "widgets/DateBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Joined with newlines for the memo; the empty entries become blank lines.
const QStringList MemoLines = {
    QStringLiteral("Please keep in mind that this is not double-entry bookkeeping and the balance "),
    QStringLiteral("sheet might not be reconciled with the balance of profits and gains."),
    QString(),
    QStringLiteral("Sums shown in italics are calculated from first note in the books to the end of "),
    QStringLiteral("specified period."),
    QString()};

// Read-only, right-aligned and click-focus only, so Tab passes over the result boxes; italic marks
// the sums counted from the first note.
QLineEdit* resultBox(QWidget* parent, const char* name, bool italic)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::ClickFocus);
    if (italic) {
        QFont font = box->font();
        font.setItalic(true);
        box->setFont(font);
    }
    return box;
}

// Only the profit/loss boxes pass redWhenNegative; they are reset to black when not negative so an
// earlier red does not stay.
void showAmount(QLineEdit& box, core::Money amount, bool redWhenNegative = false)
{
    box.setText(accounting::profitLossText(amount));
    if (redWhenNegative) {
        QPalette palette = box.palette();
        palette.setColor(QPalette::Text, amount < core::Money() ? QColor(Qt::red) : QColor(Qt::black));
        box.setPalette(palette);
    }
}

}  // namespace

TfmBalance::TfmBalance(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmBalance"));
    setWindowTitle(QStringLiteral("Accounting report"));
    setHelpTopic(QStringLiteral("IDH_Balance"));
    mnBack = addBackItem(QStringLiteral("mnBack"));
    Utskrift1 = menuBar()->addAction(QStringLiteral("Print"));
    Utskrift1->setObjectName(QStringLiteral("Utskrift1"));
    platform::connectCommand(Utskrift1, &QAction::triggered, this, &TfmBalance::mnUtskriftClick);
    mnHelp = addHelpItem(QStringLiteral("mnHelp"));

    DateTimePicker1 = accounting::periodPicker(panel(), "DateTimePicker1");
    DateTimePicker2 = accounting::periodPicker(panel(), "DateTimePicker2");
    btnCalc = new QPushButton(QStringLiteral("Calculate"), panel());
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    btnCalc->setAutoDefault(false);
    platform::connectCommand(btnCalc, &QPushButton::clicked, this, &TfmBalance::btnCalcClick);

    edAssetsPeriod = resultBox(panel(), "edAssetsPeriod", false);
    edLiabilitiesPeriod = resultBox(panel(), "edLiabilitiesPeriod", false);
    edIncomePeriod = resultBox(panel(), "edIncomePeriod", false);
    edExpencePeriod = resultBox(panel(), "edExpencePeriod", false);
    edProfitLossPeriod = resultBox(panel(), "edProfitLossPeriod", false);
    edAssetsTotal = resultBox(panel(), "edAssetsTotal", true);
    edLiabilitiesTotal = resultBox(panel(), "edLiabilitiesTotal", true);
    edIncomeTotal = resultBox(panel(), "edIncomeTotal", true);
    edExpenceTotal = resultBox(panel(), "edExpenceTotal", true);
    edProfitLossTotal = resultBox(panel(), "edProfitLossTotal", true);

    Memo1 = new QPlainTextEdit(panel());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setPlainText(MemoLines.join(QLatin1Char('\n')));

    // Rows 0 and 1 hold the dates, row 2 the captions, rows 3 to 7 the results and row 8 the memo.
    auto* layout = new QGridLayout(panel());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->addWidget(new QLabel(QStringLiteral("From date:"), panel()), 0, 0);
    layout->addWidget(DateTimePicker1, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("To date:"), panel()), 1, 0);
    layout->addWidget(DateTimePicker2, 1, 1);
    // The button spans both date rows in column 2.
    layout->addWidget(btnCalc, 0, 2, 2, 1, Qt::AlignCenter);
    layout->addWidget(new QLabel(QStringLiteral("(period)"), panel()), 2, 1, Qt::AlignRight);
    auto* totalCaption = new QLabel(QStringLiteral("(total)"), panel());
    QFont italic = totalCaption->font();
    italic.setItalic(true);
    totalCaption->setFont(italic);
    layout->addWidget(totalCaption, 2, 2, Qt::AlignRight);
    const std::pair<const char*, std::pair<QLineEdit*, QLineEdit*>> rows[] = {
        {"Assets:", {edAssetsPeriod, edAssetsTotal}},
        {"Liabilities:", {edLiabilitiesPeriod, edLiabilitiesTotal}},
        {"Income:", {edIncomePeriod, edIncomeTotal}},
        {"Expence:", {edExpencePeriod, edExpenceTotal}},
        {"Profit/Loss:", {edProfitLossPeriod, edProfitLossTotal}}};
    // Result rows start under the captions; after the five rows, row is 8 for the memo.
    int row = 3;
    for (const auto& [caption, boxes] : rows) {
        layout->addWidget(new QLabel(QLatin1String(caption), panel()), row, 0);
        layout->addWidget(boxes.first, row, 1);
        layout->addWidget(boxes.second, row, 2);
        ++row;
    }
    layout->addWidget(Memo1, row, 0, 1, 3);
    setClientSize(520, 400);

    FormCreate();
}

TfmBalance::~TfmBalance() = default;

void TfmBalance::FormCreate()
{
    // The pickers start on the present year and the session is opened here; no table exists until
    // the first print.
    accounting::showPresentYear(*DateTimePicker1, *DateTimePicker2);
    m_session = std::make_unique<data::Session>(QStringLiteral("sBalance"), core::startupValues().dataFolder);
}

accounting::Period TfmBalance::period() const { return accounting::periodOf(*DateTimePicker1, *DateTimePicker2); }

void TfmBalance::btnCalcClick()
{
    // Totals are reset before the call so a failure cannot leave figures from an earlier period.
    m_totals = {};
    try {
        m_totals = accounting::balanceTotals(*m_session, period());
        // On success the early return skips the reset below.
        showTotals();
        return;
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        // No figure is shown rather than one that wrapped around.
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // After an error every box shows the zero totals instead of the previous result.
    m_totals = {};
    showTotals();
}

void TfmBalance::showTotals()
{
    showAmount(*edAssetsPeriod, m_totals.period.assets);
    showAmount(*edLiabilitiesPeriod, m_totals.period.liabilities);
    showAmount(*edAssetsTotal, m_totals.total.assets);
    showAmount(*edLiabilitiesTotal, m_totals.total.liabilities);
    showAmount(*edIncomePeriod, m_totals.period.income);
    showAmount(*edExpencePeriod, m_totals.period.expense);
    showAmount(*edProfitLossPeriod, m_totals.period.profitLoss(), true);
    showAmount(*edIncomeTotal, m_totals.total.income);
    showAmount(*edExpenceTotal, m_totals.total.expense);
    showAmount(*edProfitLossTotal, m_totals.total.profitLoss(), true);
}

void TfmBalance::mnUtskriftClick()
{
    // The period is read once, so the filled rows and the printed header use the same dates.
    const accounting::Period printed = period();
    try {
        CreateTempAccount();
        FillTempAccount(printed);
        TfmqrBalance form;
        PrepareBalanceReport(form, printed);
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

void TfmBalance::CreateTempAccount()
{
    // An open work table is closed before its definition is prepared again; on the first print
    // there is no table yet.
    if (m_tempAccount)
        m_tempAccount->close();
    accounting::prepareWorkTable(*m_session, accounting::tempAccountDef());
}

void TfmBalance::FillTempAccount(accounting::Period period)
{
    // The table object is made on the first print and reused after that.
    if (!m_tempAccount)
        m_tempAccount = std::make_unique<data::Table>(*m_session, QStringLiteral("TempAccount"), data::MemoryFolder);
    m_tempAccount->open();
    // Sums for all groups are read at once and looked up per group below.
    const std::map<std::int64_t, accounting::GroupSums> sums = accounting::sumsByGroup(*m_session, period);
    data::Query groups(*m_session);
    groups.setSql(QStringLiteral("SELECT \"No\", \"Name\", \"Type\" FROM Groups ORDER BY \"No\""));
    groups.open();
    data::Session::Transaction transaction(*m_session);
    // Every group gets a row, in number order.
    for (groups.first(); !groups.eof(); groups.next()) {
        const std::int64_t number = groups.fieldByName(QStringLiteral("No")).asInt();
        const auto found = sums.find(number);
        // A group with no sums gets zero for both the period and the total.
        const accounting::GroupSums groupSums = found == sums.end() ? accounting::GroupSums{} : found->second;
        m_tempAccount->append();
        m_tempAccount->fieldByName(QStringLiteral("Type")).setValue(groups.fieldByName(QStringLiteral("Type")).value());
        m_tempAccount->fieldByName(QStringLiteral("Group")).setInt(number);
        m_tempAccount->fieldByName(QStringLiteral("Name")).setValue(groups.fieldByName(QStringLiteral("Name")).value());
        m_tempAccount->fieldByName(QStringLiteral("Sum")).setMoney(groupSums.period);
        m_tempAccount->fieldByName(QStringLiteral("TotalSum")).setMoney(groupSums.total);
        m_tempAccount->post();
    }
    // The appends are committed together; the cursor then goes back to the first row for the
    // preview.
    transaction.commit();
    m_tempAccount->first();
}

void TfmBalance::PrepareBalanceReport(TfmqrBalance& form, accounting::Period period)
{
    accounting::ClassTotals periodTotals;
    accounting::ClassTotals fromBeginning;
    // Walks every row, adding Sum to the period totals and TotalSum to the totals from the
    // beginning by the class of the row's Type.
    for (m_tempAccount->first(); !m_tempAccount->eof(); m_tempAccount->next()) {
        const accounting::TypeClass typeClass =
            accounting::typeClass(m_tempAccount->fieldByName(QStringLiteral("Type")).asString());
        periodTotals.add(typeClass, m_tempAccount->fieldByName(QStringLiteral("Sum")).asMoney());
        fromBeginning.add(typeClass, m_tempAccount->fieldByName(QStringLiteral("TotalSum")).asMoney());
    }
    // The cursor is set back to the first row so the report starts at the top.
    m_tempAccount->first();
    form.header.setPeriod(period);
    // The report groups its rows by Type.
    form.QRGroup1->expressionField = QStringLiteral("Type");
    accounting::showProfitLoss(*form.qrlbPeriodProfitLoss, periodTotals.profitLoss());
    accounting::showProfitLoss(*form.qrlbTotalProfitLoss, fromBeginning.profitLoss());
}
