// Writes data of a program folder to files, without a display, for scripts.
//
//   zovidu-export einvoice --folder DIR --invoice NO --out FILE.pdf|FILE.xml
//
// einvoice: the printed invoice NO as an electronic invoice (EN 16931): FILE.pdf is the
// hybrid PDF (the invoice as it prints, PDF/A-3, with the invoice XML inside), FILE.xml the
// XML alone. DIR is the program folder (with "Databases" and "Zovidu.keys") or its data
// folder. Exit code 0 only when the file was written; otherwise the reason on stderr.

#include "core/Country.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "einvoice/Settlement.h"
#include "invoicing/EInvoiceExport.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <cstdio>
#include <functional>

namespace {

const char kUsage[] = "usage: zovidu-export einvoice --folder DIR --invoice NO --out FILE.pdf|FILE.xml\n";

int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "zovidu-export: %s\n", qPrintable(message));
    return 1;
}

// "--name value" pairs; false for anything else or a name not in `known`.
bool readOptions(const QStringList& args, const QStringList& known, QHash<QString, QString>& options)
{
    for (int i = 0; i < args.size(); i += 2) {
        if (!known.contains(args[i]) || i + 1 >= args.size())
            return false;
        options.insert(args[i], args[i + 1]);
    }
    return true;
}

// The folder with the tables: DIR/Databases when it exists, else DIR itself.
QString dataFolderOf(const QString& dir)
{
    const QString databases = QDir(dir).filePath(QStringLiteral("Databases"));
    return QFileInfo(databases).isDir() ? QDir::cleanPath(databases) : QDir::cleanPath(dir);
}

int exportEInvoice(const QStringList& args)
{
    QHash<QString, QString> o;
    const QStringList known = {"--folder", "--invoice", "--out"};
    if (!readOptions(args, known, o) || o.size() != known.size())
        return usage();
    const QString out = o.value("--out");
    const QString suffix = QFileInfo(out).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("xml"))
        return fail(QStringLiteral("the output file must end in .pdf or .xml: %1").arg(out));
    const QString dataFolder = dataFolderOf(o.value("--folder"));
    if (!QFileInfo(dataFolder + QStringLiteral("/IHead.db")).exists())
        return fail(QStringLiteral("no invoice tables in %1").arg(QDir::toNativeSeparators(dataFolder)));

    core::StartupValues& values = core::startupValues();
    values.countryCode = core::countryCodeFromTelephone(core::systemFormats().telephoneCountryNumber);
    values.setProgramFolder(QFileInfo(dataFolder).dir().path());
    values.dataFolder = dataFolder;
    settings::readStartupSettings(values);

    try {
        data::Session session(QStringLiteral("sExport"), dataFolder);
        for (const char* table : {"IHead", "IRow", "Customers"})
            session.addTablePassword(QString::fromLatin1(table));
        invoicing::exportSavedInvoice(session, o.value("--invoice"), out);
    } catch (const einvoice::Problem& e) {
        return fail(e.message());
    } catch (const data::EngineError& e) {
        return fail(e.message());
    }
    std::printf("Wrote %s\n", qPrintable(QDir::toNativeSeparators(out)));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // Fonts and PDF pages need a GUI application, but never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zovidu"));
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();

    // One entry per kind of export; a later "csv" fits beside "einvoice".
    const QHash<QString, std::function<int(const QStringList&)>> subcommands = {
        {QStringLiteral("einvoice"), exportEInvoice},
    };
    const auto command = subcommands.find(args.first());
    if (command == subcommands.end())
        return usage();
    return command.value()(args.mid(1));
}
