#pragma once

// The real message box that the message service shows.

#include <QMessageBox>

#include <memory>

namespace platform {

// Room for the close button and the window manager's other title bar buttons and borders.
inline constexpr int TitleBarButtonsWidth = 140;

// The message box the real message service shows: modal to the active window, "\r" line
// breaks shown as new lines, and wide enough that its title is never cut.
std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons);

}  // namespace platform
