#pragma once

// The printed list of accounting groups (TfmqrGrouplist).

#include "printing/DataSetSource.h"
#include "report/Report.h"

namespace data {
class DataSet;
}

// The printed list of accounting groups: logotype, heading "Groups", company name, date and
// "Page n of N" on every page, then one line per group in the table's order. It moves the
// table it is given while it prints.
class TfmqrGrouplist {
public:
    explicit TfmqrGrouplist(data::DataSet& groups);

    report::Report& report() { return qrGroups; }
    // The page-count pass: lays the report out once and writes the count into the header.
    int countPages();
    // Counts the pages, then shows the list in the print preview and waits for it to close.
    void preview();

private:
    printing::DataSetSource m_rows;
    report::Report qrGroups;
    report::Label* psqrlbPageAmount = nullptr;
};
