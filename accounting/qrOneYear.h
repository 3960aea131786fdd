#pragma once

// The fixed assets' values of one year on paper (TfmqrOneYear).

#include "accounting/AssetReportParts.h"
#include "core/Money.h"
#include "report/Report.h"

#include <memory>

namespace data {
class DataSet;
}

// "Fixed assets", "Values year" Y: every asset with its depreciation and rest value in year
// Y (0 for an asset whose schedule does not reach Y), and the sums of both for the assets
// that have the year. Created for one print by the one-year window.
class TfmqrOneYear {
public:
    TfmqrOneYear();

    report::Report& report() { return qrOneYear; }
    // Counts the pages, writes the count into the header and shows the values of the
    // assets in the print preview until it closes.
    void preview(data::DataSet& assets);
    // Points the report at the rows (for tests that lay it out without a preview).
    void setRows(report::DataSource& rows) { qrOneYear.source = &rows; }

    report::Label* psqrlbYear;
    report::Label* psqrlbPageAmount;
    report::Label* qrlbYearDepreciation;
    report::Label* qrlbYearRest;
    report::Label* qrlbDepreciationTotal;
    report::Label* qrlbRestTotal;

    // The chosen year and the sums over the assets that have it; the sums start again at
    // every run of the report.
    int SelectedYear = 0;
    core::Money YearDepreciationTotal;
    core::Money YearRestTotal;

private:
    void qrOneYearBeforePrint();
    void DetailBand1BeforePrint();
    void QRBand2BeforePrint();

    report::Report qrOneYear;
    std::unique_ptr<accounting::AssetIdentityPart> m_identity;
};
