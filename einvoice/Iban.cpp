/*
 * Normalises and checks IBANs and BICs. Each checker returns an empty string when the text passes,
 * or else a sentence naming the first check that failed. Both checkers strip blanks and convert to
 * capitals through compactIban, then test length, characters and country code in that order.
 */
#include "einvoice/Iban.h"

#include "einvoice/Codes.h"

namespace einvoice {

QString compactIban(const QString& iban)
{
    QString out;
    for (QChar c : iban)
        if (!c.isSpace())
            out += c.toUpper();
    return out;
}

QString ibanProblem(const QString& text)
{
    const QString iban = compactIban(text);
    // The length is counted after compaction, so spaces between groups do not count.
    if (iban.size() < 15 || iban.size() > 34)
        return QStringLiteral("An IBAN has 15 to 34 letters and digits; this one has %1.").arg(iban.size());
    for (QChar c : iban)
        if (!(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) || c.unicode() > 127)
            return QStringLiteral("An IBAN holds only letters A-Z and digits; \"%1\" is not one.").arg(c);
    if (!isCountryCode(iban.left(2)) || !iban.at(2).isDigit() || !iban.at(3).isDigit())
        return QStringLiteral("An IBAN begins with a country code and two check digits, e.g. \"SE45\".");
    // The check: move the first four characters to the end, letters as 10..35, mod 97 == 1.
    const QString rearranged = iban.mid(4) + iban.left(4);
    int remainder = 0;
    for (QChar c : rearranged) {
        const int value = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // A letter stands for two decimal digits and shifts the remainder by 100, while a digit
        // shifts it by 10. Reducing at each step keeps the value below 9735. For example,
        // remainder 5 followed by S (28) gives 528, and 528 mod 97 = 43.
        remainder = (value >= 10 ? remainder * 100 : remainder * 10) + value;
        remainder %= 97;
    }
    if (remainder != 1)
        return QStringLiteral("The check digits of the IBAN do not match; please check it for a typing error.");
    return QString();
}

QString bicProblem(const QString& text)
{
    const QString bic = compactIban(text);
    if (bic.size() != 8 && bic.size() != 11)
        return QStringLiteral("A BIC has 8 or 11 letters and digits.");
    for (QChar c : bic)
        if (!(c.isDigit() || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))) || c.unicode() > 127)
            return QStringLiteral("A BIC holds only letters A-Z and digits.");
    // Index 4 and 5 are the fifth and sixth characters.
    if (!isCountryCode(bic.mid(4, 2)))
        return QStringLiteral("The fifth and sixth letters of a BIC are a country code.");
    return QString();
}

}  // namespace einvoice
