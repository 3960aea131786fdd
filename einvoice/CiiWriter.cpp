/*
 * Turns an invoice document and its settlement into Cross Industry Invoice XML. A small writer
 * class wraps QXmlStreamWriter over a byte array and emits elements in the ram namespace. The free
 * helpers write parties, tax classes and lines inside the elements that the main writer opens.
 * Every start must be matched by an end in the right order, because the stream writer closes
 * whichever element is open at the time.
 */
#include "einvoice/CiiWriter.h"

#include <QXmlStreamWriter>

namespace einvoice {

using core::Money;

namespace {

// Namespace URIs bound to the rsm, ram, udt and qdt prefixes on the root element.
const QString Rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
const QString Ram =
    QStringLiteral("urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
const QString Udt = QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");
const QString Qdt = QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100");

// Drops trailing zeros after a decimal point, then a bare point. For example "12.5000" becomes
// "12.5" and "10.000000" becomes "10". "-0.00" collapses to "-0" and is returned as "0". Text
// without a point is returned unchanged, so "100" keeps its zeros.
QString trimmedZeros(QString text)
{
    if (!text.contains(QLatin1Char('.')))
        return text;
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// Writes the elements of the CII vocabulary, leaving out empty optional texts.
class Cii {
public:
    // Auto-formatting indents the output; the caller declares the namespace prefixes before the
    // first element.
    explicit Cii(QByteArray* out) : w(out) { w.setAutoFormatting(true); }

    void start(const char* name) { w.writeStartElement(Ram, QLatin1String(name)); }
    void startRsm(const char* name) { w.writeStartElement(Rsm, QLatin1String(name)); }
    void end() { w.writeEndElement(); }
    void text(const char* name, const QString& value) { w.writeTextElement(Ram, QLatin1String(name), value); }
    // A blank or whitespace-only value writes no element at all; any other value is written
    // trimmed.
    void optional(const char* name, const QString& value)
    {
        if (!value.trimmed().isEmpty())
            text(name, value.trimmed());
    }
    // Opens a ram element, adds one unprefixed attribute, writes the text and closes the element.
    // It is used for values that carry a scheme, unit or currency.
    void withAttribute(const char* name, const char* attribute, const QString& attributeValue, const QString& value)
    {
        start(name);
        w.writeAttribute(QLatin1String(attribute), attributeValue);
        w.writeCharacters(value);
        end();
    }
    // Writes the date inside a udt DateTimeString element with format attribute 102, as eight
    // digits: year, month, day.
    void date(const char* name, core::Date date)
    {
        start(name);
        w.writeStartElement(Udt, QStringLiteral("DateTimeString"));
        w.writeAttribute(QStringLiteral("format"), QStringLiteral("102"));
        w.writeCharacters(date.toQDate().toString(QStringLiteral("yyyyMMdd")));
        w.writeEndElement();
        end();
    }
    void note(const QString& content)
    {
        start("IncludedNote");
        text("Content", content);
        end();
    }

    QXmlStreamWriter w;
};

// Writes the inner elements of a trade party; the caller opens and closes the party element around
// it. withVat is false when the invoice is out of VAT scope.
void writeParty(Cii& x, const Party& p, bool withVat, bool isSeller)
{
    // Out of the scope of VAT the VAT number may not be given as one, yet a seller must be
    // identified: it then stands as the seller's identifier.
    x.optional("ID", isSeller ? (withVat ? QString() : p.vatNo) : p.id);
    // Name and CountryID are written even when empty, unlike the optional texts.
    x.text("Name", p.name.trimmed());
    // The contact block appears only when contact, phone or email is non-blank, so no empty
    // DefinedTradeContact is ever written.
    if (!p.contact.trimmed().isEmpty() || !p.phone.trimmed().isEmpty() || !p.email.trimmed().isEmpty()) {
        x.start("DefinedTradeContact");
        x.optional("PersonName", p.contact);
        if (!p.phone.trimmed().isEmpty()) {
            x.start("TelephoneUniversalCommunication");
            x.text("CompleteNumber", p.phone.trimmed());
            x.end();
        }
        if (!p.email.trimmed().isEmpty()) {
            x.start("EmailURIUniversalCommunication");
            x.text("URIID", p.email.trimmed());
            x.end();
        }
        x.end();
    }
    x.start("PostalTradeAddress");
    x.optional("PostcodeCode", p.postcode);
    x.optional("LineOne", p.addressLine1);
    x.optional("LineTwo", p.addressLine2);
    x.optional("LineThree", p.addressLine3);
    x.optional("CityName", p.city);
    x.text("CountryID", p.countryIso);
    x.optional("CountrySubDivisionName", p.subdivision);
    x.end();
    // Within VAT scope, a non-blank VAT number is written as a registration with scheme VA. Out of
    // scope it is left out for both parties.
    if (withVat && !p.vatNo.trimmed().isEmpty()) {
        x.start("SpecifiedTaxRegistration");
        x.withAttribute("ID", "schemeID", QStringLiteral("VA"), p.vatNo.trimmed());
        x.end();
    }
}

void writeTax(Cii& x, const TaxClass& tax)
{
    x.text("TypeCode", QStringLiteral("VAT"));
    x.text("CategoryCode", categoryCode(tax.category));
    // Out-of-scope taxes carry no rate; every other category writes its percent, so 25.0 is
    // written as "25".
    if (tax.category != VatCategory::OutsideScope)
        x.text("RateApplicablePercent", decimalText(tax.percent));
}

void writeLine(Cii& x, const Line& line)
{
    x.start("IncludedSupplyChainTradeLineItem");
    x.start("AssociatedDocumentLineDocument");
    x.text("LineID", QString::number(line.id));
    // All notes of a line are joined by newlines into a single IncludedNote.
    if (!line.notes.isEmpty())
        x.note(line.notes.join(QLatin1Char('\n')));
    x.end();
    x.start("SpecifiedTradeProduct");
    x.optional("SellerAssignedID", line.code);
    x.text("Name", line.name);
    x.end();
    x.start("SpecifiedLineTradeAgreement");
    x.start("NetPriceProductTradePrice");
    x.text("ChargeAmount", priceText(line.netPrice));
    x.end();
    x.end();
    x.start("SpecifiedLineTradeDelivery");
    // The quantity goes through decimalText, so 2.5 is written as "2.5", with the line's unit code
    // as attribute.
    x.withAttribute("BilledQuantity", "unitCode", line.unitCode, decimalText(line.qty));
    x.end();
    x.start("SpecifiedLineTradeSettlement");
    x.start("ApplicableTradeTax");
    writeTax(x, line.tax);
    x.end();
    x.start("SpecifiedTradeSettlementLineMonetarySummation");
    x.text("LineTotalAmount", amountText(line.amount));
    x.end();
    x.end();
    x.end();
}

}  // namespace

QString amountText(Money amount) { return amount.toFixed(2); }

// Keeps at least two and at most four decimals. For 12.5, "12.5000" is trimmed to "12.5", and with
// one decimal left a zero is added, giving "12.50". 12 gives "12.00", and 12.3456 stays as it is.
QString priceText(Money price)
{
    QString text = trimmedZeros(price.toFixed(4));
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".00");
    else if (text.size() - text.indexOf(QLatin1Char('.')) == 2)
        text += QLatin1Char('0');
    return text;
}

// Fixed notation with six decimals and then trimmed, so no exponent ever appears: 1e-7 prints
// "0.000000", which is trimmed to "0".
QString decimalText(double value) { return trimmedZeros(QString::number(value, 'f', 6)); }

// Settles the document first; exceptions thrown by settle() pass through.
QByteArray writeCii(const Document& document) { return writeCii(document, settle(document)); }

QByteArray writeCii(const Document& d, const Settlement& s)
{
    // Scope is read from the first breakdown only. With no breakdowns the invoice counts as within
    // scope, so VAT numbers are written.
    const bool outsideScope = !s.breakdowns.empty() && s.breakdowns.front().tax.category == VatCategory::OutsideScope;
    QByteArray out;
    Cii x(&out);
    x.w.writeStartDocument();
    // Declared before the root's start element, these namespaces are placed on the
    // CrossIndustryInvoice element.
    x.w.writeNamespace(Rsm, QStringLiteral("rsm"));
    x.w.writeNamespace(Qdt, QStringLiteral("qdt"));
    x.w.writeNamespace(Ram, QStringLiteral("ram"));
    x.w.writeNamespace(Udt, QStringLiteral("udt"));
    x.startRsm("CrossIndustryInvoice");

    x.startRsm("ExchangedDocumentContext");
    x.start("GuidelineSpecifiedDocumentContextParameter");
    x.text("ID", QStringLiteral("urn:cen.eu:en16931:2017"));
    x.end();
    x.end();

    x.startRsm("ExchangedDocument");
    x.text("ID", d.number.trimmed());
    // A credit invoice gets type code 381; every other kind, receipts included, gets 380.
    x.text("TypeCode", d.kind == DocumentKind::CreditInvoice ? QStringLiteral("381") : QStringLiteral("380"));
    x.date("IssueDateTime", d.issueDate);
    // Settlement notes come first, followed by the document's own note if it is non-blank.
    for (const QString& note : s.notes)
        x.note(note);
    if (!d.note.trimmed().isEmpty())
        x.note(d.note.trimmed());
    x.end();

    x.startRsm("SupplyChainTradeTransaction");
    for (const Line& line : s.lines)
        writeLine(x, line);

    x.start("ApplicableHeaderTradeAgreement");
    x.optional("BuyerReference", d.buyerReference);
    x.start("SellerTradeParty");
    writeParty(x, d.seller, !outsideScope, true);
    x.end();
    x.start("BuyerTradeParty");
    writeParty(x, d.buyer, !outsideScope, false);
    x.end();
    x.end();

    // Written empty, because the document carries no delivery details.
    x.start("ApplicableHeaderTradeDelivery");
    x.end();

    x.start("ApplicableHeaderTradeSettlement");
    // Receipts carry no payment reference, payment means or due date. For every other kind, the
    // document number also serves as the payment reference.
    if (d.kind != DocumentKind::Receipt)
        x.text("PaymentReference", d.number.trimmed());
    x.text("InvoiceCurrencyCode", d.currency);
    if (d.kind != DocumentKind::Receipt && !d.iban.trimmed().isEmpty()) {
        x.start("SpecifiedTradeSettlementPaymentMeans");
        x.text("TypeCode", QStringLiteral("58"));  // SEPA credit transfer
        x.start("PayeePartyCreditorFinancialAccount");
        x.text("IBANID", d.iban);
        x.end();
        if (!d.bic.trimmed().isEmpty()) {
            x.start("PayeeSpecifiedCreditorFinancialInstitution");
            x.text("BICID", d.bic.trimmed());
            x.end();
        }
        x.end();
    }
    // One ApplicableTradeTax element per breakdown, with its calculated amount and basis in two
    // decimals.
    for (const Breakdown& b : s.breakdowns) {
        x.start("ApplicableTradeTax");
        x.text("CalculatedAmount", amountText(b.amount));
        x.text("TypeCode", QStringLiteral("VAT"));
        x.optional("ExemptionReason", b.tax.exemptionReason);
        x.text("BasisAmount", amountText(b.basis));
        x.text("CategoryCode", categoryCode(b.tax.category));
        if (b.tax.category != VatCategory::OutsideScope)
            x.text("RateApplicablePercent", decimalText(b.tax.percent));
        x.end();
    }
    if (d.kind != DocumentKind::Receipt && d.dueDate) {
        x.start("SpecifiedTradePaymentTerms");
        x.date("DueDateDateTime", *d.dueDate);
        x.end();
    }
    x.start("SpecifiedTradeSettlementHeaderMonetarySummation");
    x.text("LineTotalAmount", amountText(s.lineTotal));
    // The tax basis total repeats the line total; no document-level allowances or charges are
    // written.
    x.text("TaxBasisTotalAmount", amountText(s.lineTotal));
    x.withAttribute("TaxTotalAmount", "currencyID", d.currency, amountText(s.taxTotal));
    // The rounding and prepaid amounts appear only when non-zero; the due amount is always
    // written.
    if (!s.rounding.isZero())
        x.text("RoundingAmount", amountText(s.rounding));
    x.text("GrandTotalAmount", amountText(s.grandTotal));
    if (!s.prepaid.isZero())
        x.text("TotalPrepaidAmount", amountText(s.prepaid));
    x.text("DuePayableAmount", amountText(s.due));
    x.end();
    x.end();  // settlement

    x.end();  // transaction
    x.end();  // invoice
    x.w.writeEndDocument();
    return out;
}

}  // namespace einvoice
