#include "platform/Screen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {
std::optional<ScreenSize>& override()
{
    static std::optional<ScreenSize> size;
    return size;
}
} // namespace

ScreenSize screenSize()
{
    if (override())
        return *override();
    ScreenSize s;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        s.width = screen->geometry().width();
        const QRect available = screen->availableGeometry();
        s.usableHeight = available.y() + available.height();
    }
    return s;
}

void setScreenSizeForTests(std::optional<ScreenSize> size) { override() = size; }

} // namespace platform
