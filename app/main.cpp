// The program's entry: chooses the program folder, takes its lock and shows the main window.

#include "app/Application.h"
#include "app/ProgramFolder.h"
#include "app/Start.h"

#include "platform/Messages.h"

#include <QDir>
#include <QLockFile>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <memory>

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
    QDir::setCurrent(choice.folder);
    return lock;
}

}  // namespace

int main(int argc, char* argv[])
{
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
