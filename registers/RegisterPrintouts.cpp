/*
 * Provides the shared frame of the two register list-printout windows. The constructor builds the
 * grid and the button panel, subclasses add buttons with addListButton, and openRegister then
 * sizes the window and opens the register in a session of its own. print() copies the chosen rows
 * into the work table through FillPrintTable and previews the list; FormClose undoes openRegister.
 */
#include "registers/RegisterPrintouts.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "documents/RegisterList.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "registers/PrintFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int PanelHeight = 100;

}  // namespace

RegisterPrintouts::RegisterPrintouts(QWidget* parent, const Window& window)
    : widgets::Form(parent), m_panelWidth(window.panelWidth)
{
    setObjectName(QLatin1String(window.name));
    setWindowTitle(window.title);
    setHelpTopic(window.helpTopic);
    setHelpContext(window.helpContext);
    addBackItem();
    addHelpItem();

    m_grid = new widgets::DbGrid(panel());
    m_grid->setObjectName(QLatin1String(window.gridName));
    m_grid->setMultiSelect(true);
    m_grid->setFitColumns(true);

    m_panel = new QWidget(panel());
    m_panel->setObjectName(QStringLiteral("pnlPrint"));
    m_panel->setFixedSize(m_panelWidth, PanelHeight);
    auto* noteLabel = new QLabel(window.note, m_panel);
    noteLabel->setObjectName(QStringLiteral("lbNote"));
    noteLabel->setAlignment(Qt::AlignHCenter);
    m_buttons = new QHBoxLayout;
    // Buttons are inserted between these two stretches, so they stay centred in the panel.
    m_buttons->addStretch(1);
    m_buttons->addStretch(1);
    auto* layout = new QVBoxLayout(m_panel);
    layout->addWidget(noteLabel);
    layout->addLayout(m_buttons);
}

RegisterPrintouts::~RegisterPrintouts()
{
    // Base-class teardown deletes Qt children only after m_register is gone, so the grid is
    // deleted here while the table still exists.
    delete m_grid;  // its model reads the table
}

QPushButton* RegisterPrintouts::addListButton(const char* name, const QString& caption,
                                              const std::function<void()>& click)
{
    auto* button = new QPushButton(caption, m_panel);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    // Inserting at count() - 1 keeps each new button after the earlier ones and before the last
    // stretch.
    m_buttons->insertWidget(m_buttons->count() - 1, button);  // before the closing stretch
    connect(button, &QPushButton::clicked, this, click);
    return button;
}

void RegisterPrintouts::openRegister(const Register& what)
{
    const platform::ScreenSize screen = platform::screenSize();
    // With a 1920 × 1040 usable screen, height is 980, the grid is 868 high, and the panel sits at
    // y 874. The panel is centred horizontally, with x = (1920 − panelWidth) / 2.
    const int width = std::max(screen.width, m_panelWidth);
    const int height = std::max(screen.usableHeight - 60, PanelHeight + 200);
    setClientSize(width, height);
    move(0, 0);
    const int gridHeight = height - PanelHeight - 12;
    m_grid->setGeometry(0, 0, width, gridHeight);
    m_panel->move((width - m_panelWidth) / 2, gridHeight + 6);

    m_table = what.table;
    m_copiedFields = what.copiedFields;
    m_session = std::make_unique<data::Session>(what.sessionName, core::startupValues().dataFolder);
    // The password is registered before the table opens, and FormClose removes it.
    m_session->addTablePassword(m_table);
    m_register = std::make_unique<data::Table>(*m_session, m_table);
    m_register->setIndexName(what.index);
    m_register->open();
    // Must follow open(), because PrintFile takes the field definitions of the open register.
    m_printFile = std::make_unique<PrintFile>(*m_session, *m_register);
    m_grid->setDataSet(*m_register, what.columns);
    m_grid->clearRowSelection();  // nothing is chosen until the user clicks
}

bool RegisterPrintouts::FillPrintTable()
{
    const data::RowSelection chosen = m_grid->rowSelection();
    if (m_register->isEmpty() || chosen.isEmpty()) {
        platform::messages().plain(QStringLiteral("Nothing to print"));
        return false;
    }
    // In the grid's order, whatever the order of the clicks.
    if (!m_printFile->fill(*m_register, chosen, m_copiedFields))
        return false;
    // The selection is cleared only after a completed copy; after a cancel, the user's choice
    // stays.
    m_grid->clearRowSelection();
    return true;
}

void RegisterPrintouts::printList(const std::function<std::unique_ptr<documents::RegisterListForm>()>& makeForm)
{
    try {
        if (!FillPrintTable())
            return;
        // The form is built only once there are rows to print.
        const std::unique_ptr<documents::RegisterListForm> form = makeForm();
        form->preview(m_printFile->table());
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void RegisterPrintouts::FormClose()
{
    // The grid lets go of the register before it closes. A failing drop is only reported, so the
    // register is still closed and the password removed.
    m_grid->clearDataSet();
    try {
        m_printFile->drop();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    m_register->close();
    m_session->removeTablePassword(m_table);
}
