#include "app/Application.h"
#include "app/Start.h"

int main(int argc, char* argv[])
{
    app::Application application(argc, argv);
    TfmStart mainWindow;  // its creation runs the start-up sequence
    mainWindow.showMaximized();
    return application.exec();
}
