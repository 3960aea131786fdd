/*
 * Picks the program folder from the command line or the start folder, fills in a missing table
 * folder, help files and picture from the shipped files, and guards the folder with a lock file.
 * Every failure in preparing the folder becomes a std::runtime_error carrying a message for the
 * user. removeInterruptedKeyWrites relies on the lock from lockProgramFolder being held.
 */
#include "app/ProgramFolder.h"

#include "data/DataFolder.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "platform/FileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <stdexcept>

namespace app {

namespace {

const QString DataFolderName = QStringLiteral("Databases");
const QString HelpFolderName = QStringLiteral("Help");

[[noreturn]] void fail(const QString& text) { throw std::runtime_error(text.toStdString()); }

void makeFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists, so this fails only when the folder
    // cannot be created.
    if (!QDir().mkpath(path))
        fail(QStringLiteral("The folder %1 could not be created.").arg(QDir::toNativeSeparators(path)));
}

// Copies a shipped file into the program folder when the folder has none of that name yet, or,
// with `whenNewer`, an older one (a new version's help file replaces the old one). The copy
// replaces the target in one step (platform::copyFile), so a crash never leaves half a file.
void copyShipped(const QString& from, const QString& to, bool whenNewer)
{
    const QFileInfo source(from);
    const QFileInfo target(to);
    if (!source.exists())
        return;
    // Example: the target exists, whenNewer is true and the source is dated later, so the copy
    // goes ahead. With whenNewer false, any existing target is kept.
    if (target.exists() && !(whenNewer && source.lastModified() > target.lastModified()))
        return;
    if (!platform::copyFile(from, to).ok()) {
        fail(QStringLiteral("The file %1 could not be copied into %2.")
                 .arg(QFileInfo(from).fileName(), QDir::toNativeSeparators(QFileInfo(to).path())));
    }
    // The copy gets read and write for the owner and read for everyone else, whatever permissions
    // the shipped file had.
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                             | QFileDevice::ReadOther);
}

}  // namespace

ProgramFolderChoice chooseProgramFolder(const QStringList& arguments, const QString& currentFolder,
                                        const QString& homeFolder, QString* error)
{
    ProgramFolderChoice choice;
    QStringList folders;
    for (const QString& a : arguments) {
        // Any argument starting with '-' is rejected, so a folder whose name begins with a dash
        // cannot be given this way.
        if (a.startsWith(QLatin1Char('-'))) {
            if (error)
                *error = QStringLiteral("Unknown option %1.\nUsage: zovidu [FOLDER]").arg(a);
            return choice;
        }
        folders << a;
    }
    if (folders.size() > 1) {
        if (error)
            *error = QStringLiteral("Give one program folder.\nUsage: zovidu [FOLDER]");
        return choice;
    }
    if (!folders.isEmpty()) {
        // Example: argument "books" with current folder /home/u gives /home/u/books. An absolute
        // argument is kept as given.
        choice.folder = QDir(currentFolder).absoluteFilePath(folders.first());
        choice.fromArgument = true;
    } else if (QFileInfo(QDir(currentFolder).filePath(DataFolderName)).isDir()) {
        choice.folder = QDir(currentFolder).absolutePath();
    } else {
        choice.folder = QDir(homeFolder).filePath(QStringLiteral("Zovidu"));
    }
    choice.folder = QDir::cleanPath(choice.folder);
    return choice;
}

QString sharedFilesFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/zovidu"));
}

bool holdsTables(const QString& folder)
{
    const QDir data(QDir(folder).filePath(DataFolderName));
    // A Databases folder without any .db file counts as holding no tables, so prepareProgramFolder
    // creates them there.
    return data.exists() && !data.entryList({QStringLiteral("*.db")}, QDir::Files).isEmpty();
}

void prepareProgramFolder(const QString& folder, const QString& sharedFolder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        fail(QStringLiteral("%1 is a file, not a folder.").arg(QDir::toNativeSeparators(folder)));
    makeFolder(folder);
    if (!holdsTables(folder)) {
        try {
            data::createDataFolder(folder);
        } catch (const data::EngineError& e) {
            fail(QStringLiteral("The tables could not be created in %1:\n%2")
                     .arg(QDir::toNativeSeparators(QDir(folder).filePath(DataFolderName)), e.message()));
        }
    }
    const QDir shared(sharedFolder);
    const QDir program(folder);
    makeFolder(program.filePath(HelpFolderName));
    // The help files are refreshed whenever the shipped ones are newer. The picture below is
    // copied only when absent, so a picture already in the folder stays.
    for (const QString& name : {QStringLiteral("Zovidu.html"), QStringLiteral("Zovidu.pdf")})
        copyShipped(shared.filePath(HelpFolderName + QLatin1Char('/') + name),
                    program.filePath(HelpFolderName + QLatin1Char('/') + name), true);
    copyShipped(shared.filePath(QStringLiteral("Standard.bmp")),
                program.filePath(DataFolderName + QStringLiteral("/Standard.bmp")), false);
}

std::unique_ptr<QLockFile> lockProgramFolder(const QString& folder)
{
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral(".zovidu.lock")));
    lock->setStaleLockTime(0);  // only a lock whose process is gone is stale, however old
    // A timeout of 0 returns at once instead of waiting, so a second program gets null straight
    // away.
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

void removeInterruptedKeyWrites(const QString& folder)
{
    const QFileInfo keyFile(data::KeyFile::pathInProgramFolder(folder));
    // QSaveFile writes beside the file, to its name and six letters or digits.
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(keyFile.fileName())));
    const QDir dir = keyFile.dir();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        if (leftover.match(name).hasMatch())
            QFile::remove(dir.filePath(name));
}

}  // namespace app
