#pragma once

// IBAN and BIC: normalising and checking them.

#include <QString>

namespace einvoice {

// An IBAN without blanks, in capitals: "SE45 5000 0000 0583 9825 7466" -> "SE4550000000058398257466".
QString compactIban(const QString& iban);
// Empty when the IBAN is well formed (country letters, check digits, at most 34 letters
// and digits) and its check digits pass the mod-97 test; otherwise what is wrong, in words.
QString ibanProblem(const QString& iban);

// Empty when the BIC has the form of one (8 or 11 letters and digits, the country at 5-6).
QString bicProblem(const QString& bic);

}  // namespace einvoice
