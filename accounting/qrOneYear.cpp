/*
 * Builds the one-year fixed-assets report and keeps running totals. Each detail band places the
 * asset's identity part and searches the asset's schedule years for the one equal to SelectedYear.
 * It prints that year's depreciation and rest value and adds them to the totals. The report's
 * beforePrint zeroes the totals at the start of every run, and the summary band prints them.
 * preview sets the source, counts pages, shows the preview and detaches the source.
 */
#include "accounting/qrOneYear.h"

#include "accounting/Depreciation.h"
#include "core/SystemFormats.h"
#include "printing/DataSetSource.h"

namespace {

constexpr double HeadingTop = 0;
constexpr double DetailHeight = 26;
constexpr double SummaryHeight = 8;
constexpr double TotalsTop = 1.5;

// A value that cannot convert to Money, such as an invalid QVariant, counts as a default Money.
core::Money moneyOf(const QVariant& value)
{
    return value.canConvert<core::Money>() ? value.value<core::Money>() : core::Money();
}

}  // namespace

TfmqrOneYear::TfmqrOneYear()
{
    using namespace accounting;
    report::Report& r = qrOneYear;
    setUpAssetsReport(r, QStringLiteral("Fixed assets"));
    const AssetsPageHeader header = addAssetsPageHeader(r, true);
    psqrlbYear = header.psqrlbYear;
    psqrlbPageAmount = header.psqrlbPageAmount;

    report::Band* detail = r.addBand(report::BandKind::Detail, DetailHeight, QStringLiteral("DetailBand1"));
    m_identity = std::make_unique<AssetIdentityPart>(*detail);
    const QFont heading = report::font(QStringLiteral("Arial"), 8);
    inColumn(detail->addLabel(QStringLiteral("qrlbDepreciation"), QStringLiteral("Depreciation"), 0, HeadingTop),
             DepreciationColumn)
        ->font = heading;
    inColumn(detail->addLabel(QStringLiteral("qrlbRest"), QStringLiteral("Rest value"), 0, HeadingTop), RestColumn)
        ->font = heading;
    qrlbYearDepreciation =
        inColumn(detail->addLabel(QStringLiteral("qrlbYearDepreciation"), QString(), 0, ValuesTop), DepreciationColumn);
    qrlbYearRest = inColumn(detail->addLabel(QStringLiteral("qrlbYearRest"), QString(), 0, ValuesTop), RestColumn);
    detail->beforePrint = [this](report::Band&, bool&) { DetailBand1BeforePrint(); };

    report::Band* summary = r.addBand(report::BandKind::Summary, SummaryHeight, QStringLiteral("QRBand2"));
    summary->keepWithLastDetail = true;
    const QFont bold = report::font(QStringLiteral("Arial"), 10, report::Bold);
    qrlbDepreciationTotal = inColumn(
        summary->addLabel(QStringLiteral("qrlbDepreciationTotal"), QString(), 0, TotalsTop), DepreciationColumn);
    qrlbDepreciationTotal->font = bold;
    qrlbRestTotal = inColumn(summary->addLabel(QStringLiteral("qrlbRestTotal"), QString(), 0, TotalsTop), RestColumn);
    qrlbRestTotal->font = bold;
    summary->beforePrint = [this](report::Band&, bool&) { QRBand2BeforePrint(); };

    r.beforePrint = [this](report::Report&, bool&) { qrOneYearBeforePrint(); };
}

void TfmqrOneYear::qrOneYearBeforePrint()
{
    // Each run (the page count, the preview, a print) sums from nothing.
    YearDepreciationTotal = core::Money();
    YearRestTotal = core::Money();
}

void TfmqrOneYear::DetailBand1BeforePrint()
{
    // Without a source, nothing is placed and the year labels keep their earlier captions.
    const report::DataSource* rows = qrOneYear.source;
    if (!rows)
        return;
    m_identity->placeRows(*rows);
    // The first schedule year that is the chosen one.
    for (int n = 1; n <= accounting::MaxScheduleYears; ++n) {
        // Each year cell is compared as a whole number. If SelectedYear equals the value in "Year
        // 3", the band takes "Depreciation  year 3" and "Rest year 3". Invalid cells are skipped,
        // and only the first match counts.
        const QVariant year = rows->value(QStringLiteral("Year %1").arg(n));
        if (!year.isValid() || year.toLongLong() != SelectedYear)
            continue;
        const core::Money depreciation = moneyOf(rows->value(QStringLiteral("Depreciation  year %1").arg(n)));
        const core::Money rest = moneyOf(rows->value(QStringLiteral("Rest year %1").arg(n)));
        qrlbYearDepreciation->caption = core::formatCurrency(depreciation);
        qrlbYearRest->caption = core::formatCurrency(rest);
        // The totals grow only from the matched year, so an asset whose schedule lacks that year
        // adds nothing.
        YearDepreciationTotal += depreciation;
        YearRestTotal += rest;
        return;
    }
    // When no schedule year matches, both columns show a default Money in currency format instead
    // of the previous asset's values.
    qrlbYearDepreciation->caption = core::formatCurrency(core::Money());
    qrlbYearRest->caption = core::formatCurrency(core::Money());
}

void TfmqrOneYear::QRBand2BeforePrint()
{
    // The summary prints after the last detail band, so the totals hold every asset of this run.
    qrlbDepreciationTotal->caption = core::formatCurrency(YearDepreciationTotal);
    qrlbRestTotal->caption = core::formatCurrency(YearRestTotal);
}

void TfmqrOneYear::preview(data::DataSet& assets)
{
    printing::DataSetSource rows(assets);
    qrOneYear.source = &rows;
    // Counting lays the report out once and runs the print hooks. The report's beforePrint zeroes
    // the totals again when the preview begins, so the preview does not sum twice.
    psqrlbPageAmount->caption = QString::number(qrOneYear.countPages());
    qrOneYear.previewModal();
    qrOneYear.source = nullptr;
}
