#pragma once

// The arithmetic and input checks of registering a payment.

#include "core/Date.h"
#include "core/Money.h"

#include <QString>

#include <optional>

namespace data {
class FieldRef;
}

// The arithmetic of registering a payment against an invoice head.
namespace receivables {

// What is still owed: the rest of the latest payment when it is not zero, else the whole
// total (a head on which no payment was registered has an empty rest).
core::Money openAmount(const data::FieldRef& rest, const data::FieldRef& total);

// Whole days from the due date to the payment date; negative when paid before the due date.
int daysLate(core::Date due, core::Date paid);

// An amount typed as a decimal number in the system's number format, as currency (four
// decimals, ties to even). Nothing when the text is not a finite number; throws
// core::MoneyOverflow when it is a number past what a currency value holds, so the box
// takes exactly the amounts that can be registered.
std::optional<core::Money> readAmount(const QString& text);

// The messages of failed conversions, as the system words them.
QString notAFloatingPointValue(const QString& text);
QString notADate(const QString& text);
QString notAnInteger(const QString& text);

}  // namespace receivables
