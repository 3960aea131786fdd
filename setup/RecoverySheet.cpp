/*
 * Draws the recovery sheet, with heading, program folder, time made, the key in large monospace
 * type and an explanation, through one painting routine onto either a PDF file or a named printer.
 * The PDF is written through QSaveFile with owner-only permissions and appears at its path only
 * when complete; the printed copy reports success unless the printer ends in an error state.
 */
#include "setup/RecoverySheet.h"

#include "printing/PrinterList.h"

#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <memory>

namespace setup {

namespace {

const QString Explanation = QStringLiteral(
    "This recovery key opens the books of the program folder named above when its passphrase is forgotten: "
    "start the program and type the recovery key where it asks for the passphrase, then choose a new "
    "passphrase under System, Password.\n\n"
    "Keep this sheet somewhere safe and away from the computer and its backups: whoever holds it and a copy of "
    "the folder or a backup can read the customers, products and invoices.\n\n"
    "Without the passphrase and without this recovery key the encrypted tables cannot be read by anyone. "
    "The key stays valid when the passphrase is changed; it is replaced only when the passphrase is removed "
    "and set again.");

}  // namespace

namespace {

void paintSheet(QPagedPaintDevice& device, const QString& recoveryKey, const QString& programFolder,
                const QDateTime& made)
{
    QPainter p(&device);
    const QRect page = p.viewport();
    const int width = page.width();
    // The page height is split into 40 line units: y moves 0, 2, 3, 5 and 8 units down, so the
    // explanation gets the last 32 units to wrap into.
    const int line = page.height() / 40;
    int y = 0;
    p.setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    p.drawText(QRect(0, y, width, 2 * line), Qt::AlignLeft, QStringLiteral("Zovidu recovery sheet"));
    y += 2 * line;
    const QFont body(QStringLiteral("Arial"), 11);
    p.setFont(body);
    p.drawText(QRect(0, y, width, line), Qt::AlignLeft,
               QStringLiteral("Program folder: %1").arg(QDir::toNativeSeparators(programFolder)));
    y += line;
    p.drawText(QRect(0, y, width, line), Qt::AlignLeft,
               QStringLiteral("Made: %1").arg(made.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
    y += 2 * line;
    p.setFont(QFont(QStringLiteral("Liberation Mono"), 20, QFont::Bold));
    // Centred horizontally and vertically in a two-unit band, with a one-unit gap before the text
    // below.
    p.drawText(QRect(0, y, width, 2 * line), Qt::AlignHCenter | Qt::AlignVCenter, recoveryKey);
    y += 3 * line;
    p.setFont(body);
    p.drawText(QRect(0, y, width, page.height() - y), Qt::AlignLeft | Qt::TextWordWrap, Explanation);
}

}  // namespace

QString writeRecoverySheet(const QString& path, const QString& recoveryKey, const QString& programFolder,
                           const QDateTime& made)
{
    QSaveFile file(path);
    // Without direct-write fallback, a path where no temporary file can be made fails at open
    // instead of being written in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Zovidu recovery sheet"));
        paintSheet(pdf, recoveryKey, programFolder, made);
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

bool printRecoverySheet(const QString& printerName, const QString& recoveryKey, const QString& programFolder,
                        const QDateTime& made)
{
    const std::unique_ptr<QPrinter> printer = printing::makePrinter(printerName);
    // No printer, or an invalid one, returns false before anything is drawn.
    if (!printer || !printer->isValid())
        return false;
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setDocName(QStringLiteral("Zovidu recovery sheet"));
    paintSheet(*printer, recoveryKey, programFolder, made);
    return printer->printerState() != QPrinter::Error;
}

}  // namespace setup
