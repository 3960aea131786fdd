#include "core/Country.h"
#include "core/StartupValues.h"
#include "platform/Screen.h"
#include "platform/SystemFormats.h"
#include "settings/SettingsFiles.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zovidu"));

    core::StartupValues& values = core::startupValues();
    values.countryCode = core::countryCodeFromTelephone(platform::systemFormats().telephoneCountryNumber);
    values.setProgramFolder(QDir::currentPath());
    settings::readStartupSettings(values);
    const platform::ScreenSize screen = platform::screenSize();
    values.screenWidth = screen.width;
    values.usableScreenHeight = screen.usableHeight;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Zovidu"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
