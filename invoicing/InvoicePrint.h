#pragma once

// The head values the invoice editor hands a printed invoice layout.

#include "core/Date.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace invoicing {

// What the invoice editor hands a printed layout: the head as the editor shows it at the
// moment of printing. The rows come separately, as a report data source.
struct InvoicePrintValues {
    QString documentKind;  // "Invoice", "Credit invoice" or "Receipt"
    QString invoiceNo;
    core::Date invoiceDate;
    core::Date dueDate;
    QString customerNo;
    QString customerName;
    QString customerVatNo;  // printed after the customer number when the register has one
    QString addressLine1;
    QString addressLine2;
    QString addressLine3;  // not printed on the US layout
    QString yourReference;
    QString ourReference;
    QString totalText;  // exactly as the editor's total box shows it (rounding and sign included)
    int terms = 0;      // days net
    QString freeText;   // the decoded free text of the invoice settings
    QString countryCode;
};

// The fields of the rows data source, in the order of the rows table.
inline const QStringList InvoiceRowFields{
    QStringLiteral("Item"), QStringLiteral("Code"),  QStringLiteral("Description"), QStringLiteral("Qty"),
    QStringLiteral("Unit"), QStringLiteral("Price"), QStringLiteral("Discount"),    QStringLiteral("Sum")};

// The display text of a row field as the layouts print it: the quantity in the general
// number format, price and sum in the system's currency format, and nothing for an empty
// value. Price and sum may come as core::Money or as a plain number of currency units.
// A ListDataSource over invoice rows takes this as its text formatter.
QString invoiceRowText(const QString& field, const QVariant& value);

// A product code as the narrow code column prints it: a space after the tenth character
// of a longer code, so that the box can wrap it there.
QString printedProductCode(const QString& code);

}  // namespace invoicing
