#pragma once

// The printed invoice history of one customer (TfmqrCustInv).

#include "report/Report.h"

namespace data {
class DataSet;
}
namespace report {
class DataSource;
class Label;
}  // namespace report

// "Customer - sales": the printed invoice history of one customer, one line per invoice
// with its dates, total, payment date and delay, under a header naming the customer.
// Created with the history window, which hands it the customer and its rows.
class TfmqrCustInv {
public:
    TfmqrCustInv();

    report::Report& report() { return m_report; }
    // The customer named in the column header of every page.
    void setCustomer(const QString& customerNo, const QString& company);
    // Shows the rows of the data set in the print preview and waits for it to close.
    void preview(data::DataSet& invoices);
    // Points the report at the rows (for tests that lay it out without a preview).
    void setRows(report::DataSource& rows) { m_report.source = &rows; }

    report::Label* qrlbCustomerNo;
    report::Label* qrlbCustomerCompany;

private:
    report::Report m_report;
};
