#pragma once

// The start picture of the main window.

#include <QPixmap>

namespace app {

// The start picture of the main window, 512 × 256 pixels, on a transparent ground.
QPixmap startPicture();

}  // namespace app
