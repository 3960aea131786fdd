/*
 * Forwards each upgrade report to platform::messages(), choosing the kind of box for each report.
 */
#include "widgets/UpgradeMessages.h"

#include "platform/Messages.h"

namespace widgets {

void UpgradeMessages::upgrading(const QString& message)
{
    // The beep sounds before the box is shown.
    platform::messages().beep();
    platform::messages().plain(message);
}

void UpgradeMessages::changed(const QString& message) { platform::messages().plain(message); }

void UpgradeMessages::failed(const QString& message) { platform::messages().error(message); }

}  // namespace widgets
