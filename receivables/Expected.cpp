#include "receivables/Expected.h"

#include "core/StartupValues.h"
#include "data/Query.h"
#include "data/Session.h"
#include "platform/SystemFormats.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An archive date of day 0 counts as no archive date.
const QString NotArchivedPrintedInvoice =
    QStringLiteral(" ((Archived = :Nolldatum) OR (Archived IS NULL))\n AND (Printed = 1)");
const QString OnlyInvoices = QStringLiteral(" AND (Document = 'Invoice')");

const QStringList UnpaidTotals = {QStringLiteral("Select SUM(Total)AS Summerat FROM IHEAD"), QStringLiteral(" WHERE"),
                                  NotArchivedPrintedInvoice, QStringLiteral(" And (Rest IS NULL)"), OnlyInvoices};
const QStringList Rests = {QStringLiteral("Select SUM(Rest)AS Kvar FROM IHEAD"), QStringLiteral(" WHERE"),
                           NotArchivedPrintedInvoice, OnlyInvoices};

} // namespace

TfmExpected::TfmExpected(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmExpected"));
    setWindowTitle(QStringLiteral("Expected payments"));
    setHelpContext(60);
    setEscapeCloses(true);  // as its Close button does

    lbTitle = new QLabel(QStringLiteral("Printed, unsettled invoices"), panel());
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setAlignment(Qt::AlignHCenter);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    lbSumma1 = new QLabel(QStringLiteral("Sum:"), panel());
    lbSumma1->setObjectName(QStringLiteral("lbSumma1"));
    lbSumma2 = new QLabel(panel());
    lbSumma2->setObjectName(QStringLiteral("lbSumma2"));
    lbSumma2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbSumma2->setMinimumWidth(120);
    btnStang = new QPushButton(QStringLiteral("Close"), panel());
    btnStang->setObjectName(QStringLiteral("btnStang"));
    connect(btnStang, &QPushButton::clicked, this, &TfmExpected::btnStangClick);

    auto* sum = new QHBoxLayout;
    sum->addStretch(1);
    sum->addWidget(lbSumma1);
    sum->addWidget(lbSumma2);
    sum->addStretch(1);
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    layout->addWidget(lbTitle);
    layout->addLayout(sum);
    layout->addWidget(btnStang, 0, Qt::AlignHCenter);
    setClientSize(300, 130);

    FormCreate();
}

TfmExpected::~TfmExpected() = default;

void TfmExpected::FormCreate()
{
    m_session = std::make_unique<data::Session>(QStringLiteral("sFH"), core::startupValues().dataFolder);
    m_session->addTablePassword(QStringLiteral("IHead"));
    m_query = std::make_unique<data::Query>(*m_session);
}

bool TfmExpected::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return widgets::Form::event(event);
}

core::Money TfmExpected::sumOf(const QStringList& sql, const QString& column)
{
    m_query->setSql(sql);
    m_query->setParam(QStringLiteral("Nolldatum"), core::Date::fromDayNumber(0));
    m_query->open();
    const core::Money sum = m_query->fieldByName(column).asMoney();  // an empty sum reads as 0
    m_query->close();
    return sum;
}

core::Money TfmExpected::ExpectedAmount()
{
    return sumOf(UnpaidTotals, QStringLiteral("Summerat")) + sumOf(Rests, QStringLiteral("Kvar"));
}

void TfmExpected::FormActivate()
{
    try {
        lbSumma2->setText(platform::formatCurrency(ExpectedAmount(), 12));
    } catch (const core::MoneyOverflow& e) {
        // Said in place of the sum: a message box would activate the window, and count, again.
        m_query->close();
        lbSumma2->setText(QString::fromUtf8(e.what()));
    }
}

void TfmExpected::btnStangClick() { close(); }

void TfmExpected::FormClose()
{
    m_query->close();
    m_session->removeTablePassword(QStringLiteral("IHead"));
}
