#pragma once

// The custom accounting report on paper (TfmqrCustomR).

#include "accounting/ReportParts.h"
#include "report/Report.h"

// "Custom accounting report" on paper: the groups the user chose, each with its sum of the
// period, under headings of the group types, and the profit or loss of the chosen income
// and expense groups. The custom reports window fills it and previews it.
class TfmqrCustomR {
public:
    TfmqrCustomR();

    report::Report& report() { return m_report; }

    accounting::PeriodHeader header;  // in the title band, on the first page
    report::Band* QRGroup1;
    report::Label* qrlbPPeriodProfitLoss;

private:
    report::Report m_report;
};
