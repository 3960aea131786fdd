#include "app/Application.h"

#include "platform/Commands.h"

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zovidu"));
    setApplicationDisplayName(QStringLiteral("Zovidu"));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The windows' commands catch their own errors (platform::connectCommand); this catches
    // what an event handler lets escape.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        platform::showCaughtError();
    }
    return false;
}

}  // namespace app
