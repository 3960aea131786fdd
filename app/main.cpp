#include "app/Application.h"
#include "app/Start.h"

int main(int argc, char* argv[])
{
    app::Application application(argc, argv);
    TfmStart mainWindow;
    mainWindow.showMaximized();
    return application.exec();
}
