#include "platform/Modal.h"

#include <QDialog>

namespace platform {

namespace {
ModalHandler& handler()
{
    static ModalHandler h;
    return h;
}
}  // namespace

int execModal(QDialog& dialog)
{
    if (handler()) {
        // The dialog is shown (offscreen in tests) so focus and layout behave as for a user.
        dialog.setModal(true);
        dialog.show();
        const ModalHandler current = handler();
        const int result = current(dialog);
        if (dialog.isVisible())
            dialog.done(result);
        return result;
    }
    return dialog.exec();
}

ScopedModalHandler::ScopedModalHandler(ModalHandler h) : m_previous(handler()) { handler() = std::move(h); }

ScopedModalHandler::~ScopedModalHandler() { handler() = m_previous; }

}  // namespace platform
