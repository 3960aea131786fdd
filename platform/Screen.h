#pragma once

// The screen and desktop windows are placed on, and fitting a window onto it.

#include <QMargins>
#include <QRect>

#include <optional>

class QWidget;

namespace platform {

// The desktop a window is placed on: the area windows may use (the screen less the panels
// and taskbars) and the frame the window manager draws around a window (title bar and
// borders), which is not part of the window's own geometry.
struct Desktop {
    QRect available;
    QMargins frame;
};

// The primary screen's available area as the window system reports it, and the frame of
// the program's windows as last seen on a shown window (a typical frame until one is
// known), unless a test has set them.
Desktop desktop();
void setDesktopForTests(std::optional<Desktop> desktop);

struct ScreenSize {
    // The room a window's own area has on the desktop: the available area less the frame.
    int width = 0;
    int usableHeight = 0;
};

ScreenSize screenSize();
// Sets a desktop of this room with no frame (the common case in tests).
void setScreenSizeForTests(std::optional<ScreenSize> size);

// Makes the window no larger than the desktop's room and moves it so that it lies,
// frame included, inside the available area. Its minimum size is the one limit it keeps.
void fitOnDesktop(QWidget& window);

// Whether the window, frame included, lies inside the available area.
bool fitsOnDesktop(const QWidget& window);

// From now on every top-level window of the program is fitted when it is shown and again
// whenever it grows, and the frame of shown windows is learned. The program installs it at
// start; a test installs it for its own life (destroy to remove).
class DesktopKeeper {
public:
    DesktopKeeper();
    ~DesktopKeeper();
    DesktopKeeper(const DesktopKeeper&) = delete;
    DesktopKeeper& operator=(const DesktopKeeper&) = delete;

private:
    class Filter;
    Filter* m_filter;
};

}  // namespace platform
