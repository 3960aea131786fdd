/*
 * Sets up the register list reports, fills their detail bands from tables of caption and field
 * entries, and shows a form's report over a data set in a modal preview.
 */
#include "documents/RegisterList.h"

#include "core/StartupValues.h"
#include "documents/ListPage.h"
#include "printing/DataSetSource.h"
#include "report/Report.h"

namespace documents {

void setUpRegisterList(report::Report& r, const QString& heading, double footerHeightMm)
{
    const core::StartupValues& values = core::startupValues();
    r.title = heading;
    r.page.orientation = report::Orientation::Portrait;
    r.page.margins = {25, double(values.topMargin), 10, double(values.bottomMargin)};
    // 175 mm is 210 mm less the 25 mm and 10 mm side margins set just above.
    r.bandWidthMm = 175;
    r.font = report::font(QStringLiteral("Arial"), 10);
    r.printIfEmpty = true;
    r.lastPageFooter = true;
    // In this title band the company name sits at 6.4 mm; the date format of the report is set by
    // addListTitleBand.
    addListTitleBand(r, heading, 6.4);

    report::Band* footer = r.addBand(report::BandKind::PageFooter, footerHeightMm, QStringLiteral("PageFooterBand1"));
    report::SystemData* page =
        footer->addSystemData(QStringLiteral("qrsdPageNumber"), report::SystemDataKind::PageNumber, 0, 4.2);
    page->alignment = report::Align::Right;
    page->alignToBand = true;
}

void addEntries(report::Band& detail, std::span<const ListEntry> entries)
{
    // Both fonts are built once and copied into each caption label, bold or italic per entry.
    const QFont italic = report::font(QStringLiteral("Arial"), 8, report::Italic);
    const QFont bold = report::font(QStringLiteral("Arial"), 8, report::Bold);
    for (const ListEntry& e : entries) {
        const QString name = QLatin1String(e.name);
        if (e.caption)
            detail.addLabel(QStringLiteral("qrlb") + name, QLatin1String(e.caption), e.captionLeft, e.captionTop)
                ->font = e.bold ? bold : italic;
        detail.addDataText(QStringLiteral("qrdb") + name, QLatin1String(e.field), e.valueLeft, e.valueTop);
    }
}

void RegisterListForm::preview(data::DataSet& rows)
{
    printing::DataSetSource source(rows);
    // The data source lives only in this stack frame, so the pointer is cleared once the modal
    // preview returns; left set, it would point the report at a destroyed object.
    m_report.source = &source;
    m_report.previewModal();
    m_report.source = nullptr;
}

}  // namespace documents
