#include "app/Application.h"

#include "platform/Messages.h"

#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zovidu"));
    setApplicationDisplayName(QStringLiteral("Zovidu"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    } catch (...) {
        platform::messages().error(QStringLiteral("An unexpected error occurred."));
    }
    return false;
}

}  // namespace app
