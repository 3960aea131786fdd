#pragma once

// The fixed assets window (TfmAssets, "Fixed assets"): assets and their depreciation.

#include "contracts/Windows.h"
#include "widgets/Form.h"

#include <array>
#include <memory>

class QAction;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
class DbNavigator;
}  // namespace widgets

// "Fixed assets": the register of fixed assets, each with a start value, a start year and
// the years over which it is written off in equal amounts. "Save this depreciation" works
// out the schedule, at most ten years, into the asset's own row. There is no save button:
// an asset is stored when the user moves to another, goes back, or prints. Created with the
// one-year window, which it shows from its menu.
class TfmAssets : public widgets::Form, public AssetsAccess {
    Q_OBJECT
public:
    explicit TfmAssets(QWidget* parent = nullptr);
    ~TfmAssets() override;

    widgets::DbGrid* gdAssets;
    widgets::DbNavigator* dbnAssets;
    widgets::DbEdit* DBEdit11;  // "ID"
    widgets::DbEdit* DBEdit12;  // "Description"
    widgets::DbEdit* DBEdit13;  // "Start year"
    widgets::DbEdit* DBEdit15;  // "Years"
    widgets::DbEdit* DBEdit14;  // "Start value"
    // The schedule: year, depreciation and rest value of years 1 to 10.
    widgets::DbEdit *DBEdit19, *DBEdit20, *DBEdit21, *DBEdit22, *DBEdit23;
    widgets::DbEdit *DBEdit24, *DBEdit25, *DBEdit26, *DBEdit27, *DBEdit28;
    widgets::DbEdit *DBEdit1, *DBEdit2, *DBEdit3, *DBEdit4, *DBEdit5;
    widgets::DbEdit *DBEdit29, *DBEdit30, *DBEdit31, *DBEdit32, *DBEdit33;
    widgets::DbEdit *DBEdit6, *DBEdit7, *DBEdit8, *DBEdit9, *DBEdit10;
    widgets::DbEdit *DBEdit34, *DBEdit35, *DBEdit36, *DBEdit37, *DBEdit38;
    QPushButton* btnAdd;
    QPushButton* btnDelete;
    QGroupBox* pnlCalc;
    widgets::DbEdit* DBEdit16;  // "Start value"
    widgets::DbEdit* DBEdit17;  // "Years"
    QLineEdit* Edit1;           // the suggested yearly amount, for reading only
    QPushButton* btnSave;
    QAction* mnBack;
    QAction* mnPrint;
    QAction* mnOneYear;
    QAction* mnHelp;

    // The boxes of schedule year n (1 to 10).
    widgets::DbEdit* yearEdit(int n) const { return m_yearEdits[n - 1]; }
    widgets::DbEdit* depreciationEdit(int n) const { return m_depreciationEdits[n - 1]; }
    widgets::DbEdit* restEdit(int n) const { return m_restEdits[n - 1]; }

    data::Table& assetsTable() override { return *dbAssets; }
    bool storeCurrentAsset() override;

    void btnAddClick();
    void btnDeleteClick();
    void btnSaveClick();
    void mnBackClick();
    void mnPrintClick();
    void mnOneYearClick();

protected:
    // Stores the asset being edited; one that cannot be stored keeps the window open.
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void FormCreate();
    void buildControls();
    void dbAssetsAfterScroll();
    void ClearSchedule();
    void commitEdits();

    std::array<widgets::DbEdit*, 10> m_yearEdits{};
    std::array<widgets::DbEdit*, 10> m_depreciationEdits{};
    std::array<widgets::DbEdit*, 10> m_restEdits{};
    std::unique_ptr<data::Session> sAssets;
    std::unique_ptr<data::Table> dbAssets;
};
