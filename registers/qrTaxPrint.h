#pragma once

// The printed list of tax rates (TfmqrTaxPrint).

#include "report/Report.h"

namespace data {
class DataSet;
}
namespace report {
class DataSource;
}

// The printed list of tax rates: logotype, heading "Taxes", company name and date, and one
// line per tax in the tax register's order. Created with the tax register, which hands it
// its table when the user prints.
class TfmqrTaxPrint {
public:
    TfmqrTaxPrint();
    ~TfmqrTaxPrint();

    report::Report& report() { return m_report; }
    // Shows the list of the table's rows in the print preview and waits for it to close.
    void preview(data::DataSet& taxes);
    // Points the report at the rows (for tests that lay it out without a preview).
    void setRows(report::DataSource& rows) { m_report.source = &rows; }

private:
    report::Report m_report;
};
