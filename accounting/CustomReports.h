#pragma once

// The custom reports window (TfmCustomReports, "Custom reports"): sums of chosen groups.

#include "accounting/NoteSums.h"
#include "widgets/Form.h"

#include <memory>

namespace widgets {
class DateBox;
}
class TfmqrCustomR;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Custom reports": a shortened accounting report of the groups the user picks, each
// with its sum for a period, and the profit or loss of the chosen income and expense
// groups. Every opening starts with no group chosen.
class TfmCustomReports : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmCustomReports(QWidget* parent = nullptr);
    ~TfmCustomReports() override;

    widgets::DateBox* DateTimePicker1;  // from
    widgets::DateBox* DateTimePicker2;  // to
    widgets::DbGrid* gdGrupper;         // all groups: click to add
    widgets::DbGrid* gd1;               // the chosen groups: click to delete
    QAction* mnBack;
    QAction* mnPrint;
    QAction* mnHelp;

    void gdGrupperCellClick();
    void gd1CellClick();
    void mnUtskriftClick();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void CreateTempAccount();
    void CreateTempGrupp();
    void FillCustomAccount(accounting::Period period);
    void PrepareCustomReport(TfmqrCustomR& form, accounting::Period period);

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_groups;       // dbGrupper
    std::unique_ptr<data::Table> m_tempGrupp;    // dbTempGrupp
    std::unique_ptr<data::Table> m_tempAccount;  // dbTempAccount
};
