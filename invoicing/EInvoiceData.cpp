/*
 * Turns table rows and company data into the plain einvoice::Document. readInvoiceRows walks a
 * rows data set into einvoice::Row values, and recomputeRows replaces their price and sum by
 * running computeRow over them in order. TaxCategories, read once from the Taxes table, gives each
 * tax row its VAT class when eInvoiceDocument puts together seller, buyer, rows and printed total.
 * Functions that move a caller's cursor put it back on its row when that bookmark is still valid.
 */
#include "invoicing/EInvoiceData.h"

#include "data/DataSet.h"
#include "data/Session.h"
#include "data/Table.h"
#include "einvoice/CompanyCheck.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/RowComputation.h"

namespace invoicing {

namespace {

QString text(data::DataSet& set, const char* field) { return set.fieldByName(QLatin1String(field)).asString(); }

template <typename T, typename Get>
std::optional<T> optionalField(data::DataSet& set, const char* field, Get get)
{
    const auto& f = set.fieldByName(QLatin1String(field));
    // A null field gives nullopt instead of the getter's value, so an empty Qty or Price stays
    // apart from zero.
    return f.isNull() ? std::nullopt : std::optional<T>(get(f));
}

}  // namespace

std::vector<einvoice::Row> readInvoiceRows(data::DataSet& rows)
{
    std::vector<einvoice::Row> out;
    // The loop leaves the cursor at eof, so the caller's row is remembered here and restored only
    // if the bookmark is still valid.
    const data::Bookmark here = rows.bookmark();
    for (rows.first(); !rows.eof(); rows.next()) {
        einvoice::Row row;
        row.item = text(rows, "Item");
        row.code = text(rows, "Code");
        row.description = text(rows, "Description");
        row.unit = text(rows, "Unit");
        row.qty = optionalField<double>(rows, "Qty", [](const auto& f) { return f.asDouble(); });
        row.price = optionalField<core::Money>(rows, "Price", [](const auto& f) { return f.asMoney(); });
        row.sum = optionalField<core::Money>(rows, "Sum", [](const auto& f) { return f.asMoney(); });
        // Tax rows are recognised from code and unit alone; their description and qty pick the tax
        // class later, in eInvoiceDocument.
        row.isTax = isTaxRow(row.code, row.unit);
        out.push_back(row);
    }
    if (rows.bookmarkValid(here))
        rows.gotoBookmark(here);
    return out;
}

void recomputeRows(std::vector<einvoice::Row>& rows)
{
    // Only code, unit, qty, price and sum feed the computation, and only price and sum are copied
    // back.
    std::vector<RowAmounts> amounts;
    amounts.reserve(rows.size());
    for (const einvoice::Row& r : rows)
        amounts.push_back(RowAmounts{r.code, r.unit, r.qty, r.price, r.sum});
    // block carries what computeRow returns for one row into the next, so the rows must be
    // computed first to last; it starts as a default Money.
    core::Money block;
    for (RowAmounts& a : amounts)
        block = computeRow(a, block);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].price = amounts[i].price;
        rows[i].sum = amounts[i].sum;
    }
}

TaxCategories TaxCategories::read(data::Session& session)
{
    TaxCategories taxes;
    data::Table t(session, QStringLiteral("Taxes"));
    t.open();
    for (t.first(); !t.eof(); t.next())
        taxes.add(text(t, "Description"), t.fieldByName(QStringLiteral("Percent")).asDouble(), text(t, "Category"),
                  text(t, "Exemption reason"));
    t.close();
    return taxes;
}

void TaxCategories::add(const QString& description, double percent, const QString& categoryCode, const QString& reason)
{
    einvoice::TaxClass tax;
    tax.percent = percent;
    // A code that categoryFromCode gives no value for falls back to the default category of the
    // percentage.
    tax.category = einvoice::categoryFromCode(categoryCode).value_or(einvoice::defaultCategory(percent));
    tax.exemptionReason = reason.trimmed();
    m_entries.push_back(Entry{description.trimmed(), percent, tax});
}

einvoice::TaxClass TaxCategories::classFor(const QString& description, double percent) const
{
    const Entry* byName = nullptr;
    for (const Entry& e : m_entries) {
        // Names compare case-insensitively with both sides trimmed, and percentages must be equal
        // doubles. Example: with "VAT" at 24 and "VAT" at 14, classFor("vat ", 14) returns the
        // second entry, while classFor("VAT", 10) takes the first entry's category and exemption
        // reason with the percent set to 10.
        if (e.description.compare(description.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (e.percent == percent)
            return e.tax;
        if (!byName)
            byName = &e;
    }
    einvoice::TaxClass tax;
    if (byName)
        tax = byName->tax;
    else
        tax.category = einvoice::defaultCategory(percent);
    tax.percent = percent;
    return tax;
}

std::optional<CustomerRecord> readCustomer(data::Session& session, const QString& customerNo)
{
    // A blank number means no customer, and no table is opened for it.
    if (customerNo.trimmed().isEmpty())
        return std::nullopt;
    data::Table t(session, QStringLiteral("Customers"));
    t.open();
    if (!t.findKey({data::Value(customerNo)}))
        return std::nullopt;
    // The initialiser follows the member order of CustomerRecord, so the two must stay in the same
    // order.
    CustomerRecord c{text(t, "Address line 1"), text(t, "Address line 2"), text(t, "City"),        text(t, "Zip"),
                     text(t, "State"),          text(t, "VAT no"),         text(t, "Country code")};
    t.close();
    return c;
}

QString customerVatNo(data::Table& customers, const QString& customerNo)
{
    if (customerNo.trimmed().isEmpty() || !customers.isOpen())
        return QString();
    // findKey moves the cursor, so the caller's row is restored whether or not the customer was
    // found.
    const data::Bookmark here = customers.bookmark();
    QString vatNo;
    if (customers.findKey({data::Value(customerNo)}))
        vatNo = text(customers, "VAT no");
    if (customers.bookmarkValid(here))
        customers.gotoBookmark(here);
    return vatNo;
}

einvoice::Party sellerParty(const core::CompanyData& company, const QString& ourReference)
{
    einvoice::Party p;
    p.name = company.name;
    p.addressLine1 = company.address;
    p.city = company.city;
    p.postcode = company.zip;
    p.subdivision = company.state;
    p.countryIso = company.countryIso.trimmed().toUpper();
    // VAT numbers become upper case without spaces and country codes trimmed upper case; the
    // buyer's get the same treatment below.
    p.vatNo = company.vatNo.trimmed().toUpper().remove(QLatin1Char(' '));
    p.contact = ourReference;
    p.phone = company.phone;
    p.email = company.email;
    return p;
}

einvoice::Document eInvoiceDocument(const InvoicePrintValues& head, std::vector<einvoice::Row> rows,
                                    const core::CompanyData& company, const std::optional<CustomerRecord>& customer,
                                    const TaxCategories& taxes, core::Money printedTotal)
{
    einvoice::Document d;
    // Any kind other than credit invoice or receipt is written as an invoice.
    d.kind = head.documentKind == DocCreditInvoice ? einvoice::DocumentKind::CreditInvoice
        : head.documentKind == DocReceipt          ? einvoice::DocumentKind::Receipt
                                                   : einvoice::DocumentKind::Invoice;
    d.number = head.invoiceNo;
    d.issueDate = head.invoiceDate;
    // A receipt carries no due date.
    if (d.kind != einvoice::DocumentKind::Receipt)
        d.dueDate = head.dueDate;
    d.currency = einvoice::invoiceCurrency(company);
    d.seller = sellerParty(company, head.ourReference);
    d.buyer.id = head.customerNo;
    d.buyer.name = head.customerName;
    // A register record supplies the buyer's structured address, VAT number and country; the
    // head's address lines are then not used.
    if (customer) {
        d.buyer.addressLine1 = customer->addressLine1;
        d.buyer.addressLine2 = customer->addressLine2;
        d.buyer.city = customer->city;
        d.buyer.postcode = customer->zip;
        d.buyer.subdivision = customer->state;
        d.buyer.vatNo = customer->vatNo.trimmed().toUpper().remove(QLatin1Char(' '));
        d.buyer.countryIso = customer->countryCode.trimmed().toUpper();
    } else {
        // A customer typed into the invoice only: its address lines as printed.
        d.buyer.addressLine1 = head.addressLine1;
        d.buyer.addressLine2 = head.addressLine2;
        d.buyer.addressLine3 = head.addressLine3;
    }
    if (d.buyer.countryIso.isEmpty())
        d.buyer.countryIso = d.seller.countryIso;
    d.buyerReference = head.yourReference;
    d.iban = company.iban.trimmed().toUpper().remove(QLatin1Char(' '));
    d.bic = company.bic.trimmed().toUpper().remove(QLatin1Char(' '));
    d.note = head.freeText;
    // The tax row's qty is used as its percentage, together with the description; a tax row
    // without qty is looked up at 0 %.
    for (einvoice::Row& row : rows)
        if (row.isTax)
            row.tax = taxes.classFor(row.description, row.qty.value_or(0.0));
    d.rows = std::move(rows);
    d.printedTotal = printedTotal;
    return d;
}

core::Money shownTotal(core::Money invoiceTotal, bool rounding)
{
    return rounding ? invoiceTotal.roundedToUnits() : invoiceTotal.roundedToCents();
}

}  // namespace invoicing
