#include "setup/RecoverySheet.h"

#include <QDir>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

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

QString writeRecoverySheet(const QString& path, const QString& recoveryKey, const QString& programFolder,
                           const QDateTime& made)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    {
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Zovidu recovery sheet"));
        QPainter p(&pdf);
        const int width = pdf.width();
        const int line = pdf.resolution() / 3;
        int y = 0;
        QFont heading(QStringLiteral("Arial"), 18, QFont::Bold);
        p.setFont(heading);
        p.drawText(QRect(0, y, width, 2 * line), Qt::AlignLeft, QStringLiteral("Zovidu recovery sheet"));
        y += 2 * line;
        QFont body(QStringLiteral("Arial"), 11);
        p.setFont(body);
        p.drawText(QRect(0, y, width, line), Qt::AlignLeft,
                   QStringLiteral("Program folder: %1").arg(QDir::toNativeSeparators(programFolder)));
        y += line;
        p.drawText(QRect(0, y, width, line), Qt::AlignLeft,
                   QStringLiteral("Made: %1").arg(made.toString(QStringLiteral("yyyy-MM-dd hh:mm"))));
        y += 2 * line;
        p.setFont(QFont(QStringLiteral("Liberation Mono"), 20, QFont::Bold));
        p.drawText(QRect(0, y, width, 2 * line), Qt::AlignHCenter | Qt::AlignVCenter, recoveryKey);
        y += 3 * line;
        p.setFont(body);
        p.drawText(QRect(0, y, width, pdf.height() - y), Qt::AlignLeft | Qt::TextWordWrap, Explanation);
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

}  // namespace setup
