#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A file in a folder of the harness's own, for readers that take a path. The folder lives as
// long as the process and goes with it.
inline QString fuzzFilePath(const QString& name)
{
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

inline QString writeFuzzFile(const QString& name, const QByteArray& bytes)
{
    const QString path = fuzzFilePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}
