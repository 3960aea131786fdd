/*
 * Conducts the passphrase conversation for a key file: passphraseCommand reads the file's kind and
 * either seals a plain file with a first passphrase, or checks the present passphrase of a sealed
 * file before changing or removing it. Every question goes through the message, secret-prompt and
 * save-dialog services, and the functions keep no state beyond their arguments. Only the first
 * sealing of a plain file leads to offerRecoverySheet; changing a passphrase shows no recovery key
 * and offers no sheet.
 */
#include "setup/PassphraseCommand.h"

#include "data/KeyFile.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/SecretPrompt.h"
#include "setup/RecoverySheet.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace setup {

namespace {

// Title of every secret prompt in this file.
const QString Caption = QStringLiteral("Passphrase");

// Appended to the first confirmation, to the sheet's purpose and to the question about going on
// without a sheet.
const QString WithoutBoth =
    QStringLiteral("Without the passphrase and without the recovery key the encrypted tables (customers, products "
                   "and invoices) cannot be read by anyone.");

// A new passphrase, typed twice; nothing when the user cancels.
std::optional<QString> askNewPassphrase()
{
    // Repeats until two typings match; cancelling either prompt ends the whole request with
    // nothing.
    for (;;) {
        const std::optional<QString> first = platform::secretPrompt().ask(
            Caption, QStringLiteral("New passphrase (at least %1 characters):").arg(MinimumPassphraseLength));
        if (!first)
            return std::nullopt;
        // QString::size counts UTF-16 units, so with a minimum of 8, "abcdefg" (7) is refused and
        // asked again, while a character outside the basic plane counts as two.
        if (first->size() < MinimumPassphraseLength) {
            platform::messages().warning(
                QStringLiteral("A passphrase needs at least %1 characters. A few words are easier to remember "
                               "than a short password.")
                    .arg(MinimumPassphraseLength));
            continue;
        }
        const std::optional<QString> again =
            platform::secretPrompt().ask(Caption, QStringLiteral("Type the new passphrase again:"));
        if (!again)
            return std::nullopt;
        // The comparison is exact and case-sensitive.
        if (*again == *first)
            return first;
        platform::messages().warning(QStringLiteral("The two passphrases differ. Please type them again."));
    }
}

// The order is confirm, ask, seal: the key file is touched only after the user agreed and typed
// the same passphrase twice.
void setPassphrase(const QString& keyFile, QWidget* parent, const QDateTime& now, const QString& printer)
{
    if (!platform::messages().confirm(
            QStringLiteral("Protect the books with a passphrase?\n\n"
                           "The program will ask for it at every start, and backups will carry the table keys only "
                           "sealed with it. You will get a recovery sheet for the day the passphrase is forgotten.\n\n")
            + WithoutBoth))
        return;
    const std::optional<QString> passphrase = askNewPassphrase();
    if (!passphrase)
        return;
    const data::SealResult sealed = data::sealKeyFile(keyFile, *passphrase);
    if (!sealed.ok()) {
        platform::messages().error(
            QStringLiteral("The passphrase could not be set: %1. Nothing was changed.").arg(sealed.error));
        return;
    }
    platform::messages().information(QStringLiteral("The books are now protected by the passphrase."));
    // The sheet names the key file's absolute folder as the program folder.
    offerRecoverySheet(sealed.recoveryKey, QFileInfo(keyFile).absolutePath(), parent, now, printer);
}

void changeOrRemove(const QString& keyFile)
{
    const std::optional<QString> present =
        platform::secretPrompt().ask(Caption, QStringLiteral("Type the present passphrase (or the recovery key):"));
    if (!present)
        return;
    // The present passphrase is checked before either branch, so both changing and removing need
    // it.
    if (!data::opensKeyFile(keyFile, *present)) {
        platform::messages().warning(QStringLiteral("That is not the passphrase. Nothing was changed."));
        return;
    }
    // Yes changes the passphrase; No leads to the removal question, not straight to removal.
    if (platform::messages().confirm(QStringLiteral("Change the passphrase?\n\n(Answer No to remove it instead.)"))) {
        const std::optional<QString> passphrase = askNewPassphrase();
        if (!passphrase)
            return;
        // The recoveryKey of this result is not shown; the user is told the existing sheet stays
        // valid.
        const data::SealResult sealed = data::sealKeyFile(keyFile, *passphrase);
        if (!sealed.ok()) {
            platform::messages().error(
                QStringLiteral("The passphrase could not be changed: %1. The old one still holds.").arg(sealed.error));
            return;
        }
        platform::messages().information(
            QStringLiteral("The passphrase is changed. Your recovery sheet stays valid. Backups made before keep "
                           "the old passphrase."));
        return;
    }
    // Removal needs its own confirmation; declining it returns with the key file untouched.
    if (!platform::messages().confirm(
            QStringLiteral("Remove the passphrase?\n\nThe table keys will then lie in Zovidu.keys and in every new "
                           "backup as plain text: whoever gets a copy of the folder or of a backup reads the "
                           "customers, products and invoices. The recovery sheet will no longer be needed.")))
        return;
    // An empty error text means the file was unsealed.
    const QString error = data::unsealKeyFile(keyFile);
    if (!error.isEmpty()) {
        platform::messages().error(
            QStringLiteral("The passphrase could not be removed: %1. It still holds.").arg(error));
        return;
    }
    platform::messages().information(QStringLiteral("The passphrase is removed."));
}

}  // namespace

void passphraseCommand(const QString& keyFile, QWidget* parent, const QDateTime& now, const QString& printer)
{
    switch (data::keyFileKind(keyFile)) {
    case data::KeyFileKind::Plain:
        setPassphrase(keyFile, parent, now, printer);
        return;
    case data::KeyFileKind::Sealed:
        changeOrRemove(keyFile);
        return;
    case data::KeyFileKind::Missing:
    // Missing and unreadable key files get the same message, and nothing is asked.
    case data::KeyFileKind::Unreadable:
        platform::messages().error(
            QStringLiteral("The key file %1 cannot be read.").arg(QDir::toNativeSeparators(keyFile)));
        return;
    }
}

void offerRecoverySheet(const QString& recoveryKey, const QString& programFolder, QWidget* parent, const QDateTime& now,
                        const QString& printer)
{
    const QString purpose =
        QStringLiteral("It holds a recovery key that opens the books when the passphrase is forgotten. "
                       "Keep the paper safe, away from the computer.\n\n")
        + WithoutBoth;
    // Loops until the sheet is printed, saved, or the user plainly agrees to go on without it.
    for (;;) {
        // Printing is offered only when a printer name was passed; otherwise the first offer is
        // saving as PDF.
        if (!printer.isEmpty()
            && platform::messages().confirm(QStringLiteral("Print the recovery sheet on %1 now?\n\n").arg(printer)
                                            + purpose)) {
            if (printRecoverySheet(printer, recoveryKey, programFolder, now)) {
                platform::messages().information(
                    QStringLiteral("The recovery sheet was sent to %1. Keep the paper safe.").arg(printer));
                return;
            }
            platform::messages().error(QStringLiteral("The recovery sheet could not be printed on %1.").arg(printer));
            // A failed print starts the round again from the print question.
            continue;
        }
        if (platform::messages().confirm(QStringLiteral("Save the recovery sheet as a PDF file now?\n\n") + purpose)) {
            const std::optional<QString> path =
                platform::askSaveFileName(parent, QStringLiteral("Save the recovery sheet"),
                                          QDir(QDir::homePath()).filePath(QStringLiteral("Zovidu-recovery-sheet.pdf")),
                                          QStringLiteral("PDF files (*.pdf)"));
            // A cancelled save dialog falls through to the go-on question; answering No there
            // restarts the round.
            if (path) {
                const QString error = writeRecoverySheet(*path, recoveryKey, programFolder, now);
                if (error.isEmpty()) {
                    platform::messages().information(
                        QStringLiteral("The recovery sheet is saved in %1. Print it, keep the paper safe and delete "
                                       "the file.")
                            .arg(QDir::toNativeSeparators(*path)));
                    return;
                }
                platform::messages().error(QStringLiteral("The recovery sheet could not be saved: %1.").arg(error));
                continue;
            }
        }
        if (platform::messages().confirm(
                QStringLiteral("Go on without a recovery sheet?\n\nThe recovery key is shown only now. ")
                + WithoutBoth))
            return;
    }
}

}  // namespace setup
