/*
 * Wraps a temporary directory and creates Databases and Help below it on construction. writeFile
 * creates missing parent folders and silently skips a file it cannot open. readFile returns empty
 * bytes for a missing or unreadable file.
 */
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

TempProgramFolder::TempProgramFolder()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("Databases"));
    QDir(m_dir.path()).mkpath(QStringLiteral("Help"));
}

void TempProgramFolder::writeFile(const QString& relativePath, const QByteArray& content) const
{
    const QString full = m_dir.path() + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (f.open(QIODevice::WriteOnly))
        f.write(content);
}

QByteArray TempProgramFolder::readFile(const QString& relativePath) const
{
    QFile f(m_dir.path() + QLatin1Char('/') + relativePath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace testsupport
