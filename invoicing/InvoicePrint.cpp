#include "invoicing/InvoicePrint.h"

#include "core/Money.h"
#include "core/SystemFormats.h"

namespace invoicing {

namespace {

bool isEmptyValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

core::Money moneyOf(const QVariant& value)
{
    if (value.canConvert<core::Money>() && value.metaType() == QMetaType::fromType<core::Money>())
        return value.value<core::Money>();
    return core::Money::fromDouble(value.toDouble());
}

}  // namespace

QString invoiceRowText(const QString& field, const QVariant& value)
{
    if (isEmptyValue(value))
        return QString();
    if (field.compare(QLatin1String("Qty"), Qt::CaseInsensitive) == 0)
        return core::formatNumber(value.toDouble());
    if (field.compare(QLatin1String("Price"), Qt::CaseInsensitive) == 0
        || field.compare(QLatin1String("Sum"), Qt::CaseInsensitive) == 0)
        return core::formatCurrency(moneyOf(value));
    return value.toString();
}

QString printedProductCode(const QString& code)
{
    constexpr int kBreakAfter = 10;
    if (code.size() <= kBreakAfter)
        return code;
    return code.left(kBreakAfter) + QLatin1Char(' ') + code.mid(kBreakAfter);
}

}  // namespace invoicing
