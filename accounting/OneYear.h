#pragma once

// The one-year values dialog (TfmOneYear, "One year values"): asks for a year and prints its values.

#include "widgets/Form.h"

class QAction;
class QLineEdit;
class TfmqrOneYear;

// "One year values": asks for a year and prints the depreciation and rest value of every
// fixed asset in that year. Lives as long as the fixed-assets window, which shows it from
// its menu as often as the user asks; after a printout it closes itself.
class TfmOneYear : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmOneYear(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;  // up to four digits
    QAction* mnBack;
    QAction* mnPrint;
    QAction* mnHelp;

    void mnPrintClick();

private:
    void FormCreate();
    // The year as typed into the report's header, and as a number to look for.
    void SetReportYear(TfmqrOneYear& report, int year);
};
