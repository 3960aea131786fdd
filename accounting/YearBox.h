#pragma once

// The four-digit year boxes of the fixed assets.

#include <QString>

#include <optional>

class QObject;
class QValidator;

// The year boxes of the fixed assets take four digits, as a calendar year is written.
namespace accounting {

// Lets a box take digits only, at most four; a shorter text stays possible while typing.
QValidator* fourDigitYearValidator(QObject* parent);

// The year a text of exactly four digits names; nothing for any other text.
std::optional<int> fourDigitYear(const QString& text);

}  // namespace accounting
