#include "receivables/Expected.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"
#include "platform/Commands.h"
#include "platform/Progress.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An archive date of day 0 counts as no archive date.
const QString NotArchivedPrintedInvoice =
    QStringLiteral(" ((Archived = :Nolldatum) OR (Archived IS NULL))\n AND (Printed = 1)");
const QString OnlyInvoices = QStringLiteral(" AND (Document = 'Invoice')");

// One pass for both sums: the totals of invoices without a registered payment (no rest)
// and the rests of the others.
const QStringList UnpaidTotalsAndRests = {
    QStringLiteral("Select SUM(CASE WHEN Rest IS NULL THEN Total END) AS Summerat, SUM(Rest) AS Kvar FROM IHEAD"),
    QStringLiteral(" WHERE"), NotArchivedPrintedInvoice, OnlyInvoices};

}  // namespace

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
    platform::connectCommand(btnStang, &QPushButton::clicked, this, &TfmExpected::btnStangClick);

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
    FormActivate();  // counted on opening; activations count again only after a change
}

bool TfmExpected::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return widgets::Form::event(event);
}

core::Money TfmExpected::ExpectedAmount()
{
    m_query->setSql(UnpaidTotalsAndRests);
    m_query->setParam(QStringLiteral("Nolldatum"), core::Date::fromDayNumber(0));
    m_query->open();
    // An empty sum reads as 0.
    const core::Money sum = m_query->fieldByName(QStringLiteral("Summerat")).asMoney()
        + m_query->fieldByName(QStringLiteral("Kvar")).asMoney();
    m_query->close();
    return sum;
}

std::int64_t TfmExpected::invoicesVersion()
{
    if (m_invoices.empty())
        m_session->attachForQuery(QStringLiteral("IHead"), m_invoices);
    data::Query version(*m_session);
    version.setSql(QStringLiteral("PRAGMA \"IHead\".data_version"));
    version.open();
    return version.field(0).asInt();
}

void TfmExpected::FormActivate()
{
    if (m_counting)
        return;  // activated again by the progress dialog of the count
    m_counting = true;
    struct Done {
        bool& counting;
        ~Done() { counting = false; }
    } done{m_counting};
    // The version is read before the sums: a change while they are counted is counted again.
    const std::int64_t version = invoicesVersion();
    if (m_countedVersion == version)
        return;
    platform::Progress progress(QStringLiteral("Adding up the expected payments..."), 0);
    m_query->setProgress(&progress);
    try {
        const core::Money amount = ExpectedAmount();
        m_query->setProgress(nullptr);
        lbSumma2->setText(core::formatCurrency(amount, 12));
        m_countedVersion = version;
    } catch (const core::MoneyOverflow& e) {
        // Said in place of the sum: a message box would activate the window, and count, again.
        m_query->setProgress(nullptr);
        m_query->close();
        lbSumma2->setText(QString::fromUtf8(e.what()));
        m_countedVersion = version;
    } catch (const data::EngineError& e) {
        m_query->setProgress(nullptr);
        m_query->close();
        if (!data::Query::isCancellation(e))
            throw;
        lbSumma2->setText(QString());  // cancelled: no sum, and counted again on the next activation
    }
}

void TfmExpected::btnStangClick() { close(); }

void TfmExpected::FormClose()
{
    m_query->close();
    m_invoices.clear();
    m_session->removeTablePassword(QStringLiteral("IHead"));
}
