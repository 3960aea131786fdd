#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

namespace setup {

// "Password…" in the System menu: sets a passphrase on the key file of the program folder,
// changes it or removes it, and offers the recovery sheet when a new recovery key is made.
// The whole conversation goes through the message, secret and file-dialog services.
// `printer` is the printer the sheet is offered for (the system's default; none: only saved).
void passphraseCommand(const QString& keyFile, QWidget* parent, const QDateTime& now, const QString& printer);

// Offers to print the recovery sheet, then to save it as a PDF, until one is done or the user
// says plainly to go on without it.
void offerRecoverySheet(const QString& recoveryKey, const QString& programFolder, QWidget* parent, const QDateTime& now,
                        const QString& printer);

// Shortest passphrase accepted.
inline constexpr int MinimumPassphraseLength = 8;

}  // namespace setup
