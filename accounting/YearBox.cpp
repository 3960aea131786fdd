/*
 * Checks four-digit years in two ways: a validator that allows partial input while typing, and a
 * strict parse of the finished text.
 */
#include "accounting/YearBox.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace accounting {

QValidator* fourDigitYearValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), parent);
}

std::optional<int> fourDigitYear(const QString& text)
{
    // "199" and "20245" both give nothing; exactly four digits give their integer value.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

}  // namespace accounting
