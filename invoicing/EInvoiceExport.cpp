/*
 * Writes invoices as electronic invoices. The einvoice::Document is turned into CII XML, and
 * unless the target name ends in .xml, the invoice layout is printed as PDF/A-1b and the XML is
 * embedded by makeHybridPdf. saveInvoicePdf serves the editor's open invoice and falls back to a
 * plain PDF. exportSavedInvoice loads a printed invoice from IHead and IRow, recomputes its sums,
 * fills a list data source for the layout and writes the file. Failures reach the caller as
 * einvoice::Problem.
 */
#include "invoicing/EInvoiceExport.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/Session.h"
#include "data/Table.h"
#include "einvoice/CiiWriter.h"
#include "einvoice/CompanyCheck.h"
#include "einvoice/HybridPdf.h"
#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceData.h"
#include "invoicing/InvoiceOutput.h"
#include "invoicing/InvoiceRules.h"
#include "invoicing/RowComputation.h"
#include "invoicing/qrInvoiceM.h"
#include "report/DataSource.h"
#include "report/PageOutput.h"
#include "report/ReportPrinter.h"
#include "settings/IniFile.h"
#include "settings/Service.h"
#include "settings/SettingsFiles.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>

namespace invoicing {

using einvoice::Problem;

namespace {

void writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile replaces the target only on commit, so a failed open, a short write or a failed
    // commit throws and leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Problem(QStringLiteral("The file %1 could not be written: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// A missing amount becomes a null QVariant, not a zero.
QVariant moneyOrNothing(const std::optional<core::Money>& m) { return m ? QVariant::fromValue(*m) : QVariant(); }

}  // namespace

QByteArray invoicePdfA(const InvoicePrintValues& values, report::DataSource& rows)
{
    TfmqrInvoiceM layout;  // no after-print: an export is not a print
    layout.fill(values, rows);
    // A layout that cannot be prepared throws before any PDF is started.
    if (!layout.report().prepare())
        throw Problem(QStringLiteral("The invoice could not be laid out."));
    const report::ReportPrinter& printer = layout.report().printer();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool written = false;
    {
        // The writer and the page output end with this block, before the buffer's bytes are read
        // below.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);  // embedded fonts and an sRGB output intent
        writer.setTitle(printer.title());
        writer.setCreator(QCoreApplication::applicationName());
        writer.setResolution(1200);
        report::PageOutput output(writer);
        // Pages count from 1; the first page that cannot be added stops the loop, and finish
        // decides whether the PDF counts as written.
        for (int n = 1; n <= printer.pageCount(); ++n)
            if (!output.add(printer.page(n), printer.pageSizeMm(n)))
                break;
        written = output.finish();
    }
    if (!written)
        throw Problem(QStringLiteral("The pages of the invoice could not be written as PDF."));
    return buffer.data();
}

void writeEInvoiceFile(const QString& path, const InvoicePrintValues& values, report::DataSource& layoutRows,
                       const einvoice::Document& document)
{
    const QByteArray xml = einvoice::writeCii(document);
    // The suffix test ignores case: "invoice.XML" gets the bare XML, while "invoice.pdf" or a name
    // without a suffix gets the hybrid PDF.
    if (QFileInfo(path).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0) {
        writeWhole(path, xml);
        return;
    }
    writeWhole(path, einvoice::makeHybridPdf(invoicePdfA(values, layoutRows), xml, QDateTime::currentDateTime()));
}

QString saveInvoicePdf(const QString& path, const InvoicePrintValues& values, report::DataSource& layoutRows,
                       const std::vector<einvoice::Row>& rows, core::Money invoiceTotal, bool rounding)
{
    const core::StartupValues& startup = core::startupValues();
    // An empty text means nothing is missing; otherwise the text becomes the reason the file is
    // plain.
    QString why = einvoice::missingCompanyDataText(startup.company);
    if (why.isEmpty()) {
        try {
            data::Session session(QStringLiteral("sEInvoice"), startup.dataFolder);
            // The Customers password is registered before readCustomer opens that table.
            session.addTablePassword(QStringLiteral("Customers"));
            const einvoice::Document document =
                eInvoiceDocument(values, rows, startup.company, readCustomer(session, values.customerNo),
                                 TaxCategories::read(session), shownTotal(invoiceTotal, rounding));
            const QByteArray xml = einvoice::writeCii(document);
            writeWhole(path,
                       einvoice::makeHybridPdf(invoicePdfA(values, layoutRows), xml, QDateTime::currentDateTime()));
            return QString();
        } catch (const Problem& p) {
            why = p.message();
        }
    }
    // The plain PDF covers both missing company data and a failed hybrid; only its own failure
    // throws.
    if (!exportInvoicePdf(values, layoutRows, path))
        throw Problem(QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(path)));
    return QStringLiteral("Saved as a plain PDF, without the electronic invoice: %1").arg(why);
}

SavedInvoice loadSavedInvoice(data::Session& session, const QString& invoiceNo, const QString& freeText, bool rounding,
                              const QString& countryCode)
{
    data::Table heads(session, QStringLiteral("IHead"));
    heads.setIndexName(QStringLiteral("Invoice no"));
    heads.open();
    // The last saved of that number: a number saved twice is the later invoice.
    heads.setRange({data::Value(invoiceNo)}, {data::Value(invoiceNo)});
    // A blank number is refused even if heads were saved under a blank number.
    if (invoiceNo.trimmed().isEmpty() || heads.isEmpty())
        throw Problem(QStringLiteral("There is no invoice number %1.").arg(invoiceNo));
    heads.last();
    const auto field = [&heads](const char* name) { return heads.fieldByName(QLatin1String(name)); };
    // Only the latest head of the number is checked for being printed.
    if (!field("Printed").asBool())
        throw Problem(
            QStringLiteral("Invoice %1 has not been printed; only a printed invoice is sent.").arg(invoiceNo));

    SavedInvoice saved;
    InvoicePrintValues& v = saved.values;
    v.documentKind = field("Document").asString();
    // Any stored kind other than credit invoice or receipt, an empty one included, is treated as
    // an invoice.
    if (v.documentKind != DocCreditInvoice && v.documentKind != DocReceipt)
        v.documentKind = DocInvoice;
    v.invoiceNo = field("Invoice no").asString();
    v.invoiceDate = field("Invoice date").asDate();
    v.dueDate = field("Due").asDate();
    v.customerNo = field("Customer no").asString();
    v.customerName = field("Customer").asString();
    v.addressLine1 = field("Address line 1").asString();
    v.addressLine2 = field("Address line 2").asString();
    v.addressLine3 = field("Address line 3").asString();
    v.yourReference = field("Your reference").asString();
    v.ourReference = field("Our reference").asString();
    v.terms = v.invoiceDate.daysTo(v.dueDate);
    v.freeText = freeText;
    v.countryCode = countryCode;
    // The head's ID links it to its rows: IRow is ranged on it below, once the heads table is
    // closed.
    const qint64 id = field("ID").asInt();
    heads.close();

    data::Table rows(session, QStringLiteral("IRow"));
    rows.setIndexName(QStringLiteral("ID"));
    rows.open();
    rows.setRange({data::Value(id)}, {data::Value(id)});
    saved.rows = readInvoiceRows(rows);
    rows.close();
    // Sums are never trusted from storage.
    recomputeRows(saved.rows);
    core::Money sumOfRows;
    // A row without a sum adds nothing; invoiceTotal then applies the document kind, giving the
    // signed total.
    for (const einvoice::Row& r : saved.rows)
        sumOfRows += r.sum.value_or(core::Money());
    saved.invoiceTotal = invoiceTotal(v.documentKind, sumOfRows);
    v.totalText = totalText(saved.invoiceTotal, rounding);
    return saved;
}

void fillLayoutRows(report::ListDataSource& layoutRows, const std::vector<einvoice::Row>& rows)
{
    layoutRows.clear();
    layoutRows.setFields(InvoiceRowFields);
    layoutRows.setTextFormatter(invoiceRowText);
    for (const einvoice::Row& r : rows)
        layoutRows.addRow({r.item, r.code, r.description, r.qty ? QVariant(*r.qty) : QVariant(), r.unit,
                           moneyOrNothing(r.price), QVariant(), moneyOrNothing(r.sum)});
}

void exportSavedInvoice(data::Session& session, const QString& invoiceNo, const QString& path)
{
    const QString folder = session.folder();
    const core::CompanyData& companyData = core::startupValues().company;
    const QString missing = einvoice::missingCompanyDataText(companyData);
    // Missing company data is refused before any table or settings file is read.
    if (!missing.isEmpty())
        throw Problem(missing);
    const settings::IniFile invoiceSettings(settings::invoiceFilePath(folder));
    const bool rounding = invoiceSettings.readBool(settings::InvoiceSection, QStringLiteral("Rounding"), false);
    // The free text is stored with settings escapes, so it is decoded and then turned into plain
    // text.
    const QString freeText = settings::memoPlainText(TdmService::DecodeSettingsText(
        invoiceSettings.readString(settings::InvoiceSection, QStringLiteral("Free Text"), QString())));

    const SavedInvoice saved =
        loadSavedInvoice(session, invoiceNo, freeText, rounding, core::startupValues().countryCode);
    const std::optional<CustomerRecord> customer = readCustomer(session, saved.values.customerNo);
    // A copy takes the customer's VAT number for layout and document; a customer missing from the
    // register leaves it as loaded.
    InvoicePrintValues printed = saved.values;
    if (customer)
        printed.customerVatNo = customer->vatNo;
    const einvoice::Document document =
        eInvoiceDocument(printed, saved.rows, companyData, customer, TaxCategories::read(session),
                         shownTotal(saved.invoiceTotal, rounding));

    // The layout gets the recomputed rows, the same rows whose sums the XML carries.
    report::ListDataSource layoutRows;
    fillLayoutRows(layoutRows, saved.rows);
    writeEInvoiceFile(path, printed, layoutRows, document);
}

}  // namespace invoicing
