#pragma once

#include <optional>

namespace platform {

struct ScreenSize {
    int width = 0;
    // The bottom edge of the area that windows may use: above a bottom taskbar, or the
    // full screen height when the desktop has no panel there.
    int usableHeight = 0;
};

// The primary screen as the window system reports it, unless a test has set a size.
ScreenSize screenSize();
void setScreenSizeForTests(std::optional<ScreenSize> size);

} // namespace platform
