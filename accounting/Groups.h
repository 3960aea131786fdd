#pragma once

// The accounting groups window (TfmGroups, "Groups"): the groups transactions are entered on.

#include "accounting/DeferredFocus.h"
#include "widgets/Form.h"

#include <memory>
#include <optional>

class QAction;
class QListWidget;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Groups": the accounting groups that transactions are entered on. The boxes under the
// grid work on the current group, but only after "Add" or "Edit" and until the user moves
// to another group; a group is stored when the user moves on, adds another, or closes the
// window. Groups without number, name or type do not survive the closing.
class TfmGroups : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmGroups(QWidget* parent = nullptr);
    ~TfmGroups() override;

    widgets::DbEdit* dbedNummer;
    widgets::DbEdit* dbedNamn;
    QListWidget* LBoxTypes;
    widgets::DbGrid* gdGroups;
    QPushButton* btnLaggTill;
    QPushButton* btnAndra;
    QPushButton* btnRadera;
    QAction* mnAter;
    QAction* mnUtskrift;
    QAction* mnHelp;

    data::Table& table() { return *dbGroups; }

    void btnLaggTillClick();
    void btnAndraClick();
    void btnRaderaClick();
    void mnUtskriftClick();
    void dbedNamnEnter();
    void LBoxTypesEnter();
    void LBoxTypesExit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Stores the group being edited first; a group that cannot be stored keeps the window open.
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void FormCreate();
    void layOut();
    void dbGroupsAfterScroll();
    void setInputsEnabled(bool enabled);
    void commitEdits();
    // Whether any transaction names the group.
    bool GroupInUse(std::int64_t groupNumber);
    // The number the current group has in the table (none for a group not yet stored).
    std::optional<std::int64_t> storedNumber();
    void RemoveIncompleteGroups();

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> dbGroups;
    accounting::DeferredFocus m_focus{this};
};
