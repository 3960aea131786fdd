// Writes data of a program folder to files, without a display, for scripts.
//
//   zovidu-export einvoice --folder DIR --invoice NO --out FILE.pdf|FILE.xml [--passphrase-file F]
//   zovidu-export csv customers|products|invoices|payments|transactions --folder DIR --out FILE
//                 [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--separator ,|;|tab] [--passphrase-file F]
//
// einvoice: the printed invoice NO as an electronic invoice (EN 16931): FILE.pdf is the
// hybrid PDF (the invoice as it prints, PDF/A-3, with the invoice XML inside), FILE.xml the
// XML alone.
// csv: a register, the invoices with their rows, the registered payments or the cash book's
// transactions with their group names, as the windows' "Export to CSV…" writes them. --from
// and --to limit invoices (by invoice date), payments (by payment date) and transactions to a
// period (either end may be left open); the separator is the locale's list separator unless
// given. DIR is the program folder (with "Databases" and "Zovidu.keys") or its data
// folder. A key file sealed with a passphrase is opened with the passphrase or the recovery
// key: the first line of F (- for standard input), or typed at the terminal without echo.
// Never on the command line, where other users' process lists would show it. Exit code 0
// only when the file was written; otherwise the reason on stderr.

#include "core/Country.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "einvoice/Settlement.h"
#include "exchange/InvoiceCsv.h"
#include "exchange/RegisterCsv.h"
#include "exchange/TransactionCsv.h"
#include "invoicing/EInvoiceExport.h"
#include "settings/SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

const char kUsage[] =
    "usage: zovidu-export einvoice --folder DIR --invoice NO --out FILE.pdf|FILE.xml [--passphrase-file F]\n"
    "       zovidu-export csv customers|products|invoices|payments|transactions --folder DIR --out FILE\n"
    "                     [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--separator ,|;|tab] [--passphrase-file F]\n";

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

// The first line of a file, or of standard input for "-".
std::optional<QString> firstLineOf(const QString& path)
{
    QFile file;
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        return std::nullopt;
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    QString text = QString::fromUtf8(line);
    line.fill('\0');
    return text;
}

// Typed at the terminal, not shown.
std::optional<QString> typedAtTerminal(const QString& prompt)
{
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    if (tty < 0)
        return std::nullopt;
    termios before{};
    const bool quiet = ::tcgetattr(tty, &before) == 0;
    if (quiet) {
        termios silent = before;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &silent);
    }
    const QByteArray question = prompt.toUtf8();
    [[maybe_unused]] const auto asked = ::write(tty, question.constData(), size_t(question.size()));
    std::string typed;
    char c = 0;
    while (::read(tty, &c, 1) == 1 && c != '\n')
        typed.push_back(c);
    if (quiet)
        ::tcsetattr(tty, TCSAFLUSH, &before);
    [[maybe_unused]] const auto ended = ::write(tty, "\n", 1);
    ::close(tty);
    QString text = QString::fromStdString(typed);
    std::fill(typed.begin(), typed.end(), '\0');
    return text;
}

// Opens the key file of the data folder when it is sealed with a passphrase; the reason
// when it cannot be opened, else nothing.
std::optional<QString> unlockKeys(const QString& dataFolder, const QHash<QString, QString>& options)
{
    const QString path = data::KeyFile::pathForDataFolder(dataFolder);
    if (data::keyFileKind(path) != data::KeyFileKind::Sealed || data::isUnlocked(path))
        return std::nullopt;
    std::optional<QString> secret;
    if (options.contains(QStringLiteral("--passphrase-file"))) {
        secret = firstLineOf(options.value(QStringLiteral("--passphrase-file")));
        if (!secret)
            return QStringLiteral("cannot read the passphrase from %1").arg(options.value("--passphrase-file"));
    } else if (::isatty(STDIN_FILENO)) {
        secret =
            typedAtTerminal(QStringLiteral("Passphrase (or recovery key) of %1: ").arg(QDir::toNativeSeparators(path)));
    }
    if (!secret)
        return QStringLiteral("the key file %1 is sealed with a passphrase: give it with --passphrase-file FILE "
                              "(- for standard input)")
            .arg(QDir::toNativeSeparators(path));
    const data::Unlock opened = data::unlockKeyFile(path, *secret);
    secret->fill(QChar(u'\0'));
    if (opened == data::Unlock::Refused)
        return QStringLiteral("the passphrase does not open the key file %1").arg(QDir::toNativeSeparators(path));
    if (opened == data::Unlock::Unreadable)
        return QStringLiteral("the key file %1 cannot be read").arg(QDir::toNativeSeparators(path));
    return std::nullopt;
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
    const QStringList required = {"--folder", "--invoice", "--out"};
    if (!readOptions(args, required + QStringList{"--passphrase-file"}, o)
        || !std::all_of(required.begin(), required.end(), [&o](const QString& name) { return o.contains(name); }))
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
    if (const std::optional<QString> locked = unlockKeys(dataFolder, o))
        return fail(*locked);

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

// Every date a table can hold: the period of an end left open.
exchange::Period everyDate()
{
    return {core::Date::fromDayNumber(std::numeric_limits<std::int32_t>::min()),
            core::Date::fromDayNumber(std::numeric_limits<std::int32_t>::max())};
}

// A date as scripts write it, 2026-12-31; nothing for anything else.
std::optional<core::Date> isoDate(const QString& text)
{
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const std::optional<core::Date> date = core::Date::parse(text, iso);
    if (!date || date->format(iso) != text)
        return std::nullopt;
    return date;
}

int exportCsv(const QStringList& args)
{
    if (args.isEmpty())
        return usage();
    const QString what = args.first();
    const QStringList kinds = {"customers", "products", "invoices", "payments", "transactions"};
    if (!kinds.contains(what))
        return fail(QStringLiteral("nothing called \"%1\" can be exported; choose one of %2")
                        .arg(what, kinds.join(QStringLiteral(", "))));
    QHash<QString, QString> o;
    if (!readOptions(args.mid(1), {"--folder", "--out", "--from", "--to", "--separator", "--passphrase-file"}, o)
        || !o.contains("--folder") || !o.contains("--out"))
        return usage();

    const bool dated =
        what == QLatin1String("invoices") || what == QLatin1String("payments") || what == QLatin1String("transactions");
    if (!dated && (o.contains("--from") || o.contains("--to")))
        return fail(
            QStringLiteral("--from and --to apply to invoices, payments and transactions, not to %1").arg(what));
    std::optional<exchange::Period> period;
    if (o.contains("--from") || o.contains("--to")) {
        period = everyDate();
        for (const auto& [option, end] : {std::pair{"--from", &period->from}, std::pair{"--to", &period->to}}) {
            if (!o.contains(option))
                continue;
            const std::optional<core::Date> date = isoDate(o.value(option));
            if (!date)
                return fail(
                    QStringLiteral("%1 \"%2\" is not a date of the form 2026-12-31").arg(option, o.value(option)));
            *end = *date;
        }
        if (period->to < period->from)
            return fail(QStringLiteral("--from %1 is after --to %2").arg(o.value("--from"), o.value("--to")));
    }

    QChar separator = core::listSeparator();
    if (o.contains("--separator")) {
        const QString given = o.value("--separator");
        if (given == QLatin1String("tab"))
            separator = QLatin1Char('\t');
        else if (given.size() == 1 && !given.front().isLetterOrNumber() && given != QLatin1String("\"")
                 && !given.front().isSpace())
            separator = given.front();
        else
            return fail(
                QStringLiteral("--separator must be one sign such as , or ; or the word tab, not \"%1\"").arg(given));
    }

    const QString dataFolder = dataFolderOf(o.value("--folder"));
    if (!QFileInfo(dataFolder + QStringLiteral("/Customers.db")).exists())
        return fail(QStringLiteral("no tables in %1").arg(QDir::toNativeSeparators(dataFolder)));
    if (const std::optional<QString> locked = unlockKeys(dataFolder, o))
        return fail(*locked);
    const QString out = o.value("--out");
    QString error;
    bool written = false;
    try {
        data::Session session(QStringLiteral("sExport"), dataFolder);
        for (const char* table : {"Customers", "Products", "IHead", "IRow"})
            session.addTablePassword(QString::fromLatin1(table));
        if (what == QLatin1String("customers") || what == QLatin1String("products"))
            written = exchange::exportRegister(session,
                                               what == QLatin1String("customers") ? exchange::Register::Customers
                                                                                  : exchange::Register::Products,
                                               out, separator, &error);
        else if (what == QLatin1String("invoices"))
            written = exchange::exportInvoicesOfPeriod(session, period, out, separator, &error);
        else if (what == QLatin1String("payments"))
            written = exchange::exportPayments(session, period, out, separator, &error);
        else
            written = exchange::exportTransactions(session, period.value_or(everyDate()), out, separator, &error);
    } catch (const data::EngineError& e) {
        return fail(e.message());
    }
    if (!written)
        return fail(error);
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

    // One entry per kind of export.
    const QHash<QString, std::function<int(const QStringList&)>> subcommands = {
        {QStringLiteral("einvoice"), exportEInvoice},
        {QStringLiteral("csv"), exportCsv},
    };
    const auto command = subcommands.find(args.first());
    if (command == subcommands.end())
        return usage();
    return command.value()(args.mid(1));
}
