#pragma once

// The modal runner: every "show this window modally" of the program, drivable by tests.

#include <functional>

class QDialog;

namespace platform {

// Every "show this window modally" of the program goes through here. The real runner
// enters the dialog's own modal loop; a test installs a handler that drives the dialog
// (fills boxes, presses buttons) and returns its result, with no nested loop to hang on.
using ModalHandler = std::function<int(QDialog& dialog)>;

// Shows the dialog modally and returns its result code (QDialog::Accepted, Rejected, ...).
int execModal(QDialog& dialog);

// Installs a handler for the life of the object; the innermost installed handler gets every
// modal dialog, also the ones opened while it drives another (it tells them apart by type
// or object name), so one handler can script a whole conversation of windows.
class ScopedModalHandler {
public:
    explicit ScopedModalHandler(ModalHandler handler);
    ~ScopedModalHandler();
    ScopedModalHandler(const ScopedModalHandler&) = delete;
    ScopedModalHandler& operator=(const ScopedModalHandler&) = delete;

private:
    ModalHandler m_previous;
};

}  // namespace platform
