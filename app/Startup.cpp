/*
 * Fills the shared start-up values from the locale, the current folder, the settings files and the
 * screen.
 */
#include "app/Startup.h"

#include "core/Country.h"
#include "core/SystemFormats.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "settings/SettingsFiles.h"

#include <QDir>

namespace app {

void runStartupSequence(core::StartupValues& values)
{
    values.countryCode = core::countryCodeFromTelephone(core::systemFormats().telephoneCountryNumber);
    // The current folder, not the folder of the program file.
    values.setProgramFolder(QDir::currentPath());
    // This runs after setProgramFolder, so the settings are read into values whose folders are
    // already fixed.
    settings::readStartupSettings(values);

    const platform::ScreenSize screen = platform::screenSize();
    // The width test uses the desktop's available area, not screenSize(). The message only
    // informs, and start goes on.
    if (platform::desktop().available.width() < 800)
        platform::messages().plain(NarrowScreenMessage);
    values.usableScreenHeight = screen.usableHeight;
    values.screenWidth = screen.width;
}

}  // namespace app
