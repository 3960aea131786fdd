#pragma once

// Writing an invoice as Cross Industry Invoice XML.

#include "einvoice/Document.h"
#include "einvoice/Settlement.h"

#include <QByteArray>

namespace einvoice {

// The invoice as Cross Industry Invoice XML (UN/CEFACT CII D16B) in the EN 16931 profile,
// UTF-8. Throws Problem as settle() does.
QByteArray writeCii(const Document& document);
QByteArray writeCii(const Document& document, const Settlement& settlement);

// Numbers as the XML writes them: an amount with two decimals, a price with up to four,
// a quantity or rate in plain decimal notation (never an exponent).
QString amountText(core::Money amount);
QString priceText(core::Money price);
QString decimalText(double value);

}  // namespace einvoice
