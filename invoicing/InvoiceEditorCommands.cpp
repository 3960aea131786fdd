// The invoice editor's commands: New, Open saved, Abort, Print, "Save as PDF…" and "Mail…".
#include "invoicing/Invoice.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Table.h"
#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceData.h"
#include "invoicing/EInvoiceExport.h"
#include "invoicing/InvoiceMail.h"
#include "invoicing/InvoiceOutput.h"
#include "invoicing/InvoiceRules.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "printing/DataSetSource.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "widgets/DateBox.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

// The save question sits outside runCommand so that a failed save is reported and ends the click
// before anything is cleared; the unsaved invoice then stays on screen as it was. A view-only
// invoice is never offered for saving.
void TfmInvoice::btnNewInvoiceClick()
{
    try {
        if (!IsSaved && !ViewOnly && platform::messages().confirm(QStringLiteral("Save the invoice?")))
            saveCurrent();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return;
    }
    runCommand([this] {
        InvoiceTotal = core::Money();
        UnlockEditing();
        EmptyInvoice();
        EmptyHead();
        Totalsums();
        // The terms come from the invoice section of the settings file, with 0 passed as the
        // default, and replace the terms of the previous invoice.
        Terms = m_settings->readInteger(settings::InvoiceSection, QStringLiteral("Terms"), 0);
        showTerms();
        if (m_autonum)
            edInvNo->setText(NextInvoiceNumber());
        // The due date follows from the invoice date left in its box. For example, terms of 14 on
        // day 1 give a due date of day 15.
        setDueDate(invoiceDate().addDays(Terms));
        // Every flag is cleared, ViewOnly included, so the new invoice counts as unsaved and
        // unprinted until it is printed.
        IsSaved = IsPrinted = OpenedStandard = IsOpened = OpenedPrinted = ViewOnly = false;
        cbDocument->setFocus();
    });
}

// Only a printed invoice whose saving failed is offered for saving here, and it goes through
// SavePrinted so its statistics are written too. A failure there returns before the editor is
// emptied.
void TfmInvoice::btnOpenClick()
{
    // A printed invoice whose saving failed is not dropped unasked.
    try {
        if (printedUnsaved() && platform::messages().confirm(QStringLiteral("Save the invoice?")))
            SavePrinted();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return;
    }
    runCommand([this] {
        EmptyHead();
        EmptyInvoice();
        Totalsums();
        // Without the open dialog the editor is only emptied. With it, ViewOnly as the dialog
        // leaves it decides whether editing gets locked afterwards.
        if (fmGetInv)
            platform::execModal(*fmGetInv);
        if (ViewOnly)
            LockEditing();
    });
}

// Abort drops the invoice without a question. IsSaved becomes true so no later command asks to
// save it. Outside finance charging, IsPrinted becomes true, so printedUnsaved() turns false as
// well.
void TfmInvoice::btnAbortClick()
{
    runCommand([this] {
        EmptyInvoice();
        EmptyHead();
        Totalsums();
        IsSaved = true;
        if (CallerMode == QLatin1String("Finance"))
            close();
        else
            IsPrinted = true;
    });
}

void TfmInvoice::btnPrintClick()
{
    runCommand([this] { printInvoice(); });
}

void TfmInvoice::printInvoice()
{
    // The earlier state is kept so that a refused number or a preview closed unprinted puts
    // IsPrinted back. An invoice still waiting for its saving after an earlier print then keeps
    // that state.
    const bool printedBefore = printedUnsaved();
    // From here on, only the layout's afterPrint callback can set IsPrinted, so a false value
    // after the preview means nothing reached the printer.
    IsPrinted = false;
    // The terms printed are taken from the two dates as they stand. For example, a due date 30
    // days after the invoice date gives 30.
    Terms = invoiceDate().daysTo(dueDate());
    showTerms();
    settleRows();
    Totalsums();  // a total past the range stops here, before anything is printed or saved
    if (!settleInvoiceNumber()) {
        IsPrinted = printedBefore;
        return;
    }

    const invoicing::InvoicePrintValues values = printValues();
    {
        std::unique_ptr<invoicing::InvoiceLayout> layout = invoicing::createInvoiceLayout(values.countryCode);
        printing::DataSetSource rows(*m_TRow);
        layout->afterPrint = [this] { IsPrinted = true; };
        layout->fill(values, rows);
        layout->report().previewModal();
    }
    if (!IsPrinted) {
        IsPrinted = printedBefore;
        return;  // closed without printing, or only some pages printed
    }
    // On a failed save the editor is locked and the error goes on to runCommand, which shows it.
    // The invoice stays unsaved, so printedUnsaved() holds it for a later save.
    try {
        SavePrinted();
    } catch (...) {
        // What went to the printer stays on screen as it was printed, to be saved later.
        LockEditing();
        throw;
    }
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    LockEditing();
}

// A suffix is added only when the name has none. "invoice" becomes "invoice.pdf", while
// "invoice.txt" is kept as typed.
void TfmInvoice::mnSavePdfClick()
{
    const std::optional<QString> path = platform::askSaveFileName(this, QStringLiteral("Save as PDF"), QDir::homePath(),
                                                                  QStringLiteral("PDF files (*.pdf)"));
    if (!path)
        return;
    QString file = *path;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    writeInvoicePdf(file);
}

void TfmInvoice::mnMailClick()
{
    // The customer's address is looked up in the register by the number in the head. The mail code
    // calls back into writeInvoicePdf for the attachment.
    invoicing::mailInvoice(documentKind(), typedInvoiceNo(), invoicing::customerEmail(*m_customers, edCustNo->text()),
                           [this](const QString& file) { return writeInvoicePdf(file); });
}

bool TfmInvoice::writeInvoicePdf(const QString& file)
{
    // Settling the rows first puts a pending row edit into the PDF and drops an empty last row.
    try {
        settleRows();
    } catch (const std::exception& e) {
        reportEngineError(e);
        return false;
    }
    const invoicing::InvoicePrintValues values = printValues();
    printing::DataSetSource rows(*m_TRow);
    try {
        // The hybrid e-invoice when the company data allows, else the plain PDF and why.
        const QString plainBecause = invoicing::saveInvoicePdf(file, values, rows, invoicing::readInvoiceRows(*m_TRow),
                                                               InvoiceTotal, m_rounding);
        // An empty reason means the e-invoice was written; otherwise the reason is shown and the
        // plain PDF still counts as written.
        if (!plainBecause.isEmpty())
            platform::messages().plain(plainBecause);
        return true;
    } catch (const einvoice::Problem& problem) {
        platform::messages().error(problem.message());
    } catch (const std::exception& e) {
        reportEngineError(e);
    }
    return false;
}

// Everything is read from the widgets, not from saved tables. The terms are computed again from
// the dates rather than taken from Terms.
invoicing::InvoicePrintValues TfmInvoice::printValues() const
{
    invoicing::InvoicePrintValues values;
    values.documentKind = documentKind();
    values.invoiceNo = edInvNo->text();
    values.invoiceDate = invoiceDate();
    values.dueDate = dueDate();
    values.customerNo = edCustNo->text();
    values.customerName = edCust->text();
    values.customerVatNo = invoicing::customerVatNo(*m_customers, values.customerNo);
    values.addressLine1 = edCustAddressLine1->text();
    values.addressLine2 = edCustAddressLine2->text();
    values.addressLine3 = edCustAddressLine3->text();
    values.yourReference = edYourReference->text();
    values.ourReference = edOurReference->text();
    values.totalText = edTotal->text();
    values.terms = invoiceDate().daysTo(dueDate());
    values.freeText = mTotal->toPlainText();
    values.countryCode = core::startupValues().countryCode;
    return values;
}
