// The invoice editor's head: the document kind, the dates and terms, the customer from the
// register or the search, locking, and the head of an interest invoice from finance charging.
#include "invoicing/Invoice.h"

#include "core/AddressLines.h"
#include "core/StartupValues.h"
#include "data/Table.h"
#include "invoicing/InvoiceRules.h"
#include "platform/Modal.h"
#include "widgets/DateBox.h"
#include "widgets/DbGrid.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

QString TfmInvoice::documentKind() const { return cbDocument->currentText(); }

// The date boxes hold QDate values; these four helpers convert between them and core::Date.
core::Date TfmInvoice::invoiceDate() const { return core::Date::fromQDate(edInvDate->date()); }

core::Date TfmInvoice::dueDate() const { return core::Date::fromQDate(edDueDate->date()); }

void TfmInvoice::setInvoiceDate(core::Date date) { edInvDate->setDate(date.toQDate()); }

void TfmInvoice::setDueDate(core::Date date) { edDueDate->setDate(date.toQDate()); }

void TfmInvoice::focusInvoiceDate() { edInvDate->setFocus(); }

// A receipt has no due date or terms, so those widgets are hidden and the date label loses
// "Invoice".
void TfmInvoice::cbDocumentChange()
{
    const bool receipt = documentKind() == invoicing::DocReceipt;
    lbDueDate->setVisible(!receipt);
    edDueDate->setVisible(!receipt);
    pnlTerms->setVisible(!receipt);
    lbInvDate->setText(receipt ? QStringLiteral("Date") : QStringLiteral("Invoice date"));
}

void TfmInvoice::edInvDateExit()
{
    // For a receipt the due date is the date itself, so its printed terms come out as 0.
    // Otherwise, with terms of 14, day 3 gives day 17.
    setDueDate(documentKind() == invoicing::DocReceipt ? invoiceDate() : invoiceDate().addDays(Terms));
}

void TfmInvoice::edDueDateExit()
{
    // This works the other way round from edInvDateExit: a due date typed 10 days after the
    // invoice date makes Terms 10.
    Terms = invoiceDate().daysTo(dueDate());
    showTerms();
}

void TfmInvoice::edCustNoExit()
{
    // In a locked editor, leaving the number field changes nothing.
    if (m_locked)
        return;
    runCommand([&] {
        data::Table& customers = *m_customers;
        if (!customers.findKey({data::Value(edCustNo->text())}))
            return;  // an unknown number stays as typed, without a message
        const core::CustomerAddress address{
            customers.fieldByName(QStringLiteral("Address line 1")).asString(),
            customers.fieldByName(QStringLiteral("Address line 2")).asString(),
            customers.fieldByName(QStringLiteral("City")).asString(),
            customers.fieldByName(QStringLiteral("State")).asString(),
            customers.fieldByName(QStringLiteral("Zip")).asString(),
        };
        // The register's address fields become the invoice's lines in the layout of the startup
        // country. The third line is written only when that layout produces one.
        const core::InvoiceAddressLines lines = core::invoiceAddressLines(address, core::startupValues().countryCode);
        edCustAddressLine1->setText(lines.line1);
        edCustAddressLine2->setText(lines.line2);
        if (lines.line3)
            edCustAddressLine3->setText(*lines.line3);
        edCust->setText(customers.fieldByName(QStringLiteral("Company")).asString());
        edYourReference->setText(customers.fieldByName(QStringLiteral("Reference")).asString());
        // After the focus has gone where it was going.
        QMetaObject::invokeMethod(edInvDate, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
    });
}

void TfmInvoice::edCustNoKeyDown(QKeyEvent* event)
{
    // Without the customer search dialog, these keys do nothing.
    if ((event->key() == Qt::Key_F10 || event->key() == Qt::Key_Space) && fmCustGet)
        platform::execModal(*fmCustGet);
}

void TfmInvoice::edCustNoMouseDown(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && fmCustGet)
        platform::execModal(*fmCustGet);
}

// m_locked is what edCustNoExit and isLocked() read. The buttons are not in the list, so commands
// stay available while the head and rows are locked.
void TfmInvoice::LockEditing()
{
    m_locked = true;
    for (QWidget* w : std::initializer_list<QWidget*>{cbDocument, edInvNo, edInvDate, edDueDate, edCustNo, edCust,
                                                      edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                                                      edYourReference, edOurReference, gdInvoiceRows})
        w->setEnabled(false);
}

void TfmInvoice::UnlockEditing()
{
    m_locked = false;
    for (QWidget* w : std::initializer_list<QWidget*>{cbDocument, edInvNo, edInvDate, edDueDate, edCustNo, edCust,
                                                      edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                                                      edYourReference, edOurReference, gdInvoiceRows})
        w->setEnabled(true);
}

// Only the text boxes are cleared. The document kind, both dates and the free text below the total
// keep their values.
void TfmInvoice::EmptyHead()
{
    for (QLineEdit* box : {edInvNo, edCustNo, edCust, edCustAddressLine1, edCustAddressLine2, edCustAddressLine3,
                           edYourReference, edOurReference})
        box->clear();
}

// This does the same filling as edCustNoExit, but with values the dialog supplies. No register
// lookup is made and the focus is not moved.
void TfmInvoice::setCustomer(const QString& customerNo, const QString& name, const QString& reference,
                             const QString& line1, const QString& line2, const std::optional<QString>& line3)
{
    edCustAddressLine1->setText(line1);
    edCustAddressLine2->setText(line2);
    if (line3)
        edCustAddressLine3->setText(*line3);
    edCustNo->setText(customerNo);
    edCust->setText(name);
    edYourReference->setText(reference);
}

void TfmInvoice::startFinanceInvoice(const QString& invoiceNo, int terms, const FinanceHead& head)
{
    // CallerMode "Finance" makes Abort close the window instead of only emptying it.
    CallerMode = QStringLiteral("Finance");
    InvoiceTotal = core::Money();
    UnlockEditing();
    EmptyInvoice();
    EmptyHead();
    Totalsums();
    Terms = terms;
    showTerms();
    // The finance charging number gets "-F" appended, so "1234" becomes "1234-F".
    edInvNo->setText(invoiceNo + QStringLiteral("-F"));
    setDueDate(invoiceDate().addDays(terms));
    // Unlike a new invoice, ViewOnly is left as it was. The due date is counted from the invoice
    // date that the emptying left in its box.
    IsSaved = IsPrinted = OpenedStandard = IsOpened = OpenedPrinted = false;
    edCustNo->setText(head.customerNo);
    edCust->setText(head.customer);
    edCustAddressLine1->setText(head.addressLine1);
    edCustAddressLine2->setText(head.addressLine2);
    edCustAddressLine3->setText(head.addressLine3);
    edYourReference->setText(head.yourReference);
    edOurReference->setText(head.ourReference);
}
