/*
 * Asks at start for the passphrase of a sealed key file and tells the caller whether start may go
 * on. The key file's kind is read first: a missing or plain file needs no question, and an
 * unreadable one stops at once. Each typed text goes to the unlock; a refusal warns how many tries
 * are left, and a damaged file stops with no more tries.
 */
#include "app/StartPassphrase.h"

#include "data/KeyFile.h"
#include "platform/Messages.h"
#include "platform/SecretPrompt.h"

#include <QDir>

namespace app {

namespace {

// The texts below spell out three tries, so they match only while this stays 3.
constexpr int Tries = 3;

}  // namespace

bool unlockAtStart(const QString& keyFile)
{
    const QString shown = QDir::toNativeSeparators(keyFile);
    switch (data::keyFileKind(keyFile)) {
    case data::KeyFileKind::Missing:
    case data::KeyFileKind::Plain:
        return true;
    case data::KeyFileKind::Unreadable:
        platform::messages().error(
            QStringLiteral("The key file %1 cannot be read. The program stops; nothing was changed.").arg(shown));
        return false;
    case data::KeyFileKind::Sealed:
        break;
    }
    for (int attempt = 1; attempt <= Tries; ++attempt) {
        const std::optional<QString> typed = platform::secretPrompt().ask(
            QStringLiteral("Zovidu passphrase"),
            QStringLiteral("The books are protected by a passphrase.\n"
                           "Type the passphrase, or the recovery key from the recovery sheet:"));
        // An empty answer means the question was cancelled; it ends start at once, with no further
        // tries.
        if (!typed)
            return false;  // the user chose not to open the books
        switch (data::unlockKeyFile(keyFile, *typed)) {
        case data::Unlock::Opened:
            return true;
        case data::Unlock::Unreadable:
            platform::messages().error(
                QStringLiteral("The key file %1 is damaged and cannot be opened. The program stops; nothing was "
                               "changed. Restore the key file from a backup.")
                    .arg(shown));
            return false;
        case data::Unlock::Refused:
            // Attempt 1 gives 3 − 1 = 2, "Two tries are left"; attempt 2 gives 1, "One try is
            // left". The last refusal shows no warning, and the loop ends in the final error.
            if (attempt < Tries)
                platform::messages().warning(
                    QStringLiteral("That is not the passphrase. %1 left.")
                        .arg(Tries - attempt == 1 ? QStringLiteral("One try is") : QStringLiteral("Two tries are")));
            break;
        }
    }
    platform::messages().error(
        QStringLiteral("The passphrase was wrong three times. The program stops; nothing was changed.\n\n"
                       "Without the passphrase or the recovery key from the recovery sheet the encrypted tables "
                       "(customers, products and invoices) cannot be read."));
    return false;
}

}  // namespace app
