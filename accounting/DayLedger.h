#pragma once

// The daybook and ledger window (TfmDayLedger, "Daybook/Ledger"): transactions of a period.

#include "accounting/NoteSums.h"
#include "widgets/Form.h"

#include <memory>

class QButtonGroup;
namespace widgets {
class DateBox;
}
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class TfmqrDaybook;
class TfmqrLedger;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Daybook/Ledger": prints the transactions of a period date by date (daybook) or group
// by group for the groups the user chooses (ledger).
class TfmDayLedger : public widgets::Form {
    Q_OBJECT
public:
    enum Printout { Daybook = 0, Ledger = 1 };

    explicit TfmDayLedger(QWidget* parent = nullptr);
    ~TfmDayLedger() override;

    QGroupBox* rg1;  // "Daybook", "Ledger"
    widgets::DateBox* dtpFromDate;
    widgets::DateBox* dtpTomDate;
    QWidget* pnlAccounts;        // the group choice, shown for the ledger only
    widgets::DbGrid* gdGrupper;  // all groups: click to add
    widgets::DbGrid* gd1;        // the chosen groups: click to delete
    QPushButton* btnAll;
    QPlainTextEdit* Memo1;
    QAction* mnBack;
    QAction* mnPrint;
    QAction* mnHelp;

    // The chosen printout, as the radio group's item index; setting it clicks the item.
    int rg1ItemIndex() const;
    void setRg1ItemIndex(int index);

    void rg1Click();
    void gdGrupperCellClick();
    void gd1CellClick();
    void btnAllClick();
    void mnPrintClick();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void CreateTempGrupp();
    void CreateTempNotes();
    void FillTempNotes(accounting::Period period);
    void printDaybook(accounting::Period period);
    void printLedger(accounting::Period period);
    void PrepareDaybookReport(TfmqrDaybook& form, accounting::Period period);
    void PrepareLedgerReport(TfmqrLedger& form, accounting::Period period);

    QButtonGroup* m_rg1Items;
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_notes;      // dbNoteringar, in date order
    std::unique_ptr<data::Table> m_groups;     // dbGrupper, for the group choice
    std::unique_ptr<data::Table> m_tempGrupp;  // dbTempGrupp
    std::unique_ptr<data::Table> m_tempNotes;  // dbTempNoteringar
};
