// Prints the help file as the manual the Help menu opens:
//   zovidu-manual HELP_HTML OUTPUT_PDF [VERSION]

#include "printing/Manual.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

// Only when unset, so a platform given in the environment is kept.
int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // no window: fonts and PDF only
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // args[0] is the program, so two or three arguments follow; a missing VERSION reaches
    // writeManual as an empty string through args.value(3).
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: zovidu-manual HELP_HTML OUTPUT_PDF [VERSION]\n");
        return 2;
    }
    QFile help(args[1]);
    if (!help.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zovidu-manual: cannot read %s: %s\n", qPrintable(args[1]),
                     qPrintable(help.errorString()));
        return 1;
    }
    const QString html = QString::fromUtf8(help.readAll());
    // Missing parent folders of the output are made first; exit code 1 means a read or write
    // failure, 2 a usage error.
    QDir().mkpath(QFileInfo(args[2]).absolutePath());
    const printing::ManualResult result = printing::writeManual(html, args[2], args.value(3));
    if (!result.ok) {
        std::fprintf(stderr, "zovidu-manual: %s\n", qPrintable(result.error));
        return 1;
    }
    return 0;
}
