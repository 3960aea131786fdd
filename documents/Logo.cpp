/*
 * Places the company logotype from the data folder into a band, but only when that file exists.
 */
#include "documents/Logo.h"

#include "core/StartupValues.h"
#include "report/Band.h"
#include "settings/SettingsFiles.h"

#include <QFileInfo>

namespace documents {

report::Picture* addLogo(report::Band& band, double left, double top, double width, double height)
{
    const QString logo = settings::logoFilePath(core::startupValues().dataFolder);
    // Without the file nothing is added to the band and the caller gets nullptr.
    if (!QFileInfo::exists(logo))
        return nullptr;
    report::Picture* picture = band.addPicture(QStringLiteral("Logga"), left, top, width, height);
    picture->load(logo);
    return picture;
}

}  // namespace documents
