/*
 * Builds the tax picker window, opens a session of its own over the Taxes table sorted by
 * description, and writes the chosen rate into the invoice editor's current row. A double click or
 * Return/Enter in the grid runs TakeTax and then closes the window; the Close button only closes
 * it. The constructor creates the grid and the button before it calls FormCreate, which lays them
 * out and opens the table that the grid shows.
 */
#include "registers/Taxget.h"

#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Screen.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QKeyEvent>
#include <QPushButton>

TfmTaxget::TfmTaxget(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmTaxget"));
    setWindowTitle(QStringLiteral("Taxes"));
    gdTaxes = new widgets::DbGrid(panel());
    gdTaxes->setObjectName(QStringLiteral("gdTaxes"));
    gdTaxes->setFitColumns(true);
    platform::connectCommand(gdTaxes, &widgets::DbGrid::dblClick, this, &TfmTaxget::gdTaxesDblClick);
    // Only Return and Enter are taken here, and after them the function returns true; every other
    // key returns false.
    gdTaxes->onKeyDown = [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        TakeTax();
        close();
        return true;
    };
    btnClose = new QPushButton(QStringLiteral("Close"), panel());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    platform::connectCommand(btnClose, &QPushButton::clicked, this, &TfmTaxget::btnCloseClick);
    FormCreate();
}

TfmTaxget::~TfmTaxget() { delete gdTaxes; }

void TfmTaxget::FormCreate()
{
    // The top right corner of the screen, a third of it each way.
    const platform::ScreenSize screen = platform::screenSize();
    // Example: a screen 1920 wide with a usable height of 1040 gives a window of 640 x 346, placed
    // at x 1280, y 0. The grid then takes 230 of the 346.
    const int width = screen.width / 3;
    const int height = screen.usableHeight / 3;
    setClientSize(width, height);
    move(screen.width / 3 * 2, 0);
    const int gridHeight = height * 2 / 3;
    gdTaxes->setGeometry(0, 0, width, gridHeight);
    const QSize button = btnClose->sizeHint();
    // The button is centred across the width, and its top is one button height below the grid.
    btnClose->setGeometry((width - button.width()) / 2, gridHeight + button.height(), button.width(), button.height());

    m_session = std::make_unique<data::Session>(QStringLiteral("sTaxget"), core::startupValues().dataFolder);
    m_taxes = std::make_unique<data::Table>(*m_session, QStringLiteral("Taxes"));
    m_taxes->setIndexName(QStringLiteral("Description"));
    m_taxes->open();
    gdTaxes->setDataSet(*m_taxes, {{QStringLiteral("Percent"), {}, 60}, {QStringLiteral("Description"), {}, 240}});
}

void TfmTaxget::gdTaxesDblClick()
{
    TakeTax();
    close();
}

void TfmTaxget::TakeTax()
{
    // With no invoice editor (fmInvoice null), a pick writes nothing, but the callers still close
    // the window.
    if (!fmInvoice)
        return;
    data::Table& rows = fmInvoice->invoiceRows();
    // Edit mode is entered only when the row is not already editing.
    if (!rows.isEditing())
        rows.edit();
    // An empty tax table still makes a tax row, with an empty description and a quantity of 0.
    const bool none = m_taxes->isEmpty();
    rows.fieldByName(QStringLiteral("Code")).setString(QStringLiteral("Tax"));
    rows.fieldByName(QStringLiteral("Description"))
        .setString(none ? QString() : m_taxes->fieldByName(QStringLiteral("Description")).asString());
    // The rate goes into Qty and the unit is %, so a 25 % tax gives Qty 25 with the unit %.
    rows.fieldByName(QStringLiteral("Qty"))
        .setDouble(none ? 0.0 : m_taxes->fieldByName(QStringLiteral("Percent")).asDouble());
    rows.fieldByName(QStringLiteral("Unit")).setString(QStringLiteral("%"));
}
