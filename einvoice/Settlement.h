#pragma once

// The sums and tax breakdown of an electronic invoice, and why an invoice cannot be written as one.

#include "einvoice/Document.h"

#include <QStringList>

#include <stdexcept>

namespace einvoice {

// Why an invoice cannot be written as an electronic invoice, in words for the user.
class Problem : public std::runtime_error {
public:
    explicit Problem(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// An invoice line of the electronic invoice.
struct Line {
    int id = 0;
    QString name;
    QString code;
    QStringList notes;  // text rows that follow it
    double qty = 0;
    QString unitCode;
    core::Money netPrice;  // never negative: a negative price turns the quantity round
    core::Money amount;    // the row's sum, in whole cents
    TaxClass tax;
};

// One VAT breakdown: every line of one category and rate.
struct Breakdown {
    TaxClass tax;
    core::Money basis;
    core::Money amount;  // the tax rows' sums as printed, to the cent
};

// The amounts of an electronic invoice, all to the cent. Credit invoices count positive:
// the document type says they are credits.
struct Settlement {
    std::vector<Line> lines;
    std::vector<Breakdown> breakdowns;
    QStringList notes;  // text rows before the first line
    core::Money lineTotal;
    core::Money taxTotal;
    core::Money grandTotal;
    core::Money rounding;  // what makes the grand total the printed one
    core::Money prepaid;   // the whole printed total on a receipt
    core::Money due;
};

// Groups the rows into lines and VAT breakdowns and settles the totals so that the amount
// due equals the printed total to the cent. Throws Problem when the rows cannot be an
// electronic invoice: an amount below the last tax row, a rate that does not fit its
// category, reverse charge without the customer's VAT number, or out-of-scope rows mixed
// with taxed ones.
Settlement settle(const Document& document);

}  // namespace einvoice
