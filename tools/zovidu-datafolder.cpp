// Creates a program folder's data folder: "DIR/Databases" with the twelve tables, empty, at
// their current versions, and "DIR/Zovidu.keys" with new table passwords when it is missing.
// Refuses to overwrite an existing table.
//
//   zovidu-datafolder DIR [--version TABLE=N]... [--version-1 TABLE]...
//
// --version makes a table at an older version (for trying the upgrades).

#include "data/DataFolder.h"
#include "data/EngineError.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: zovidu-datafolder DIR [--version TABLE=N]... [--version-1 TABLE]...\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder;
    QMap<QString, int> versions;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--version") || a == QLatin1String("--version-1")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--version-1")) {
                versions.insert(value, 1);
                continue;
            }
            const QStringList parts = value.split(QLatin1Char('='));
            bool ok = false;
            const int version = parts.size() == 2 ? parts[1].toInt(&ok) : 0;
            if (!ok)
                return usage();
            versions.insert(parts[0], version);
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return usage();
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty())
        return usage();

    try {
        data::createDataFolder(folder, versions);
    } catch (const data::EngineError& e) {
        std::fprintf(stderr, "zovidu-datafolder: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("Created %s/Databases with every table, and the key file %s/Zovidu.keys\n", qPrintable(folder),
                qPrintable(folder));
    return 0;
}
