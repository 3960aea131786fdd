#pragma once

// The fixed-assets list with depreciation schedules on paper (TfmqrAssets1).

#include "accounting/AssetReportParts.h"
#include "report/Report.h"

#include <memory>

namespace data {
class DataSet;
}

// "Fixed assets": every asset with its identity and start values at the left and its
// depreciation schedule at the right, ten lines of year, depreciation and rest value (empty
// lines blank). Created for one print by the fixed-assets window.
class TfmqrAssets1 {
public:
    TfmqrAssets1();

    report::Report& report() { return qrAssets1; }
    // Counts the pages, writes the count into the header and shows the list of the
    // assets in the print preview until it closes.
    void preview(data::DataSet& assets);
    // Points the report at the rows (for tests that lay it out without a preview).
    void setRows(report::DataSource& rows) { qrAssets1.source = &rows; }

    report::Label* psqrlbPageAmount;

private:
    void DetailBand1BeforePrint();

    report::Report qrAssets1;
    std::unique_ptr<accounting::AssetIdentityPart> m_identity;
};
