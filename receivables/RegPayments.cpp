#include "receivables/RegPayments.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/Session.h"
#include "data/Table.h"
#include "exchange/InvoiceCsv.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "receivables/Payments.h"
#include "widgets/CsvExportCommand.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/ExitWatcher.h"
#include "widgets/PeriodDialog.h"
#include "widgets/RefusedValue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Open, printed invoices that are not standard invoices; the filter stays live, so an
// invoice leaves the list the moment it is archived. An archive date of day 0 is none.
const QString OpenPrintedInvoices =
    QStringLiteral("(Archived = NULL OR Archived = '1899-12-30') AND Customer <> 'standard*' AND \"Invoice no\" <> ''");

QLineEdit* entryBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Gives the focus back to a box once the focus change that left it has finished.
void refocus(QLineEdit* box)
{
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

}  // namespace

TfmRegpayments::TfmRegpayments(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmRegpayments"));
    setWindowTitle(QStringLiteral("Register payments"));
    setHelpTopic(QStringLiteral("IDH_RegPayments"));
    setHelpContext(37);
    addBackItem()->setText(QStringLiteral("&Back"));
    QMenu* csv = menuBar()->addMenu(QStringLiteral("CSV"));
    csv->setObjectName(QStringLiteral("mnCsv"));
    mnCsvExport = csv->addAction(QStringLiteral("Export payments to CSV…"));
    mnCsvExport->setObjectName(QStringLiteral("mnCsvExport"));
    connect(mnCsvExport, &QAction::triggered, this, &TfmRegpayments::mnCsvExportClick);
    addHelpItem();

    gdInvH = new widgets::DbGrid(panel());
    gdInvH->setObjectName(QStringLiteral("gdInvH"));
    gdInvH->setFitColumns(true);
    platform::connectCommand(gdInvH, &widgets::DbGrid::titleClick, this, &TfmRegpayments::gdInvHTitleClick);

    pnl2 = new QWidget(panel());
    pnl2->setObjectName(QStringLiteral("pnl2"));
    dbedInvoiceNo = new widgets::DbEdit(pnl2);
    dbedInvoiceNo->setObjectName(QStringLiteral("dbedInvoiceNo"));
    dbedInvoiceNo->setReadOnly(true);  // shows which invoice is paid; the number is not edited here
    dbedInvoiceNo->setFocusPolicy(Qt::ClickFocus);
    edDate = entryBox(pnl2, "edDate");
    edDelayed = entryBox(pnl2, "edDelayed");
    edDelayed->setEnabled(false);
    edAmount = entryBox(pnl2, "edAmount");
    edRest = entryBox(pnl2, "edRest");
    edRest->setEnabled(false);
    btnRegister = new QPushButton(QStringLiteral("Register"), pnl2);
    btnRegister->setObjectName(QStringLiteral("btnRegister"));
    btnRegister->setAutoDefault(false);
    platform::connectCommand(btnRegister, &QPushButton::clicked, this, &TfmRegpayments::btnRegisterClick);
    widgets::onExit(edAmount, [this] { edAmountExit(); });
    widgets::onExit(edDate, [this] { edDateExit(); });

    FormCreate();
}

TfmRegpayments::~TfmRegpayments()
{
    // The grid and the number box read the table; they go before it does.
    delete gdInvH;
    delete dbedInvoiceNo;
    m_currentInvoice = {};
}

void TfmRegpayments::FormCreate()
{
    m_session = std::make_unique<data::Session>(QStringLiteral("sInvH"), core::startupValues().dataFolder);
    m_session->addTablePassword(QStringLiteral("IHead"));
    m_heads = std::make_unique<data::Table>(*m_session, QStringLiteral("IHead"));
    m_heads->setIndexName(QStringLiteral("Invoice date"));
    m_heads->setFilter(OpenPrintedInvoices, data::FilterOptions{.caseInsensitive = true});

    gdInvH->setDataSet(*m_heads,
                       {{QStringLiteral("Document"), {}, 100},
                        {QStringLiteral("Invoice no"), {}, 100},
                        {QStringLiteral("Invoice date"), {}, 90},
                        {QStringLiteral("Total"), {}, 90},
                        {QStringLiteral("Rest"), {}, 80},
                        {QStringLiteral("Due"), {}, 90},
                        {QStringLiteral("Customer"), {}, 168}});
    dbedInvoiceNo->bind(*m_heads, QStringLiteral("Invoice no"));
    // Every invoice that becomes current, and a stored payment, gets a fresh proposal.
    m_currentInvoice = m_heads->subscribe([this](data::DataSetEvent event) {
        if ((event == data::DataSetEvent::Opened || event == data::DataSetEvent::Scrolled
             || event == data::DataSetEvent::DataChanged)
            && m_heads->state() == data::DataSet::State::Browse)
            dbedInvoiceNoChange();
    });
    m_heads->open();
    layOut();
}

void TfmRegpayments::layOut()
{
    auto* fields = new QGridLayout(pnl2);
    const std::pair<const char*, QWidget*> captioned[] = {{"Invoice", dbedInvoiceNo},
                                                          {"Date", edDate},
                                                          {"Delayed (days)", edDelayed},
                                                          {"Amount", edAmount},
                                                          {"Rest", edRest}};
    int column = 0;
    for (const auto& [caption, box] : captioned) {
        auto* label = new QLabel(QLatin1String(caption), pnl2);
        label->setBuddy(box);
        fields->addWidget(label, 0, column);
        fields->addWidget(box, 1, column);
        box->setFixedWidth(column == 2 ? 80 : 110);
        ++column;
    }
    fields->addWidget(btnRegister, 1, column);

    // The grid takes about two thirds of the window's height and gives way so that the
    // window keeps to the screen; the panel is centred under it.
    const platform::ScreenSize screen = platform::screenSize();
    gdInvH->setMinimumHeight(120);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(pnl2);
    centred->addStretch(1);
    auto* layout = new QVBoxLayout(panel());
    layout->addWidget(gdInvH, 2);
    layout->addLayout(centred);
    layout->addStretch(1);
    resize(std::max(screen.width, 640), std::max(screen.usableHeight, 480));
}

bool TfmRegpayments::hasInvoice() const { return m_heads && m_heads->isOpen() && !m_heads->isEmpty(); }

void TfmRegpayments::dbedInvoiceNoChange()
{
    if (!hasInvoice()) {
        for (QLineEdit* box : {edAmount, edRest, edDate, edDelayed})
            box->clear();
        return;
    }
    const core::Money open = receivables::openAmount(m_heads->fieldByName(QStringLiteral("Rest")),
                                                     m_heads->fieldByName(QStringLiteral("Total")));
    edAmount->setText(core::formatFixed(open));
    edRest->setText(core::formatFixed(core::Money()));
    const core::Date today = core::Date::today();
    edDate->setText(core::formatDate(today));
    const core::Date due = m_heads->fieldByName(QStringLiteral("Due")).asDate();
    edDelayed->setText(QString::number(receivables::daysLate(due, today)));
}

std::optional<core::Money> TfmRegpayments::restAfterAmount()
{
    try {
        const std::optional<core::Money> amount = receivables::readAmount(edAmount->text());
        if (!amount) {
            // The user stays on the amount, told once, until it is mended.
            if (widgets::refuseText(edAmount))
                platform::messages().error(receivables::notAFloatingPointValue(edAmount->text()));
            return std::nullopt;
        }
        // Rounded to cents, as the rest box shows it.
        return (receivables::openAmount(m_heads->fieldByName(QStringLiteral("Rest")),
                                        m_heads->fieldByName(QStringLiteral("Total")))
                - *amount)
            .roundedToCents();
    } catch (const core::MoneyOverflow& e) {
        // Neither the amount nor a rest past the range is shown or kept.
        edRest->clear();
        if (widgets::refuseText(edAmount))
            platform::messages().error(QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void TfmRegpayments::edAmountExit()
{
    if (!hasInvoice())
        return;
    if (const std::optional<core::Money> rest = restAfterAmount())
        edRest->setText(core::formatFixed(*rest));
}

void TfmRegpayments::edDateExit()
{
    const std::optional<core::Date> paid = core::parseDate(edDate->text());
    if (!paid) {
        // Said with the text as typed, before the box is emptied for another try.
        const QString typed = edDate->text();
        edDate->clear();
        refocus(edDate);
        if (!typed.trimmed().isEmpty())
            platform::messages().error(receivables::notADate(typed));
        return;
    }
    if (hasInvoice())
        edDelayed->setText(
            QString::number(receivables::daysLate(m_heads->fieldByName(QStringLiteral("Due")).asDate(), *paid)));
}

void TfmRegpayments::btnRegisterClick()
{
    if (!hasInvoice())
        return;
    // Every text is converted before the head is touched. The rest is computed from the
    // amount, so a rest box left over from before an amount that is no number, or past the
    // range, or left unrefreshed, can never be stored as paid.
    const std::optional<core::Money> rest = restAfterAmount();
    if (!rest)
        return;
    edRest->setText(core::formatFixed(*rest));
    const std::optional<core::Date> paid = core::parseDate(edDate->text());
    if (!paid) {
        platform::messages().error(receivables::notADate(edDate->text()));
        edDate->setFocus();
        return;
    }
    bool isInteger = false;
    const int delay = edDelayed->text().trimmed().toInt(&isInteger);
    if (!isInteger) {
        platform::messages().error(receivables::notAnInteger(edDelayed->text()));
        return;
    }

    m_heads->edit();
    m_heads->fieldByName(QStringLiteral("Rest")).setMoney(*rest);
    m_heads->fieldByName(QStringLiteral("Paid")).setDate(*paid);
    m_heads->fieldByName(QStringLiteral("Delay")).setInt(delay);
    if (rest->isZero())
        m_heads->fieldByName(QStringLiteral("Archived")).setDate(core::Date::today());
    m_heads->post();
}

void TfmRegpayments::gdInvHTitleClick(const QString& field)
{
    static const QStringList ownOrder = {QStringLiteral("Document"), QStringLiteral("Invoice no"),
                                         QStringLiteral("Invoice date"), QStringLiteral("Customer"),
                                         QStringLiteral("Due")};
    m_heads->setIndexName(ownOrder.contains(field) ? field : QStringLiteral("Invoice date"));
}

void TfmRegpayments::mnCsvExportClick()
{
    const auto period = widgets::askPeriod(this, QStringLiteral("Payments to export"));
    if (!period)
        return;
    const exchange::Period dates{core::Date::fromQDate(period->first), core::Date::fromQDate(period->second)};
    widgets::exportCsv(this, QStringLiteral("payments"), QStringLiteral("Payments.csv"), 0,
                       [&](const QString& path, QChar separator, QString* error, const exchange::ProgressStep& step) {
                           return exchange::exportPayments(*m_session, dates, path, separator, error, step);
                       });
}

void TfmRegpayments::FormClose()
{
    gdInvH->clearDataSet();
    m_currentInvoice = {};
    m_heads->close();
    m_session->removeTablePassword(QStringLiteral("IHead"));
}
