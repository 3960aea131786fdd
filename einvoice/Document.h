#pragma once

// The invoice as plain data, as an electronic invoice is written from it.

#include "core/Date.h"
#include "core/Money.h"
#include "einvoice/Codes.h"

#include <QString>

#include <optional>
#include <vector>

namespace einvoice {

// What an electronic invoice is written from: the invoice as the program keeps and prints
// it, with no table or window behind it.

enum class DocumentKind { Invoice, CreditInvoice, Receipt };

// The tax of one tax row: its category, its rate in percent and, for E, AE and O, why.
struct TaxClass {
    VatCategory category = VatCategory::Standard;
    double percent = 0;
    QString exemptionReason;
};

struct Party {
    QString id;  // the customer number of a buyer
    QString name;
    QString addressLine1;
    QString addressLine2;
    QString addressLine3;
    QString city;
    QString postcode;
    QString subdivision;  // state or county
    QString countryIso;
    QString vatNo;
    QString contact;  // a person to ask; for the seller "Our reference"
    QString phone;
    QString email;
};

// One invoice row with the sums the invoice editor computed. A tax row taxes the
// ordinary rows above it, back to the previous tax row.
struct Row {
    QString item;
    QString code;
    QString description;
    std::optional<double> qty;  // on a tax row the percentage
    QString unit;
    std::optional<core::Money> price;
    std::optional<core::Money> sum;
    bool isTax = false;
    TaxClass tax;  // of a tax row
};

struct Document {
    DocumentKind kind = DocumentKind::Invoice;
    QString number;
    core::Date issueDate;
    std::optional<core::Date> dueDate;
    QString currency;
    Party seller;
    Party buyer;
    QString buyerReference;  // "Your reference"
    QString iban;
    QString bic;
    QString note;  // the free text under the total
    std::vector<Row> rows;
    // The total exactly as the printed invoice shows it: rounded as the editor shows it and,
    // for a credit invoice, negative.
    core::Money printedTotal;
};

}  // namespace einvoice
