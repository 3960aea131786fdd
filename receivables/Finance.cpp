/*
 * Lists the invoices that were paid in full, late, and whose interest is above a configured
 * threshold, and makes finance-charge invoices for them. Settings are read once when the window is
 * created, and the list is loaded only if all the settings parse. A scroll subscription on the
 * query recomputes the interest and the amounts shown whenever the current row changes. Skip
 * records a zero interest on the current invoice, while Print fills the invoice editor and records
 * the interest only if the invoice was printed. Both actions reload the list afterwards, and the
 * reload drops rows whose "Interest charged" is no longer NULL.
 */
#include "receivables/Finance.h"
#include "core/Money.h"

#include "contracts/Windows.h"
#include "core/Date.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QDate>

#include <algorithm>
#include <cmath>

// Example: a total of 1000.00 (raw 10,000,000) that is 30 days late at 8 % gives 10,000,000 × 30 ×
// 8 / 36000 = 66,666.67, which rounds to 66,667, or 6.6667.
core::Money financeInterest(core::Money total, int delayDays, double ratePercent)
{
    // In extended precision and in this order: (total × delay) × rate ÷ 36000, counted in
    // ten-thousandths so the rounding to four decimals is one step.
    const long double raw = std::nearbyintl(static_cast<long double>(total.raw()) * delayDays * ratePercent / 36000.0L);
    // The comparison is negated so that a NaN result also counts as overflow and throws.
    if (!(std::fabs(raw) <= static_cast<long double>(core::Money::max().raw())))
        throw core::MoneyOverflow();
    return core::Money::fromRaw(static_cast<std::int64_t>(raw));
}

namespace {

QLineEdit* display(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

widgets::DbEdit* bound(QWidget* parent, const char* name, int width)
{
    auto* box = new widgets::DbEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(width);
    return box;
}

// 60 pixels, or what a date in the system's short format needs.
int dateBoxWidth(const QWidget& box)
{
    // A date with a two-digit day and a two-digit month is measured, and 12 pixels are added for
    // the box's frame and padding.
    const QString longest = core::formatDate(core::Date::fromQDate(QDate(2000, 12, 28)));
    return std::max(60, box.fontMetrics().horizontalAdvance(longest) + 12);
}

QLabel* caption(QWidget* parent, const QString& text, bool blue = false)
{
    auto* label = new QLabel(text, parent);
    if (blue) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(p);
    }
    return label;
}

}  // namespace

TfmFinance::TfmFinance(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmFinance"));
    setWindowTitle(QStringLiteral("Finance charging"));
    setHelpTopic(QStringLiteral("IDH_Finance"));
    setHelpContext(41);
    addBackItem();
    addHelpItem();

    const QString dataFolder = core::startupValues().dataFolder;
    m_session = std::make_unique<data::Session>(QStringLiteral("sInv"), dataFolder);
    m_password = data::tablePassword(dataFolder, QStringLiteral("IHead"));
    m_session->addPassword(m_password);
    m_qInv = std::make_unique<data::Query>(*m_session);

    const platform::ScreenSize screen = platform::screenSize();
    gdInv = new widgets::DbGrid(panel());
    gdInv->setObjectName(QStringLiteral("gdInv"));
    gdInv->setFitColumns(true);
    gdInv->setMinimumHeight(120);  // about two thirds of the height, giving way on a small screen

    dbedInvoiceNo = bound(panel(), "dbedInvoiceNo", 100);
    dbedTotal = bound(panel(), "dbedTotal", 100);
    dbedDue = bound(panel(), "dbedDue", 60);
    dbedPaid = bound(panel(), "dbedPaid", 60);
    // The date boxes replace their 60-pixel width with the width that the formatted date needs.
    for (widgets::DbEdit* date : {dbedDue, dbedPaid})
        date->setFixedWidth(dateBoxWidth(*date));
    dbedDelay = bound(panel(), "dbedDelay", 30);
    edInterest = display(panel(), "edInterest");
    edInvCharge = display(panel(), "edInvCharge");
    edToInvoice = display(panel(), "edToInvoice");
    btnSkip = new QPushButton(QStringLiteral("Skip"), panel());
    btnSkip->setObjectName(QStringLiteral("btnSkip"));
    btnSkip->setToolTip(QStringLiteral("No finance charging for this invoice"));
    btnSkip->setAutoDefault(false);
    btnPrint = new QPushButton(QStringLiteral("Print"), panel());
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setToolTip(QStringLiteral("Make Finance invoice for this"));
    btnPrint->setAutoDefault(false);
    platform::connectCommand(btnSkip, &QPushButton::clicked, this, &TfmFinance::btnSkipClick);
    platform::connectCommand(btnPrint, &QPushButton::clicked, this, &TfmFinance::btnPrintClick);

    auto* layout = new QVBoxLayout(panel());
    layout->addWidget(gdInv, 2);
    auto* fields = new QGridLayout;
    const std::pair<QWidget*, QLabel*> columns[] = {
        {dbedInvoiceNo, caption(panel(), QStringLiteral("Invoice"))},
        {dbedTotal, caption(panel(), QStringLiteral("Total"))},
        {dbedDue, caption(panel(), QStringLiteral("Due"))},
        {dbedPaid, caption(panel(), QStringLiteral("Paid"))},
        {dbedDelay, caption(panel(), QStringLiteral("Delay"))},
        {edInterest, caption(panel(), QStringLiteral("Interest"), true)},
        {edInvCharge, caption(panel(), QStringLiteral("Invoice charge"), true)},
        {edToInvoice, caption(panel(), QStringLiteral("To invoice"), true)},
    };
    int column = 0;
    for (const auto& [box, label] : columns) {
        fields->addWidget(label, 0, column);
        fields->addWidget(box, 1, column);
        ++column;
    }
    // The stretch goes in the column after the last field, so the fixed-width boxes stay packed to
    // the left.
    fields->setColumnStretch(column, 1);
    layout->addLayout(fields);
    auto* buttons = new QGridLayout;
    buttons->addWidget(caption(panel(), QStringLiteral("Selected invoice")), 0, 0, 1, 2);
    buttons->addWidget(btnSkip, 1, 0);
    buttons->addWidget(btnPrint, 1, 1);
    buttons->setColumnStretch(2, 1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    // The window is made at least 800 × 600, or the screen size if that is larger.
    resize(std::max(screen.width, 800), std::max(screen.usableHeight, 600));

    FormCreate();
}

TfmFinance::~TfmFinance()
{
    // Member objects such as m_qInv are destroyed only after this body returns, so deleting the
    // grid here removes its model before the query goes away.
    delete gdInv;  // the grid's model reads the query
}

void TfmFinance::FormCreate()
{
    // If the settings fail to parse, no list is loaded and m_settingsRead stays false, which turns
    // Skip and Print into no-ops.
    m_settingsRead = readSettings();
    if (m_settingsRead)
        LoadChargeableInvoices();
}

bool TfmFinance::readSettings()
{
    const settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    const QString section = settings::InvoiceSection;
    // A missing key reads as "0", so an absent rate, charge or threshold gives zero, not an error.
    const QString rate = file.readString(section, QStringLiteral("Interestrate"), QStringLiteral("0"));
    const QString charge = file.readString(section, QStringLiteral("InvoiceCharge"), QStringLiteral("0"));
    const QString threshold = file.readString(section, QStringLiteral("Threshold"), QStringLiteral("0"));
    m_terms = file.readInteger(section, QStringLiteral("Terms"), 0);
    // Program setup stores these only when they read as numbers; a file edited by hand may not.
    const auto number = core::parseNumber(rate);
    const auto chargeAmount = core::parseMoney(charge);
    const auto thresholdAmount = core::parseMoney(threshold);
    // All three values are parsed first, and then the first failure in the order rate, charge,
    // threshold is reported. The rate, charge and threshold members are left unchanged in that
    // case; only m_terms has already been set.
    for (const auto& [ok, text] : {std::pair{number.has_value(), rate}, std::pair{chargeAmount.has_value(), charge},
                                   std::pair{thresholdAmount.has_value(), threshold}}) {
        if (!ok) {
            platform::messages().error(QStringLiteral("'%1' is not a valid floating point value").arg(text));
            return false;
        }
    }
    m_rate = *number;
    m_invoiceCharge = *chargeAmount;
    m_threshold = *thresholdAmount;
    return true;
}

void TfmFinance::LoadChargeableInvoices()
{
    gdInv->clearDataSet();
    m_qInv->close();
    // Paid in full, late enough that the interest exceeds the threshold, and not dealt with.
    // Money is stored in ten-thousandths on both sides of the comparison.
    m_qInv->setSql(
        QStringList{QStringLiteral("SELECT * "), QStringLiteral("FROM IHEAD "),
                    QStringLiteral("WHERE ((\"Paid\" IS NOT NULL) AND ((\"Rest\" = 0) OR (\"Rest\" IS NULL)) AND "
                                   "((\"Total\" * :Rta * \"Delay\") > :Trosk) AND (\"Interest charged\" IS NULL))")});
    m_qInv->setParam(QStringLiteral("Rta"), data::Value(m_rate));
    // The left side is a floating-point product; so is the right, which never overflows.
    m_qInv->setParam(QStringLiteral("Trosk"), data::Value(double(m_threshold.raw()) * 36000.0));
    m_qInv->open();
    // Shares of the width: the customer's name gets the most room, the days the least.
    gdInv->setDataSet(*m_qInv,
                      {{QStringLiteral("Invoice no"), {}, 64},
                       {QStringLiteral("Invoice date"), {}, 64},
                       {QStringLiteral("Customer"), {}, 160},
                       {QStringLiteral("Total"), {}, 64},
                       {QStringLiteral("Due"), {}, 64},
                       {QStringLiteral("Paid"), {}, 64},
                       {QStringLiteral("Delay"), {}, 40}});
    dbedInvoiceNo->bind(*m_qInv, QStringLiteral("Invoice no"));
    dbedTotal->bind(*m_qInv, QStringLiteral("Total"));
    dbedDue->bind(*m_qInv, QStringLiteral("Due"));
    dbedPaid->bind(*m_qInv, QStringLiteral("Paid"));
    dbedDelay->bind(*m_qInv, QStringLiteral("Delay"));
    // The subscription is stored in a member, which keeps the scroll handler attached for as long
    // as the form holds it.
    m_scrolled = m_qInv->subscribe([this](data::DataSetEvent event) {
        if (event == data::DataSetEvent::Scrolled)
            qInvAfterScroll();
    });
    // Called directly so that the first row, or an empty list, is shown without waiting for a
    // scroll.
    qInvAfterScroll();
}

void TfmFinance::qInvAfterScroll()
{
    if (m_qInv->isEmpty()) {
        // An empty list clears the invoice number and sets the interest to zero, so no stale
        // values from the last row remain.
        m_number.clear();
        m_interest = core::Money();
        for (QLineEdit* box : {edInterest, edInvCharge, edToInvoice})
            box->clear();
        return;
    }
    m_interest = financeInterest(m_qInv->fieldByName(QStringLiteral("Total")).asMoney(),
                                 int(m_qInv->fieldByName(QStringLiteral("Delay")).asInt()), m_rate);
    edInterest->setText(core::formatCurrency(m_interest));
    edInvCharge->setText(core::formatCurrency(m_invoiceCharge));
    // The amount to invoice is the fixed invoice charge plus this row's interest.
    edToInvoice->setText(core::formatCurrency(m_invoiceCharge + m_interest));
    m_number = m_qInv->fieldByName(QStringLiteral("Invoice no")).asString();
}

void TfmFinance::setInterestCharged(const std::optional<core::Money>& amount)
{
    data::Query update(*m_session);
    update.setSql(QStringList{QStringLiteral("UPDATE IHEAD"), QStringLiteral("SET \"Interest charged\" = :Summa"),
                              QStringLiteral("WHERE \"Invoice no\" = :Number")});
    // An empty amount is written as a zero Money value, not as NULL, so after any call the invoice
    // no longer matches the "Interest charged IS NULL" filter.
    update.setParam(QStringLiteral("Summa"), amount ? data::Value(*amount) : data::Value(core::Money()));
    // The update uses the number of the row that was current at the last scroll.
    update.setParam(QStringLiteral("Number"), data::Value(m_number));
    update.execute();
}

void TfmFinance::btnSkipClick()
{
    if (!m_settingsRead || m_qInv->isEmpty())
        return;
    if (!platform::messages().confirm(QStringLiteral("Remove this invoice from the list?")))
        return;
    try {
        // Recording zero interest is what removes the invoice from the list on the next load.
        setInterestCharged(core::Money());
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // The list is reloaded even after an error, so the grid shows what the database now holds.
    LoadChargeableInvoices();
}

void TfmFinance::PrepareFinanceInvoice()
{
    // The customer and reference fields of the new invoice are copied from the current late
    // invoice.
    const FinanceHead head{
        m_qInv->fieldByName(QStringLiteral("Customer no")).asString(),
        m_qInv->fieldByName(QStringLiteral("Customer")).asString(),
        m_qInv->fieldByName(QStringLiteral("Address line 1")).asString(),
        m_qInv->fieldByName(QStringLiteral("Address line 2")).asString(),
        m_qInv->fieldByName(QStringLiteral("Address line 3")).asString(),
        m_qInv->fieldByName(QStringLiteral("Your reference")).asString(),
        m_qInv->fieldByName(QStringLiteral("Our reference")).asString(),
    };
    fmInvoice->startFinanceInvoice(m_number, m_terms, head);
    data::Table& rows = fmInvoice->invoiceRows();
    auto addRow = [&rows](const QString& item, const QString& description, std::optional<core::Money> price) {
        rows.append();
        rows.fieldByName(QStringLiteral("Item")).setString(item);
        rows.fieldByName(QStringLiteral("Description")).setString(description);
        if (price) {
            rows.fieldByName(QStringLiteral("Qty")).setDouble(1);
            rows.fieldByName(QStringLiteral("Price")).setMoney(*price);
        }
        rows.post();
    };
    // This heading row has no quantity or price, so it adds nothing to the sum.
    addRow(QStringLiteral(" "), QStringLiteral("Finance charge for delayed payment"), std::nullopt);
    // The description reads, for example, "Invoice 1234, 30 days at 8 %", and the row has quantity
    // 1 with the interest as its price.
    addRow(QStringLiteral("1"),
           QStringLiteral("Invoice ") + m_number + QStringLiteral(", ")
               + m_qInv->fieldByName(QStringLiteral("Delay")).asString() + QStringLiteral(" days at ")
               + core::formatNumber(m_rate) + QStringLiteral(" %"),
           m_interest);
    // A zero or negative invoice charge adds no row.
    if (m_invoiceCharge > core::Money())
        addRow(QStringLiteral("2"), QStringLiteral("Invoice charge"), m_invoiceCharge);
    // Called after all rows are posted, so the editor's totals include every row.
    fmInvoice->recomputeRows();
}

void TfmFinance::btnPrintClick()
{
    // Nothing happens without readable settings, a current row, or an invoice editor window.
    if (!m_settingsRead || m_qInv->isEmpty() || !fmInvoice || !fmInvoice->editorWindow())
        return;
    try {
        PrepareFinanceInvoice();
        platform::execModal(*fmInvoice->editorWindow());
        // The interest is recorded only when the editor reports a printed invoice, so an invoice
        // that is closed without printing stays in the list.
        if (fmInvoice->invoicePrinted())
            setInterestCharged(m_interest);
    } catch (const data::Abort&) {
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    LoadChargeableInvoices();
}

void TfmFinance::FormClose()
{
    // The grid is detached before the query closes, so the grid's model does not read from a
    // closed query.
    gdInv->clearDataSet();
    m_qInv->close();
    m_session->removePassword(m_password);
}
