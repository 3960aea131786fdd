/*
 * Shows an exception that escapes a window command in an error box instead of letting it
 * propagate.
 */
#include "platform/Commands.h"

#include "platform/Messages.h"

#include <exception>

namespace platform {

void showCaughtError()
{
    try {
        // Rethrows the exception being handled so its type can be tested; with none,
        // std::terminate runs.
        throw;
    } catch (const std::exception& e) {
        messages().error(QString::fromUtf8(e.what()));
    } catch (...) {
        messages().error(QStringLiteral("An unexpected error occurred."));
    }
}

void runCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (...) {
        showCaughtError();
    }
}

}  // namespace platform
