#pragma once

// Keeps the user in a box whose value was refused until it is mended or reverted.

class QLineEdit;
class QWidget;

namespace widgets {

// A box whose value was refused keeps the user: until the value is mended or reverted (Esc),
// presses of the mouse and shortcuts meant for anything else in its window are swallowed, so
// no click moves the cursor, opens another row or starts a command on a record that could not
// take what was typed. The box's own message has been shown; the hold shows none.
//
// One box at a time holds; a box that is destroyed, hidden or disabled lets go by itself.
void holdOnRefused(QWidget* box);
void releaseRefused(QWidget* box);
// The box holding the user in `window`, or null.
QWidget* refusedBoxIn(const QWidget* window);
// Gives the focus back to a holding box once the focus change in progress has ended.
void refocusLater(QWidget* box);

// For a plain box whose window has found its text wrong: holds the user on the box, with the
// text, until it is changed. True when the window should tell why: the first time for this
// text (the focus leaving and a button's own check then meet it once, not twice).
bool refuseText(QLineEdit* box);

}  // namespace widgets
