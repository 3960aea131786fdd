#include "data/KeyFile.h"

#include "data/Schema.h"

#include "settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>

namespace data {

namespace {

const QString FileName = QStringLiteral("Zovidu.keys");
const QString Section = QStringLiteral("Tables");

}  // namespace

QString KeyFile::pathInProgramFolder(const QString& programFolder) { return QDir(programFolder).filePath(FileName); }

QString KeyFile::pathForDataFolder(const QString& dataFolder)
{
    return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath() + QStringLiteral("/..")) + QLatin1Char('/')
        + FileName;
}

QString KeyFile::generatePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString password;
    for (int i = 0; i < 7; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

bool KeyFile::createIfMissing(const QString& programFolder, QString* errorText)
{
    const QString path = pathInProgramFolder(programFolder);
    if (QFileInfo::exists(path))
        return true;

    QStringList used;
    QByteArray content = "[" + Section.toUtf8() + "]\n";
    for (const TableDef& t : Schema::tables()) {
        if (!t.encrypted)
            continue;
        QString password;
        do
            password = generatePassword();
        while (used.contains(password));
        used << password;
        content += t.name.toUtf8() + "=" + password.toUtf8() + "\n";
    }

    QFile file(path);
    // Owner-only before the first byte is written, so no secret is ever readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(content) != content.size() || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
        return false;
    }
    return true;
}

QString tablePassword(const QString& dataFolder, const QString& table)
{
    const settings::IniFile keys(KeyFile::pathForDataFolder(dataFolder));
    return keys.readString(Section, table, QString());
}

}  // namespace data
