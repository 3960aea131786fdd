// The program's entry: chooses the program folder, takes its lock and shows the main window.

#include "app/Application.h"
#include "app/ProgramFolder.h"
#include "app/Start.h"
#include "app/StartPassphrase.h"

#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/KeyWrap.h"
#include "platform/Messages.h"

#include <QDir>
#include <QLockFile>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Chooses and prepares the program folder, makes it the current folder (the start-up reads
// its folders from there) and takes the folder's lock. Null when the program must stop.
std::unique_ptr<QLockFile> openProgramFolder(const QStringList& arguments)
{
    QString error;
    const app::ProgramFolderChoice choice =
        app::chooseProgramFolder(arguments, QDir::currentPath(), QDir::homePath(), &error);
    if (choice.folder.isEmpty()) {
        std::fprintf(stderr, "zovidu: %s\n", qPrintable(error));
        return nullptr;
    }
    // A sealed key file opens before anything in the folder is written.
    if (!app::unlockAtStart(data::KeyFile::pathInProgramFolder(choice.folder)))
        return nullptr;
    try {
        app::prepareProgramFolder(choice.folder, app::sharedFilesFolder());
    } catch (const std::exception& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
        return nullptr;
    }
    std::unique_ptr<QLockFile> lock = app::lockProgramFolder(choice.folder);
    if (!lock) {
        platform::messages().error(app::FolderInUseMessage.arg(QDir::toNativeSeparators(choice.folder)));
        return nullptr;
    }
    app::removeInterruptedKeyWrites(choice.folder);
    data::tightenFileModes(choice.folder);
    QDir::setCurrent(choice.folder);
    return lock;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Every file and folder the program makes is its user's alone: tables, settings, backups,
    // page files and temporary files.
    ::umask(077);
    // The table keys live in this process's memory: a crash must not leave them in a core file.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    data::prepareSecureMemory();
    app::Application application(argc, argv);
    const std::unique_ptr<QLockFile> folderLock = openProgramFolder(application.arguments().mid(1));
    if (!folderLock)
        return 1;
    TfmStart mainWindow;  // its creation runs the start-up sequence
    // The main window fills the work area, also on a desktop without a window manager.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return application.exec();
}
