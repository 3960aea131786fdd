#pragma once

// Small helpers of the invoice editor's tests: amounts as typed, today's invoice numbers.

#include "core/Date.h"
#include "core/Money.h"
#include "invoicing/InvoiceRules.h"

#include <QString>

namespace invoicetest {

inline core::Money m(const char* text) { return *core::Money::parse(QString::fromLatin1(text)); }

inline QString todayNumber(int counter, const QString& format = QStringLiteral("yyyy-MM-dd"))
{
    return invoicing::invoiceNumber(core::Date::today(), format, counter);
}

}  // namespace invoicetest
