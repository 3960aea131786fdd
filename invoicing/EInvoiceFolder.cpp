/*
 * Exports a list of saved invoices as one PDF file each into a chosen folder, all or nothing.
 * exportInvoicesToFolder writes every file into a hidden temporary folder inside the target and
 * renames them into place only after the whole list went through. eInvoiceFileName turns each
 * number into a file name, and folderExportMessage turns the resulting FolderExport into a single
 * line for the user. A cancel, an engine error or any export problem other than an unprinted
 * invoice ends the run with nothing moved.
 */
#include "invoicing/EInvoiceFolder.h"

#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceExport.h"
#include "platform/Progress.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace invoicing {

// Trims, then maps each character outside letters, digits, '-', '_' and '.' to '_'. For example "
// A 17/3 " becomes "A_17_3.pdf" and ".5" becomes "_.5.pdf", so no result starts with a dot.
QString eInvoiceFileName(const QString& invoiceNo)
{
    QString name = invoiceNo.trimmed();
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            c = QLatin1Char('_');
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".pdf");
}

FolderExport exportInvoicesToFolder(const QString& dataFolder, const QStringList& invoiceNos, const QString& folder)
{
    FolderExport result;
    // Created inside the target folder, so a folder that cannot be written fails here before any
    // invoice is read. The temporary folder and whatever is left in it go away when `aside` is
    // destroyed.
    QTemporaryDir aside(QDir(folder).filePath(QStringLiteral(".zovidu-export-XXXXXX")));
    if (!aside.isValid()) {
        result.failure = QStringLiteral("The folder %1 cannot be written to.").arg(QDir::toNativeSeparators(folder));
        return result;
    }
    data::Session session(QStringLiteral("sEInvoiceExport"), dataFolder);
    for (const char* table : {"IHead", "IRow", "Customers"})
        session.addTablePassword(QString::fromLatin1(table));

    platform::Progress progress(QStringLiteral("Writing e-invoices"), invoiceNos.size());
    QStringList names;
    int done = 0;
    for (const QString& no : invoiceNos) {
        progress.setText(QStringLiteral("Invoice %1").arg(no));
        // step gets the number of invoices finished so far. A false return is taken as the user's
        // cancel, and since nothing has been moved yet, no file reaches the folder.
        if (!progress.step(done++)) {
            result.cancelled = true;
            return result;
        }
        const QString name = eInvoiceFileName(no);
        try {
            if (names.contains(name))
                continue;  // the same number chosen twice
            exportSavedInvoice(session, no, aside.filePath(name));
            names << name;
        } catch (const einvoice::Problem& p) {
            // An unprinted invoice is recognised by its message text and only skipped; every other
            // Problem stops the run.
            if (p.message().contains(QStringLiteral("has not been printed"))) {
                result.unprinted << no;
                continue;
            }
            result.failure = QStringLiteral("Invoice %1: %2").arg(no, p.message());
            return result;
        } catch (const data::EngineError& e) {
            result.failure = QStringLiteral("Invoice %1: %2").arg(no, e.message());
            return result;
        }
    }
    // The last step reports all invoices done, e.g. 4 of 4, and still lets the user cancel before
    // anything is moved.
    if (!progress.step(done)) {
        result.cancelled = true;
        return result;
    }
    for (const QString& name : names) {
        const QString target = QDir(folder).filePath(name);
        // QFile::rename does not overwrite, so an existing file of that name is removed first. If
        // a rename still fails, the files already moved are removed again, so the folder keeps
        // none of this run.
        QFile::remove(target);
        if (!QFile::rename(aside.filePath(name), target)) {
            for (const QString& moved : result.written)
                QFile::remove(moved);
            result.written.clear();
            result.failure = QStringLiteral("The file %1 could not be written.").arg(QDir::toNativeSeparators(target));
            return result;
        }
        result.written << target;
    }
    return result;
}

QString folderExportMessage(const FolderExport& result, const QString& folder)
{
    // Cancel is checked before failure, and only a run with neither counts files. E.g. 3 written
    // with "12" and "15" unprinted gives "3 e-invoice(s) written to <folder>. Left out, not
    // printed yet: 12, 15."
    if (result.cancelled)
        return QStringLiteral("The export was cancelled; no file was written.");
    if (!result.failure.isEmpty())
        return QStringLiteral("No e-invoice was written. %1").arg(result.failure);
    QString text = QStringLiteral("%1 e-invoice(s) written to %2.")
                       .arg(result.written.size())
                       .arg(QDir::toNativeSeparators(folder));
    if (!result.unprinted.isEmpty())
        text += QStringLiteral(" Left out, not printed yet: %1.").arg(result.unprinted.join(QStringLiteral(", ")));
    return text;
}

}  // namespace invoicing
