#include "support/TableFiles.h"

#include <QFile>

namespace testsupport {

namespace {

void writeAt(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite) && file.seek(offset))
        file.write(bytes);
}

}  // namespace

void damagePage(const QString& path, int page)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(18);
    file.close();
    // The page size is the big-endian number at offset 16 (1 stands for 65536).
    int pageSize = (quint8(header[16]) << 8) | quint8(header[17]);
    if (pageSize == 1)
        pageSize = 65536;
    writeAt(path, qint64(page - 1) * pageSize, QByteArray(pageSize, char(0xEE)));
}

void setFileVersion(const QString& path, int version)
{
    // SQLite keeps the user version as a big-endian number at offset 60.
    QByteArray bytes(4, 0);
    for (int i = 0; i < 4; ++i)
        bytes[i] = char((version >> (8 * (3 - i))) & 0xff);
    writeAt(path, 60, bytes);
}

}  // namespace testsupport
