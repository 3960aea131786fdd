#pragma once

// Customer addresses turned into the three address lines of an invoice head, by the country's rules.

#include <QString>

#include <optional>

namespace core {

// The address fields of one customer, read as texts (an empty field is the empty text).
struct CustomerAddress {
    QString addressLine1;
    QString addressLine2;
    QString city;
    QString state;
    QString zip;
};

// The three address lines of an invoice head. For "US" the third line has no value:
// the box that shows it keeps what it holds.
struct InvoiceAddressLines {
    QString line1;
    QString line2;
    std::optional<QString> line3;
};

// Turns a customer's address into the three lines of an invoice head, by country code.
// Parts are joined with their separators also when empty; nothing is trimmed.
InvoiceAddressLines invoiceAddressLines(const CustomerAddress& address, const QString& countryCode);

}  // namespace core
