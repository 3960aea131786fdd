#include "app/Application.h"
#include "app/Start.h"
#include "printing/PreviewInterface.h"

int main(int argc, char* argv[])
{
    app::Application application(argc, argv);
    printing::installPreviewInterface();  // every report previews in the program's own window
    TfmStart mainWindow;
    mainWindow.showMaximized();
    return application.exec();
}
