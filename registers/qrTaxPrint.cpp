/*
 * Builds the printed tax list in code. A title band holds the logo, a centred heading with a note,
 * and the company name and date on the right. A column header and a detail band then print the
 * Description and Percent columns at the same two left edges. preview points the report at the
 * given data set only while the modal preview runs.
 */
#include "registers/qrTaxPrint.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "printing/DataSetSource.h"

#include "documents/Logo.h"
#include <QPageSize>
#include <QPrinterInfo>

TfmqrTaxPrint::TfmqrTaxPrint()
{
    const core::StartupValues& values = core::startupValues();
    report::Report& r = m_report;
    r.title = QStringLiteral("Taxes");
    // The printer's default paper.
    const QPageSize paper = QPrinterInfo::defaultPrinter().defaultPageSize();
    // Letter paper maps to Letter. Any other valid size except A4 becomes Custom with its size in
    // millimetres. An invalid size, or A4, leaves page.paper as it was.
    if (paper.isValid() && paper.id() == QPageSize::Letter)
        r.page.paper = report::Paper::Letter;
    else if (paper.isValid() && paper.id() != QPageSize::A4) {
        r.page.paper = report::Paper::Custom;
        // For example, a Legal default becomes Custom at 215.9 x 355.6 mm.
        r.page.customSizeMm = paper.size(QPageSize::Millimeter);
    }
    // The top and bottom margins come from the startup values; the other two are fixed at 15 and
    // 10.
    r.page.margins = {15, double(values.topMargin), 10, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Arial"), 10);
    // Used by the date system data in the title band.
    r.dateFormat = core::systemFormats().shortDateFormat;

    report::Band* title = r.addBand(report::BandKind::Title, 31.8, QStringLiteral("TitleBand1"));
    documents::addLogo(*title, 4.0, 2.6, 50.3, 25.1);
    report::Label* heading = title->addLabel(QStringLiteral("qrlbTaxes"), QStringLiteral("Taxes"), 0, 2.6);
    heading->font = report::font(QStringLiteral("Arial"), 14, report::Bold);
    heading->alignment = report::Align::Center;
    heading->alignToBand = true;
    // Placed at 10.0, under the heading at 2.6, and centred like it.
    report::Label* used = title->addLabel(QStringLiteral("qrlbUsed"), QStringLiteral("(used in invoicing)"), 0, 10.0);
    used->alignment = report::Align::Center;
    used->alignToBand = true;
    report::Label* company = title->addLabel(QStringLiteral("qrlbCompany"), values.company.name, 0, 2.6);
    company->font = report::font(QStringLiteral("Arial"), 12);
    company->alignment = report::Align::Right;
    company->alignToBand = true;
    // Placed at 9.0, under the company name at 2.6, and right-aligned like it.
    report::SystemData* date = title->addSystemData(QStringLiteral("qrsdDate"), report::SystemDataKind::Date, 0, 9.0);
    date->alignment = report::Align::Right;
    date->alignToBand = true;

    report::Band* columns = r.addBand(report::BandKind::ColumnHeader, 7.4, QStringLiteral("ColumnHeaderBand1"));
    const QFont captionFont = report::font(QStringLiteral("Times New Roman"), 8, report::Bold);
    columns->addLabel(QStringLiteral("qrlbDescription"), QStringLiteral("Description"), 3.4, 1.5)->font = captionFont;
    // The captions share the left edges 3.4 and 141.0 with the data texts below, so each caption
    // stands over its column.
    columns->addLabel(QStringLiteral("qrlbPercent"), QStringLiteral("%"), 141.0, 1.5)->font = captionFont;

    report::Band* detail = r.addBand(report::BandKind::Detail, 7.4, QStringLiteral("DetailBand1"));
    const QFont rowFont = report::font(QStringLiteral("Times New Roman"), 10);
    detail->addDataText(QStringLiteral("qrdbDescription"), QStringLiteral("Description"), 3.4, 1.0)->font = rowFont;
    detail->addDataText(QStringLiteral("qrdbPercent"), QStringLiteral("Percent"), 141.0, 1.0)->font = rowFont;
}

TfmqrTaxPrint::~TfmqrTaxPrint() = default;

void TfmqrTaxPrint::preview(data::DataSet& taxes)
{
    // rows exists only during this call, so source is set to null again after the preview closes.
    printing::DataSetSource rows(taxes);
    m_report.source = &rows;
    m_report.previewModal();
    m_report.source = nullptr;
}
