#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A temporary program folder with an empty "Databases" and "Help" below it, removed after.
class TempProgramFolder {
public:
    TempProgramFolder();
    QString path() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/Databases"); }
    QString helpFolder() const { return m_dir.path() + QStringLiteral("/Help"); }
    // Writes a file below the program folder (relative path), creating folders as needed.
    void writeFile(const QString& relativePath, const QByteArray& content) const;
    QByteArray readFile(const QString& relativePath) const;

private:
    QTemporaryDir m_dir;
};

}  // namespace testsupport
