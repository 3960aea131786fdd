/*
 * Builds the fixed-assets report: the shared assets page and header, then one detail band per
 * asset. Each band holds the shared identity part at the left and a schedule of up to
 * MaxScheduleYears lines of year, depreciation and rest value. preview binds a data set as the
 * source only for the page count and the preview, then detaches it.
 */
#include "accounting/qrAssets1.h"

#include "accounting/Depreciation.h"
#include "printing/DataSetSource.h"

namespace {

constexpr double HeadingTop = 0;
constexpr double LineStep = 4.2;
// Each schedule line is 4.2 mm high, so ten schedule years take 42 mm below ValuesTop, with 1.5 mm
// added at the bottom.
constexpr double DetailHeight = accounting::ValuesTop + accounting::MaxScheduleYears * LineStep + 1.5;

}  // namespace

TfmqrAssets1::TfmqrAssets1()
{
    using namespace accounting;
    report::Report& r = qrAssets1;
    setUpAssetsReport(r, QStringLiteral("Fixed assets"));
    psqrlbPageAmount = addAssetsPageHeader(r, false).psqrlbPageAmount;

    report::Band* detail = r.addBand(report::BandKind::Detail, DetailHeight, QStringLiteral("DetailBand1"));
    m_identity = std::make_unique<AssetIdentityPart>(*detail);

    const QFont heading = report::font(QStringLiteral("Arial"), 8);
    inColumn(detail->addLabel(QStringLiteral("qrlbYear"), QStringLiteral("Year"), 0, HeadingTop), YearColumn)->font =
        heading;
    inColumn(detail->addLabel(QStringLiteral("qrlbDepreciation"), QStringLiteral("Depreciation"), 0, HeadingTop),
             DepreciationColumn)
        ->font = heading;
    inColumn(detail->addLabel(QStringLiteral("qrlbRest"), QStringLiteral("Rest value"), 0, HeadingTop), RestColumn)
        ->font = heading;
    // Line n sits at ValuesTop + (n - 1) * 4.2 mm; n = 3 gives ValuesTop + 8.4. The field names
    // must match the data set's columns, including the two spaces in "Depreciation  year".
    for (int n = 1; n <= MaxScheduleYears; ++n) {
        const double top = ValuesTop + (n - 1) * LineStep;
        inColumn(detail->addDataText(QStringLiteral("qrdbYear%1").arg(n), QStringLiteral("Year %1").arg(n), 0, top),
                 YearColumn);
        inColumn(detail->addDataText(QStringLiteral("qrdbDepreciation%1").arg(n),
                                     QStringLiteral("Depreciation  year %1").arg(n), 0, top),
                 DepreciationColumn);
        inColumn(
            detail->addDataText(QStringLiteral("qrdbRest%1").arg(n), QStringLiteral("Rest year %1").arg(n), 0, top),
            RestColumn);
    }
    // The identity part is placed for each row just before its detail band prints.
    detail->beforePrint = [this](report::Band&, bool&) { DetailBand1BeforePrint(); };
}

void TfmqrAssets1::DetailBand1BeforePrint()
{
    // Without a source, as before preview or setRows, nothing is placed.
    if (qrAssets1.source)
        m_identity->placeRows(*qrAssets1.source);
}

void TfmqrAssets1::preview(data::DataSet& assets)
{
    printing::DataSetSource rows(assets);
    qrAssets1.source = &rows;
    // The count runs first, with the source set, so the header's N is written before the preview
    // lays the pages out. The source is cleared afterwards because rows is local and ends with
    // this call.
    psqrlbPageAmount->caption = QString::number(qrAssets1.countPages());
    qrAssets1.previewModal();
    qrAssets1.source = nullptr;
}
