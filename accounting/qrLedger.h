#pragma once

// The ledger on paper (TfmqrLedger).

#include "accounting/ReportParts.h"
#include "report/Report.h"

// "Ledger" on paper: the chosen groups one after the other, each with its number and name
// in bold and its transactions of the period (date, text, amount). The daybook window runs
// it over the ledger's work table.
class TfmqrLedger {
public:
    TfmqrLedger();

    report::Report& report() { return m_report; }

    accounting::PeriodHeader header;
    report::Band* QRGroup1;  // a heading for each group

private:
    report::Report m_report;
};
