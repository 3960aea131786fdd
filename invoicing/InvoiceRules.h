#pragma once

// The invoice editor's rules without widgets: document kinds, standard invoices, numbers, limits.

#include "core/Date.h"

#include <QString>

namespace invoicing {

inline const QString DocInvoice = QStringLiteral("Invoice");
inline const QString DocCreditInvoice = QStringLiteral("Credit invoice");
inline const QString DocReceipt = QStringLiteral("Receipt");

// A standard invoice is a reusable starting point: its customer name, cut to eight
// characters and upper-cased, is "STANDARD".
bool isStandardInvoice(const QString& customerName);

// An automatic invoice number: today's date in the short date format without "/", "-"
// and ".", followed by the day's counter without leading zeros.
QString invoiceNumber(core::Date today, const QString& shortDateFormat, int counter);

// Where saving writes the head.
enum class SaveTarget {
    NewHead,     // a new head; a loaded one stays unchanged
    LoadedHead,  // the loaded head, its rows replaced
};
SaveTarget saveTarget(bool isOpened, bool openedStandard, bool currentIsStandard);

// The limit checks on leaving a column of the rows grid.
enum class LimitBreach { None, Quantity, PriceWithLargeQuantity, Price };
LimitBreach checkQuantityLimit(double qty);
LimitBreach checkPriceLimit(double price, double qty);
QString limitMessage(LimitBreach breach);

}  // namespace invoicing
