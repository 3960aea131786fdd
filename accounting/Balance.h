#pragma once

// The accounting report window (TfmBalance, "Accounting report"): sums of a period by class.

#include "accounting/NoteSums.h"
#include "widgets/Form.h"

#include <memory>

namespace widgets {
class DateBox;
}
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfmqrBalance;

namespace data {
class Session;
class Table;
}  // namespace data

// "Accounting report": the transactions of a period summed by the class of their group
// (assets, liabilities, income, expense) and the profit or loss, each for the period and
// from the first transaction to the period's end; and the printout of every group's sums.
class TfmBalance : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmBalance(QWidget* parent = nullptr);
    ~TfmBalance() override;

    widgets::DateBox* DateTimePicker1;  // from
    widgets::DateBox* DateTimePicker2;  // to
    QPushButton* btnCalc;
    QLineEdit* edAssetsPeriod;
    QLineEdit* edLiabilitiesPeriod;
    QLineEdit* edIncomePeriod;
    QLineEdit* edExpencePeriod;
    QLineEdit* edProfitLossPeriod;
    QLineEdit* edAssetsTotal;
    QLineEdit* edLiabilitiesTotal;
    QLineEdit* edIncomeTotal;
    QLineEdit* edExpenceTotal;
    QLineEdit* edProfitLossTotal;
    QPlainTextEdit* Memo1;
    QAction* mnBack;
    QAction* Utskrift1;
    QAction* mnHelp;

    void btnCalcClick();
    void mnUtskriftClick();

    // The ten totals behind the result boxes, as the last "Calculate" left them.
    const accounting::BalanceTotals& totals() const { return m_totals; }

private:
    void FormCreate();
    accounting::Period period() const;
    void showTotals();
    void CreateTempAccount();
    void FillTempAccount(accounting::Period period);
    void PrepareBalanceReport(TfmqrBalance& form, accounting::Period period);

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_tempAccount;  // dbTempAccount
    accounting::BalanceTotals m_totals;
};
