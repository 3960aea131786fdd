/*
 * Invoice picker that shows the invoice editor's own head table, coloured by state, and loads the
 * chosen head into that editor. The grid is bound to fmInvoice's table on each show and released
 * on close. Double-click or Return/Enter fetch the current head and close the window. A click on a
 * column title changes the table's sort index, which the editor then keeps.
 */
#include "invoicing/GetInv.h"

#include "contracts/Windows.h"
#include "data/Table.h"
#include "invoicing/InvoiceState.h"
#include "platform/Commands.h"
#include "platform/Screen.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

TfmGetInv::TfmGetInv(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmGetInv"));
    setWindowTitle(QStringLiteral("Get invoice"));
    setHelpTopic(QStringLiteral("IDH_GetInv"));
    setHelpContext(26);
    addBackItem();
    addHelpItem();

    lbNote = new QLabel(QStringLiteral("Blue = unprinted, gray = archived"), panel());
    lbNote->setAlignment(Qt::AlignHCenter);
    gdFaktsok = new widgets::DbGrid(panel());
    gdFaktsok->setObjectName(QStringLiteral("gdFaktsok"));
    gdFaktsok->setToolTip(QStringLiteral("Doubleclick to fetch"));
    gdFaktsok->setFitColumns(true);
    platform::connectCommand(gdFaktsok, &widgets::DbGrid::titleClick, this, &TfmGetInv::gdFaktsokTitleClick);
    platform::connectCommand(gdFaktsok, &widgets::DbGrid::dblClick, this, &TfmGetInv::gdFaktsokDblClick);
    // Return and Enter act like a double-click. Returning false passes every other key on to the
    // grid.
    gdFaktsok->onKeyDown = [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
            return false;
        gdFaktsokDblClick();
        return true;
    };
    dbnFaktsok = new widgets::DbNavigator(panel());
    dbnFaktsok->setObjectName(QStringLiteral("dbnFaktsok"));
    // The insert button is hidden, so the navigator offers no way to add a head.
    dbnFaktsok->button(widgets::DbNavigator::Button::Insert)->hide();

    auto* layout = new QVBoxLayout(panel());
    layout->addWidget(lbNote);
    layout->addWidget(gdFaktsok, 1);
    layout->addWidget(dbnFaktsok, 0, Qt::AlignLeft);

    const platform::ScreenSize screen = platform::screenSize();
    // The window is at least 640 by 480, otherwise the screen's width and usable height; e.g. a
    // 1920-wide screen with 1040 usable gives 1920 by 1040, a 600 by 400 one gives 640 by 480.
    resize(std::max(screen.width, 640), std::max(screen.usableHeight, 480));
}

void TfmGetInv::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    // Without an editor there is no table to show, and the grid stays empty.
    if (!fmInvoice)
        return;
    data::Table& heads = fmInvoice->invoiceHeads();
    // Shares of the width: the customer's name gets the most room.
    gdFaktsok->setDataSet(heads,
                          {{QStringLiteral("Document"), {}, 100},
                           {QStringLiteral("Invoice date"), {}, 90},
                           {QStringLiteral("Customer no"), {}, 100},
                           {QStringLiteral("Customer"), {}, 300}});
    gdFaktsok->tableModel()->setRowForeground([](const data::RowView& row) { return invoicing::stateColour(row); });
    dbnFaktsok->bind(heads);
    // The cursor starts on the first head, so pressing Enter right away fetches that one.
    heads.first();
    gdFaktsok->setFocus();
}

void TfmGetInv::gdFaktsokTitleClick(const QString& field)
{
    if (!fmInvoice)
        return;
    // The order lasts for the editor's life.
    QString index = QStringLiteral("Invoice date");
    // Only the two customer columns have their own order. Any other title, e.g. "Document", sorts
    // by invoice date.
    if (field == QLatin1String("Customer no") || field == QLatin1String("Customer"))
        index = field;
    fmInvoice->invoiceHeads().setIndexName(index);
}

void TfmGetInv::gdFaktsokDblClick()
{
    // On an empty table nothing is loaded, but the window still closes.
    if (fmInvoice && !fmInvoice->invoiceHeads().isEmpty())
        fmInvoice->LoadInvoice();
    close();
}

// Unbinding here lets showEvent bind the grid afresh the next time the picker opens.
void TfmGetInv::FormClose() { gdFaktsok->clearDataSet(); }
