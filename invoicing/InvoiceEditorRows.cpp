// The invoice editor's rows: every row's sum computed anew on leaving a column, the total,
// the limits on quantity and price, and the keys and clicks of the rows grid.
#include "invoicing/Invoice.h"

#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/RowComputation.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

bool sameRowValues(const std::optional<core::Money>& a, const data::FieldRef& field)
{
    return a.has_value() ? (!field.isNull() && field.asMoney() == *a) : field.isNull();
}

}  // namespace

void TfmInvoice::AllRows()
{
    data::Table& rows = *m_TRow;
    // A new row with values is stored first. A new row nobody has typed into yet stays the
    // user's new row: it is set aside for the walk and begun again after it.
    const bool newEmptyRow = rows.state() == data::DataSet::State::Insert && !rows.isModified();
    if (newEmptyRow)
        rows.cancel();
    else if (rows.state() == data::DataSet::State::Insert)
        rows.post();
    const data::Bookmark here = rows.bookmark();
    try {
        writeRowSums();
    } catch (const core::MoneyOverflow&) {
        // Nothing was written; the user's row is current again for the window to mend.
        if (here.isValid())
            rows.gotoBookmark(here);
        throw;
    }
    if (newEmptyRow)
        rows.append();
    else if (here.isValid())
        rows.gotoBookmark(here);
}

void TfmInvoice::writeRowSums()
{
    data::Table& rows = *m_TRow;
    data::Session::Transaction transaction(*m_session);
    core::Money block;
    for (rows.first(); !rows.eof(); rows.next()) {
        invoicing::RowAmounts amounts{
            rows.fieldByName(QStringLiteral("Code")).asString(),
            rows.fieldByName(QStringLiteral("Unit")).asString(),
            rows.fieldByName(QStringLiteral("Qty")).isNull()
                ? std::nullopt
                : std::optional<double>(rows.fieldByName(QStringLiteral("Qty")).asDouble()),
            rows.fieldByName(QStringLiteral("Price")).isNull()
                ? std::nullopt
                : std::optional<core::Money>(rows.fieldByName(QStringLiteral("Price")).asMoney()),
            std::nullopt,
        };
        block = invoicing::computeRow(amounts, block);
        // Rows whose figures already stand as computed are not written again.
        const bool taxRow = invoicing::isTaxRow(amounts.code, amounts.unit);
        const bool priceChanges = taxRow && !sameRowValues(amounts.price, rows.fieldByName(QStringLiteral("Price")));
        if (!priceChanges && sameRowValues(amounts.sum, rows.fieldByName(QStringLiteral("Sum"))))
            continue;
        widgets::beginEditing(rows);
        if (priceChanges)
            rows.fieldByName(QStringLiteral("Price")).setMoney(*amounts.price);
        if (amounts.sum)
            rows.fieldByName(QStringLiteral("Sum")).setMoney(*amounts.sum);
        else
            rows.fieldByName(QStringLiteral("Sum")).clear();
    }
    if (rows.isEditing())
        rows.post();
    transaction.commit();
}

bool TfmInvoice::Totalsums()
{
    m_total->close();
    m_total->open();
    const core::Money sumOfRows =
        m_total->isEmpty() ? core::Money() : m_total->fieldByName(QStringLiteral("Total")).asMoney();
    m_total->close();
    InvoiceTotal = invoicing::invoiceTotal(documentKind(), sumOfRows);
    edTotal->setText(invoicing::totalText(InvoiceTotal, m_rounding));
    return true;
}

bool TfmInvoice::EmptyInvoice()
{
    if (m_TRow->isEditing())
        m_TRow->cancel();
    m_TRow->emptyTable();
    m_TRow->refresh();
    return true;
}

void TfmInvoice::gdInvoiceRowsColExit(int column)
{
    if (ViewOnly)
        return;  // a printed invoice keeps the sums it was printed with
    try {
        // A new row past the last one, as Enter or Tab in "Sum" begins it, stays (AllRows).
        try {
            AllRows();
            Totalsums();
        } catch (const core::MoneyOverflow& e) {
            // The value just typed took a sum past the range: it goes, as a value past a
            // limit does, and the sums stand as they were before it.
            platform::messages().error(QString::fromUtf8(e.what()));
            clearTypedAmount(column);
            try {
                AllRows();
                Totalsums();
            } catch (const core::MoneyOverflow&) {
                // Still past the range (many rows): the sums stand as they were, said once.
            }
            return;
        }
        checkLimits(column);
    } catch (const data::Abort&) {
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
}

void TfmInvoice::clearTypedAmount(int column)
{
    data::Table& rows = *m_TRow;
    if (rows.isEmpty())
        return;
    // The price when it was typed; else the quantity (also a tax row's percentage, when
    // the row became a tax row in another column).
    const bool price = column == ColPrice;
    widgets::beginEditing(rows);
    rows.fieldByName(price ? QStringLiteral("Price") : QStringLiteral("Qty")).clear();
    rows.post();
    gdInvoiceRows->setSelectedIndex(price ? ColPrice : ColQty);
    gdInvoiceRows->setFocus();
}

void TfmInvoice::checkLimits(int column)
{
    data::Table& rows = *m_TRow;
    if (rows.isEmpty())
        return;
    const double qty = rows.fieldByName(QStringLiteral("Qty")).asDouble();
    const double price = rows.fieldByName(QStringLiteral("Price")).asMoney().toDouble();
    invoicing::LimitBreach breach = invoicing::LimitBreach::None;
    if (column == ColQty)
        breach = invoicing::checkQuantityLimit(qty);
    else if (column == ColPrice)
        breach = invoicing::checkPriceLimit(price, qty);
    if (breach == invoicing::LimitBreach::None)
        return;

    platform::messages().beep();
    widgets::beginEditing(rows);
    platform::messages().warning(invoicing::limitMessage(breach));
    // The cleared value stays in the sums until the next column exit recomputes them.
    if (breach == invoicing::LimitBreach::Quantity) {
        rows.fieldByName(QStringLiteral("Qty")).clear();
        gdInvoiceRows->setSelectedIndex(ColDescription);
    } else {
        rows.fieldByName(QStringLiteral("Price")).clear();
        gdInvoiceRows->setSelectedIndex(breach == invoicing::LimitBreach::Price ? ColUnit : ColQty);
    }
    gdInvoiceRows->setFocus();
}

void TfmInvoice::gdInvoiceRowsColEnter(int column)
{
    gdInvoiceRows->setToolTip(column == ColCode ? QStringLiteral("Alt for taxes, F10  or SPACE for products")
                                                : QString());
}

void TfmInvoice::gdInvoiceRowsKeyDown(QKeyEvent* event)
{
    runCommand([&] {
        const int column = gdInvoiceRows->selectedIndex();
        switch (event->key()) {
        case Qt::Key_Control:
            if (column == ColItem)
                btnPrint->setFocus();
            break;
        case Qt::Key_Alt:
            if (column == ColCode && fmTaxget)
                platform::execModal(*fmTaxget);
            break;
        case Qt::Key_F10:
        case Qt::Key_Space:
            if (column == ColCode && fmArtsok)
                platform::execModal(*fmArtsok);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (column <= ColUnit) {
                gdInvoiceRows->setSelectedIndex(column + 1);
            } else if (column == ColPrice) {
                gdInvoiceRows->setSelectedIndex(ColSum);  // over the hidden "Discount"
            } else if (column == ColSum) {
                try {
                    m_TRow->append();
                } catch (const data::Abort&) {
                    break;
                }
                gdInvoiceRows->setSelectedIndex(ColItem);
            }
            break;
        default:
            break;
        }
    });
}

void TfmInvoice::gdInvoiceRowsMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && fmArtsok)
        platform::execModal(*fmArtsok);
}

void TfmInvoice::dbTRowAfterDelete() { Totalsums(); }

void TfmInvoice::settleRows()
{
    data::Table& rows = *m_TRow;
    if (rows.isEditing())
        rows.post();
    if (rows.isEmpty())
        return;
    rows.last();
    if (rows.fieldByName(QStringLiteral("Description")).asString().isEmpty()
        && rows.fieldByName(QStringLiteral("Price")).asMoney().isZero())
        rows.remove();
}
