#pragma once

#include <QApplication>

namespace app {

// The application object: title "Zovidu", and the default error box for errors that no
// window handled; the window in which it happened stays open.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace app
