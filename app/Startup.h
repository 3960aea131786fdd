#pragma once

// The start-up sequence: the values every window relies on.

#include "core/StartupValues.h"

namespace app {

// Fixes the values every window relies on, in this order: the country code from the
// locale's telephone country number, the folders from the current folder, the company
// data and printing settings from the two settings files, the screen check (a message
// below 800 pixels of width), and the usable screen size.
void runStartupSequence(core::StartupValues& values);

inline const QString NarrowScreenMessage =
    QStringLiteral("This program does not work well\r\rwith less screen resolution than 800 x 600");

}  // namespace app
