/*
 * Shows one customer's invoices from IHEAD, ordered by due date, with a Print button that hands
 * the open query to the report. setCustomer stores the customer number and company; each show
 * reruns the query with that number, so it is called before showing. FormCreate lays out the grid
 * and button at fixed sizes and adds the IHead table password once, while FormClose detaches the
 * grid, closes the query and withdraws the password.
 */
#include "registers/CustInvoices.h"
#include "core/Money.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "registers/qrCustInv.h"
#include "widgets/DbGrid.h"

#include <QPushButton>

namespace {

// Fixed pixel sizes of the client width and of the Print button.
constexpr int ClientWidth = 640;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;

}  // namespace

TfmCustInvoices::TfmCustInvoices(TfmqrCustInv* report, QWidget* parent) : widgets::Form(parent), m_report(report)
{
    setObjectName(QStringLiteral("fmCustInvoices"));
    setWindowTitle(QStringLiteral("Customers invoices"));
    setHelpTopic(QStringLiteral("IDH_CustInvoices"));
    setHelpContext(39);
    addBackItem();  // closing withdraws the table password
    addHelpItem();

    gdInvoices = new widgets::DbGrid(panel());
    gdInvoices->setObjectName(QStringLiteral("gdInvoices"));
    gdInvoices->setFitColumns(true);
    btnPrint = new QPushButton(QStringLiteral("Print"), panel());
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setAutoDefault(false);
    platform::connectCommand(btnPrint, &QPushButton::clicked, this, &TfmCustInvoices::btnPrintClick);
    FormCreate();
}

TfmCustInvoices::~TfmCustInvoices()
{
    delete gdInvoices;  // its model reads the query
}

void TfmCustInvoices::FormCreate()
{
    // Example: a usable height of 900 gives a grid 600 high, a client 635 high, and the button at
    // x 282, y 605.
    const int gridHeight = platform::screenSize().usableHeight * 2 / 3;
    setClientSize(ClientWidth, gridHeight + 5 + ButtonHeight + 5);
    gdInvoices->setGeometry(0, 0, ClientWidth, gridHeight);
    btnPrint->setGeometry((ClientWidth - ButtonWidth) / 2, gridHeight + 5, ButtonWidth, ButtonHeight);

    sInvoices = std::make_unique<data::Session>(QStringLiteral("sInvoices"), core::startupValues().dataFolder);
    // Added once at creation, while FormClose removes it on every close.
    sInvoices->addTablePassword(QStringLiteral("IHead"));
    m_invoices = std::make_unique<data::Query>(*sInvoices);
    gdInvoices->setDataSet(*m_invoices,
                           {{QStringLiteral("Invoice no")},
                            {QStringLiteral("Invoice date")},
                            {QStringLiteral("Total")},
                            {QStringLiteral("Due")},
                            {QStringLiteral("Paid")},
                            {QStringLiteral("Delay")}});
}

void TfmCustInvoices::setCustomer(const QString& customerNo, const QString& company)
{
    m_customerNo = customerNo;
    m_company = company;
}

void TfmCustInvoices::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    FormActivate();
}

void TfmCustInvoices::FormActivate()
{
    try {
        // Closed first so the SQL and parameter can be set again; every show reads the invoices
        // anew.
        m_invoices->close();
        m_invoices->setSql(
            QStringList{QStringLiteral("SELECT \"Invoice no\", \"Invoice date\", Total, Due, Paid, Delay"),
                        QStringLiteral("FROM IHEAD "), QStringLiteral("WHERE \"Customer no\" = :CustNo ORDER BY Due")});
        // The customer number is bound as a parameter, not written into the SQL text.
        m_invoices->setParam(QStringLiteral("CustNo"), data::Value(m_customerNo));
        m_invoices->open();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
}

void TfmCustInvoices::btnPrintClick()
{
    // Nothing prints without a report or while the query failed to open.
    if (!m_report || !m_invoices->isOpen())
        return;
    m_report->setCustomer(m_customerNo, m_company);
    m_report->preview(*m_invoices);
}

void TfmCustInvoices::FormClose()
{
    // The grid is detached before the query closes, and the password goes last.
    gdInvoices->clearDataSet();
    m_invoices->close();
    sInvoices->removeTablePassword(QStringLiteral("IHead"));
}
