#include "invoicing/InvoiceRules.h"

namespace invoicing {

bool isStandardInvoice(const QString& customerName)
{
    return customerName.left(8).toUpper() == QLatin1String("STANDARD");
}

QString invoiceNumber(core::Date today, const QString& shortDateFormat, int counter)
{
    QString date = today.format(shortDateFormat);
    date.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return date + QString::number(counter);
}

SaveTarget saveTarget(bool isOpened, bool openedStandard, bool currentIsStandard)
{
    if (!isOpened)
        return SaveTarget::NewHead;
    // A loaded invoice keeps its head only while it stays what it was: standard or not.
    return openedStandard == currentIsStandard ? SaveTarget::LoadedHead : SaveTarget::NewHead;
}

LimitBreach checkQuantityLimit(double qty) { return qty > 999999 ? LimitBreach::Quantity : LimitBreach::None; }

LimitBreach checkPriceLimit(double price, double qty)
{
    if (price > 99999 && qty > 99999)
        return LimitBreach::PriceWithLargeQuantity;
    if (price > 999999)
        return LimitBreach::Price;
    return LimitBreach::None;
}

QString limitMessage(LimitBreach breach)
{
    switch (breach) {
    case LimitBreach::Quantity:
        return QStringLiteral("Please, not more than 999 999");
    case LimitBreach::PriceWithLargeQuantity:
        return QStringLiteral("Please, not more than 99 999:-");
    case LimitBreach::Price:
        return QStringLiteral("Please, not more than 999 999:-");
    case LimitBreach::None:
        break;
    }
    return QString();
}

}  // namespace invoicing
