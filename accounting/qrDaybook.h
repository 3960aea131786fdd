#pragma once

// The daybook on paper (TfmqrDaybook).

#include "accounting/ReportParts.h"
#include "report/Report.h"

namespace report {
class DataText;
}

// "Daybook" on paper: the transactions of a period date by date, each with its group's
// number and name and its amount. The daybook window runs it over the transactions.
class TfmqrDaybook {
public:
    TfmqrDaybook();

    report::Report& report() { return m_report; }

    accounting::PeriodHeader header;
    report::Band* QRGroup1;      // a heading for each date
    report::DataText* qrdbName;  // the group's name, looked up by the row's group number

private:
    report::Report m_report;
};
