#pragma once

// The application object and its last-resort error box.

#include "platform/Screen.h"

#include <QApplication>

namespace app {

// The application object: title "Zovidu", and the default error box for errors that no
// window handled; the window in which it happened stays open. Every window it shows is kept
// inside the usable desktop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::DesktopKeeper m_keeper;  // every window fits the desktop, frame included
};

}  // namespace app
