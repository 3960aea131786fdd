#pragma once

// The accounting report on paper (TfmqrBalance).

#include "accounting/ReportParts.h"
#include "report/Report.h"

// "Accounting report" on paper: every group with its sum of the period and its sum from
// the beginning (in italics), under headings of the group types, and the profit or loss
// of both. The accounting report window fills it from its work table and previews it.
class TfmqrBalance {
public:
    TfmqrBalance();

    report::Report& report() { return m_report; }

    accounting::PeriodHeader header;  // psqrlbFromDate, psqrlbToDate, psqrlbPageAmount
    report::Band* QRGroup1;           // a heading whenever the type changes
    report::Label* qrlbPeriodProfitLoss;
    report::Label* qrlbTotalProfitLoss;

private:
    report::Report m_report;
};
