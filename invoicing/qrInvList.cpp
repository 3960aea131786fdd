#include "invoicing/qrInvList.h"

#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "documents/ListPage.h"
#include "printing/DataSetSource.h"

TfmqrInvList::TfmqrInvList()
{
    const core::StartupValues& values = core::startupValues();
    m_session = std::make_unique<data::Session>(QStringLiteral("sInvList"), values.dataFolder);
    m_heads = std::make_unique<data::Table>(*m_session, QStringLiteral("Printhead"));
    m_rows = std::make_unique<data::Table>(*m_session, QStringLiteral("Printrow"));
    m_heads->open();
    m_rows->setIndexName(QStringLiteral("ID"));
    m_rows->setMaster(*m_heads, QStringLiteral("ID"), QStringLiteral("ID"));
    m_rows->open();
    m_headSource = std::make_unique<printing::DataSetSource>(*m_heads);
    m_rowSource = std::make_unique<printing::DataSetSource>(*m_rows);

    report::Report& r = m_report;
    r.title = QStringLiteral("From Invoice database");
    documents::useDefaultPrinterPaper(r.page);
    r.page.margins = {15, double(values.topMargin), 15, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Arial"), 10);
    r.source = m_headSource.get();
    buildBands();
}

TfmqrInvList::~TfmqrInvList() = default;

void TfmqrInvList::buildBands()
{
    report::Report& r = m_report;
    documents::addListTitleBand(r, QStringLiteral("From Invoice database"), 6.3);

    report::Band* head = r.addBand(report::BandKind::Detail, 7.4, QStringLiteral("DetailBand1"));
    head->addDataText(QStringLiteral("qrdbDocument"), QStringLiteral("Document"), 1.3, 0);
    head->addDataText(QStringLiteral("qrdbInvoiceNo"), QStringLiteral("Invoice no"), 25.4, 0);
    head->addDataText(QStringLiteral("qrdbInvoiceDate"), QStringLiteral("Invoice date"), 47.9, 0);
    head->addDataText(QStringLiteral("qrdbCustomer"), QStringLiteral("Customer"), 69.1, 0);
    report::DataText* total = head->addDataText(QStringLiteral("qrdbTotal"), QStringLiteral("Total"), 0, 0);
    total->alignment = report::Align::Right;
    total->alignToBand = true;

    report::Band* rows = r.addBand(report::BandKind::SubDetail, 6.6, QStringLiteral("SubDetailBand1"));
    rows->source = m_rowSource.get();  // follows the head through the "ID" index
    rows->addDataText(QStringLiteral("qrdbItem"), QStringLiteral("Item"), 7.9, 0);
    report::DataText* code = rows->addDataText(QStringLiteral("qrdbCode"), QStringLiteral("Code"), 15.9, 0);
    code->width = 19.8;
    code->wordWrap = true;
    code->autoStretch = true;
    // A long code could not break inside its narrow box: it may after the tenth character.
    code->format = [](const QVariant& value) {
        QString text = value.toString();
        if (text.size() > 10)
            text.insert(10, QLatin1Char(' '));
        return text;
    };
    report::DataText* description =
        rows->addDataText(QStringLiteral("qrdbDescription"), QStringLiteral("Description"), 37.0, 0);
    description->width = 63.5;
    description->wordWrap = true;
    description->autoStretch = true;
    rows->addDataText(QStringLiteral("qrdbQty"), QStringLiteral("Qty"), 101.9, 0);
    rows->addDataText(QStringLiteral("qrdbUnit"), QStringLiteral("Unit"), 112.4, 0);
    rows->addDataText(QStringLiteral("qrdbPrice"), QStringLiteral("Price"), 121.7, 0);
    rows->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"), 158.8, 0);
}

void TfmqrInvList::preview() { m_report.previewModal(); }
