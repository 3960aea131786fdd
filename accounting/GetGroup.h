#pragma once

// The group picker of transaction entry (TfmGetGroup, "Groups").

#include "contracts/Windows.h"
#include "widgets/Form.h"

#include <memory>

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Groups", the group picker of transaction entry: every group in number order. Enter or a
// double click hands the current group's number to the handler the entry window gave it;
// Escape closes. It is created with the entry window, only hidden when closed, and released
// with it.
class TfmGetGroup : public widgets::Form, public GroupPickerAccess {
    Q_OBJECT
public:
    explicit TfmGetGroup(QWidget* parent = nullptr);
    ~TfmGetGroup() override;

    widgets::DbGrid* gdGrupper;

    data::Table& table() { return *dbGrupper4; }

    // Hands the current group to the choice handler and closes.
    void gdGrupperDblClick();

    bool groupExists(int groupNumber) override;
    QDialog& pickerWindow() override { return *this; }
    void setChoiceHandler(std::function<void(const QString& groupNumber)> handler) override
    {
        m_choiceHandler = std::move(handler);
    }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> dbGrupper4;
    std::function<void(const QString&)> m_choiceHandler;
};
