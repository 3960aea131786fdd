#pragma once

// Reading an invoice and the company data from the tables into an electronic invoice's plain data.

#include "core/Money.h"
#include "core/StartupValues.h"
#include "einvoice/Document.h"
#include "invoicing/InvoicePrint.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace data {
class DataSet;
class Session;
class Table;
}  // namespace data

namespace invoicing {

// Reads what an electronic invoice needs from the tables and the company data into the
// plain einvoice::Document, which knows no table.

// The rows of a rows table (TRow, or IRow on one head) from first to last, with their
// sums as stored and each tax row marked. The table's current row stays.
std::vector<einvoice::Row> readInvoiceRows(data::DataSet& rows);

// Recomputes the rows' sums as the invoice editor does on loading a saved invoice.
void recomputeRows(std::vector<einvoice::Row>& rows);

// The VAT category of each rate of the taxes register, found by a tax row's description
// and percentage.
class TaxCategories {
public:
    TaxCategories() = default;
    // Reads the taxes register of the session's folder.
    static TaxCategories read(data::Session& session);
    void add(const QString& description, double percent, const QString& categoryCode, const QString& reason);
    // The tax of that name and rate, else the first of that name, else the default category
    // for the rate (standard above 0 %, zero rated at 0 %).
    einvoice::TaxClass classFor(const QString& description, double percent) const;

private:
    struct Entry {
        QString description;
        double percent;
        einvoice::TaxClass tax;
    };
    std::vector<Entry> m_entries;
};

// What the customer register holds of a buyer for an electronic invoice.
struct CustomerRecord {
    QString addressLine1;
    QString addressLine2;
    QString city;
    QString zip;
    QString state;
    QString vatNo;
    QString countryCode;  // empty: the company's country
};
std::optional<CustomerRecord> readCustomer(data::Session& session, const QString& customerNo);
// The VAT number of a customer in an open customers table ordered by customer number, or
// empty.
// The table's current row stays.
QString customerVatNo(data::Table& customers, const QString& customerNo);

// The seller from the company data: name, address, VAT number, country and contact.
einvoice::Party sellerParty(const core::CompanyData& company, const QString& ourReference);

// The whole electronic invoice. `printedTotal` is the total as the printed invoice shows it.
einvoice::Document eInvoiceDocument(const InvoicePrintValues& head, std::vector<einvoice::Row> rows,
                                    const core::CompanyData& company, const std::optional<CustomerRecord>& customer,
                                    const TaxCategories& taxes, core::Money printedTotal);

// The total as the invoice editor shows and prints it: whole currency units with the
// invoice settings' "Rounding" on, else to the cent.
core::Money shownTotal(core::Money invoiceTotal, bool rounding);

}  // namespace invoicing
