// The invoice editor's saving and reopening: the invoice number a save may give, the head
// and rows written to IHead and IRow, a saved invoice loaded back, and what a print makes
// final (the sales statistics, the saved invoice, the day counter) in one transaction.
#include "invoicing/Invoice.h"

#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/InvoiceRules.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "widgets/DateBox.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include <stdexcept>

QString TfmInvoice::NextInvoiceNumber()
{
    return invoicing::nextInvoiceNumber(
        m_counter, core::Date::today(), core::systemFormats().shortDateFormat,
        [this](const QString& number) { return invoicing::invoiceNumberTaken(*m_session, number); });
}

qint64 TfmInvoice::headToWrite() const
{
    const bool toLoadedHead =
        invoicing::saveTarget(IsOpened, OpenedStandard, invoicing::isStandardInvoice(edCust->text()))
        == invoicing::SaveTarget::LoadedHead;
    return toLoadedHead ? OpenedId : 0;
}

bool TfmInvoice::settleInvoiceNumber()
{
    if (ViewOnly || !invoicing::invoiceNumberTaken(*m_session, edInvNo->text(), headToWrite()))
        return true;
    // A printed standard invoice lends its number to the copy made from it; another
    // program on the same data may have given the number meanwhile.
    if (m_autonum && CallerMode != QLatin1String("Finance")) {
        edInvNo->setText(NextInvoiceNumber());
        return true;
    }
    platform::messages().error(
        QStringLiteral("The invoice number %1 is already given to another invoice.").arg(edInvNo->text()));
    return false;
}

void TfmInvoice::dropUnsavedRows()
{
    for (data::Table* t : {m_IHead.get(), m_IRow.get(), m_customers.get(), m_products.get()})
        if (t->isEditing())
            t->cancel();
}

bool TfmInvoice::SaveInvoice()
{
    data::Session::Transaction transaction(*m_session);
    try {
        if (!writeInvoice()) {
            dropUnsavedRows();
            return false;
        }
    } catch (...) {
        dropUnsavedRows();
        throw;
    }
    transaction.commit();
    IsSaved = true;
    return true;
}

bool TfmInvoice::writeInvoice()
{
    data::Table& heads = *m_IHead;
    const bool toLoadedHead = headToWrite() != 0;
    if (toLoadedHead) {
        if (!heads.locate({QStringLiteral("ID")}, {data::Value(OpenedId)}))
            throw data::EngineError(data::RecordDeleted,
                                    QStringLiteral("The saved invoice is no longer in the table IHead."));
        heads.edit();
    } else {
        heads.append();
    }
    heads.fieldByName(QStringLiteral("Document")).setString(documentKind());
    heads.fieldByName(QStringLiteral("Invoice date")).setDate(invoiceDate());
    heads.fieldByName(QStringLiteral("Due")).setDate(dueDate());
    heads.fieldByName(QStringLiteral("Customer no")).setString(edCustNo->text());
    heads.fieldByName(QStringLiteral("Customer")).setString(edCust->text());
    heads.fieldByName(QStringLiteral("Address line 1")).setString(edCustAddressLine1->text());
    heads.fieldByName(QStringLiteral("Address line 2")).setString(edCustAddressLine2->text());
    heads.fieldByName(QStringLiteral("Address line 3")).setString(edCustAddressLine3->text());
    heads.fieldByName(QStringLiteral("Your reference")).setString(edYourReference->text());
    heads.fieldByName(QStringLiteral("Our reference")).setString(edOurReference->text());
    heads.fieldByName(QStringLiteral("Total")).setMoney(InvoiceTotal);
    // An invoice gets its number in the table only when it has been printed; no number is
    // an empty field, so that the unique index leaves it out.
    heads.fieldByName(QStringLiteral("Printed")).setBool(IsPrinted);
    if (IsPrinted && !edInvNo->text().isEmpty())
        heads.fieldByName(QStringLiteral("Invoice no")).setString(edInvNo->text());
    else
        heads.fieldByName(QStringLiteral("Invoice no")).clear();
    if (documentKind() == invoicing::DocReceipt)
        heads.fieldByName(QStringLiteral("Paid")).setDate(invoiceDate());
    if (!heads.post())
        return false;

    settleRows();
    data::Table& saved = *m_IRow;
    if (toLoadedHead) {
        saved.first();
        while (!saved.isEmpty())
            saved.remove();
    }
    data::Table& rows = *m_TRow;
    for (rows.first(); !rows.eof(); rows.next()) {
        saved.append();
        for (const char* field : {"Item", "Code", "Description", "Qty", "Unit", "Price", "Discount", "Sum"})
            saved.fieldByName(QLatin1String(field)).setValue(rows.fieldByName(QLatin1String(field)).value());
        saved.post();
    }
    return true;
}

void TfmInvoice::LoadInvoice()
{
    data::Table& heads = *m_IHead;
    OpenedPrinted = false;
    UnlockEditing();
    setInvoiceDate(core::Date::today());
    setDueDate(core::Date::today().addDays(Terms));
    if (heads.fieldByName(QStringLiteral("Printed")).asBool()) {
        setInvoiceDate(heads.fieldByName(QStringLiteral("Invoice date")).asDate());
        setDueDate(heads.fieldByName(QStringLiteral("Due")).asDate());
        edInvNo->setText(heads.fieldByName(QStringLiteral("Invoice no")).asString());
        OpenedPrinted = true;
    }
    OpenedId = heads.fieldByName(QStringLiteral("ID")).asInt();
    const int kind = cbDocument->findText(heads.fieldByName(QStringLiteral("Document")).asString());
    cbDocument->setCurrentIndex(kind < 0 ? 0 : kind);
    edCustNo->setText(heads.fieldByName(QStringLiteral("Customer no")).asString());
    edCust->setText(heads.fieldByName(QStringLiteral("Customer")).asString());
    edCustAddressLine1->setText(heads.fieldByName(QStringLiteral("Address line 1")).asString());
    edCustAddressLine2->setText(heads.fieldByName(QStringLiteral("Address line 2")).asString());
    edCustAddressLine3->setText(heads.fieldByName(QStringLiteral("Address line 3")).asString());
    edYourReference->setText(heads.fieldByName(QStringLiteral("Your reference")).asString());
    edOurReference->setText(heads.fieldByName(QStringLiteral("Our reference")).asString());

    data::Table& rows = *m_TRow;
    data::Table& saved = *m_IRow;
    {
        data::Session::Transaction transaction(*m_session);
        for (saved.first(); !saved.eof(); saved.next()) {
            rows.append();
            for (const char* field : {"Item", "Code", "Description", "Qty", "Unit", "Price", "Discount", "Sum"})
                rows.fieldByName(QLatin1String(field)).setValue(saved.fieldByName(QLatin1String(field)).value());
            rows.post();
        }
        transaction.commit();
    }
    rows.first();
    // The sums of a printed invoice stand as they were printed; any other invoice's sums
    // are computed anew rather than trusted from storage.
    if (!OpenedPrinted || invoicing::isStandardInvoice(edCust->text()))
        AllRows();
    Totalsums();
    IsSaved = false;
    IsPrinted = false;
    if (m_autonum && edInvNo->text().isEmpty())
        edInvNo->setText(NextInvoiceNumber());
    OpenedStandard = invoicing::isStandardInvoice(edCust->text());
    IsOpened = true;
    ViewOnly = OpenedPrinted && !OpenedStandard;
}

void TfmInvoice::UpdateStatistics()
{
    const core::Date date = invoiceDate();
    data::Table& customers = *m_customers;
    if (customers.findKey({data::Value(edCustNo->text())})) {
        customers.edit();
        customers.fieldByName(QStringLiteral("Periods sales"))
            .setMoney(customers.fieldByName(QStringLiteral("Periods sales")).asMoney() + InvoiceTotal);
        customers.fieldByName(QStringLiteral("Last invoice")).setDate(date);
        customers.post();
    }
    data::Table& products = *m_products;
    data::Table& rows = *m_TRow;
    for (rows.first(); !rows.eof(); rows.next()) {
        if (!products.findKey({data::Value(rows.fieldByName(QStringLiteral("Code")).asString())}))
            continue;
        products.edit();
        // The row's sum as it stands: a credit invoice's rows raise the products' sales too.
        products.fieldByName(QStringLiteral("Periods sales"))
            .setMoney(products.fieldByName(QStringLiteral("Periods sales")).asMoney()
                      + rows.fieldByName(QStringLiteral("Sum")).asMoney());
        products.fieldByName(QStringLiteral("Last invoice")).setDate(date);
        products.post();
    }
}

void TfmInvoice::SavePrinted()
{
    const bool savedBefore = IsSaved;
    // Products is open only while the statistics are updated; a table cannot be opened
    // inside a transaction, so it opens just before.
    m_products->open();
    try {
        data::Session::Transaction transaction(*m_session);
        try {
            if (!OpenedPrinted)
                UpdateStatistics();
            if (!ViewOnly && !SaveInvoice())
                throw data::Abort();
            // The counter goes to the file before the tables commit: a crash in between
            // leaves a gap in the numbers, never a number given twice.
            if (m_autonum && CallerMode != QLatin1String("Finance")) {
                invoicing::writeDayCounter(*m_settings, m_counter);
                QString error;
                if (!m_settings->updateFile(&error))
                    throw std::runtime_error(QStringLiteral("The settings file %1 could not be written: %2")
                                                 .arg(QDir::toNativeSeparators(m_settings->path()), error)
                                                 .toStdString());
            }
        } catch (...) {
            dropUnsavedRows();  // before the rollback, whose re-reading would post them
            throw;
        }
        transaction.commit();
    } catch (...) {
        IsSaved = savedBefore;
        m_products->close();
        throw;
    }
    m_products->close();
}

void TfmInvoice::saveCurrent()
{
    if (printedUnsaved())
        SavePrinted();
    else
        SaveInvoice();
}
