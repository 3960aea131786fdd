#include "app/Application.h"
#include "app/Start.h"

#include <QScreen>

int main(int argc, char* argv[])
{
    app::Application application(argc, argv);
    TfmStart mainWindow;  // its creation runs the start-up sequence
    // The main window fills the work area, also on a desktop without a window manager.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        mainWindow.setGeometry(screen->availableGeometry());
    mainWindow.showMaximized();
    return application.exec();
}
