#pragma once

#include "widgets/DbGrid.h"
#include "widgets/Form.h"

#include <QStringList>

#include <functional>
#include <memory>

class PrintFile;
class QHBoxLayout;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace documents {
class RegisterListForm;
}

// What the two list-printout windows of the registers share ("Printouts from customer
// database", "Prints from products database"): the register's rows in a grid where the user
// chooses rows with Ctrl or Shift, and under it a panel with a note and one button a list.
// A button copies the chosen rows into the work table "Printfil" (with progress and Cancel
// on a large register) and shows its list in the print preview. The register is only read.
class RegisterPrintouts : public widgets::Form {
    Q_OBJECT
public:
    ~RegisterPrintouts() override;

    data::Table& table() { return *m_register; }

protected:
    // What a window lists: the register table, its session's name, its first order, the
    // fields the lists print and the grid's columns.
    struct Register {
        QString table;
        QString sessionName;
        QString index;
        QStringList copiedFields;
        QList<widgets::GridColumn> columns;
    };

    // The window's names, its help, and its grid and panel.
    struct Window {
        const char* name;
        QString title;
        QString helpTopic;
        int helpContext;
        const char* gridName;
        int panelWidth;
        QString note;
    };
    RegisterPrintouts(QWidget* parent, const Window& window);

    // A button of the panel, in the order they are added, that runs `click`.
    QPushButton* addListButton(const char* name, const QString& caption, const std::function<void()>& click);
    // Sizes the window to the screen and opens the register; nothing is chosen yet.
    void openRegister(const Register& what);

    // Copies the chosen rows and, unless that was cancelled, shows the list in the preview;
    // "Nothing to print" when there is no row or none is chosen.
    template <class ReportForm>
    void print()
    {
        printList([]() -> std::unique_ptr<documents::RegisterListForm> { return std::make_unique<ReportForm>(); });
    }

    void FormClose() override;

    widgets::DbGrid* m_grid;
    QWidget* m_panel;

private:
    void printList(const std::function<std::unique_ptr<documents::RegisterListForm>()>& makeForm);
    // Copies the chosen rows into the work table; false when there is nothing to print (after
    // saying so) or the user cancelled the copy.
    bool FillPrintTable();

    int m_panelWidth;
    QHBoxLayout* m_buttons = nullptr;
    QString m_table;
    QStringList m_copiedFields;
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_register;
    std::unique_ptr<PrintFile> m_printFile;
};
