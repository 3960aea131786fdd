#include "invoicing/InvoiceMail.h"

#include "data/Table.h"
#include "platform/Launcher.h"
#include "platform/Messages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace invoicing {

namespace {

constexpr int MailProgramWaitMs = 15000;

// "Invoice 2026-17.pdf": the attachment's name as the customer sees it, with only signs that
// every file system and mail program takes.
QString attachmentName(const QString& document, const QString& invoiceNo)
{
    QString name = invoiceNo.isEmpty() ? document : document + QLatin1Char(' ') + invoiceNo;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != QLatin1Char(' ') && c != QLatin1Char('-') && c != QLatin1Char('_'))
            c = QLatin1Char('-');
    return name.trimmed() + QStringLiteral(".pdf");
}

// xdg-email takes a word beginning with "-" as an option and refuses a word without "@": such
// a text in the register is left out, and the user types the address in the mail.
bool looksLikeAddress(const QString& address)
{
    return address.contains(QLatin1Char('@')) && !address.startsWith(QLatin1Char('-'))
        && !address.contains(QRegularExpression(QStringLiteral("\\s")));
}

}  // namespace

QString mailInvoice(const QString& document, const QString& invoiceNo, const QString& address,
                    const InvoicePdfWriter& write)
{
    const QString kind = document.isEmpty() ? QStringLiteral("Invoice") : document;
    // The folder stays after the program ends: the mail program reads the file when the user
    // sends the mail. Made for the user alone (0700), as the file is (0600).
    QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("zovidu-mail-XXXXXX")));
    if (!folder.isValid()) {
        platform::messages().error(QStringLiteral("No folder for the PDF could be made: %1").arg(folder.errorString()));
        return QString();
    }
    folder.setAutoRemove(false);
    const QString pdf = folder.filePath(attachmentName(kind, invoiceNo));
    if (!write(pdf) || !QFile::exists(pdf)) {
        folder.remove();
        return QString();
    }
    QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    QStringList arguments = {QStringLiteral("--subject"),
                             invoiceNo.isEmpty() ? kind : kind + QLatin1Char(' ') + invoiceNo,
                             QStringLiteral("--attach"), pdf};
    if (looksLikeAddress(address.trimmed()))
        arguments << address.trimmed();
    // xdg-email tries one mail program and browser after another before it gives up: on a busy
    // machine that takes seconds.
    if (!platform::startProgram(QStringLiteral("xdg-email"), arguments, folder.path(), MailProgramWaitMs))
        platform::messages().warning(QStringLiteral("No mail program could be opened. The invoice is saved as %1; "
                                                    "attach it to a mail yourself.")
                                         .arg(QDir::toNativeSeparators(pdf)));
    return pdf;
}

QString customerEmail(data::Table& customers, const QString& customerNo)
{
    if (customerNo.trimmed().isEmpty() || !customers.isOpen())
        return QString();
    const data::Bookmark here = customers.bookmark();
    QString address;
    if (customers.findKey({data::Value(customerNo)}))
        address = customers.fieldByName(QStringLiteral("E-mail")).asString();
    if (customers.bookmarkValid(here))
        customers.gotoBookmark(here);
    return address;
}

}  // namespace invoicing
