#pragma once

#include "platform/Messages.h"

#include <QWidget>

namespace testsupport {

// Shows a window and makes it the active one, so focus moves and focus-out events happen
// as they do for a user (the offscreen platform activates windows only when asked).
bool showActive(QWidget& window);

// Records messages as the recording service does, and while each is "shown" takes the
// focus away from the active window and gives it back, as a message box does: the box that
// had the focus sees a focus-out and a focus-in for the active window changing.
class FocusTakingMessages : public platform::RecordingMessageService {
public:
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void plain(const QString& text) override;

private:
    template <typename Record>
    void whileShown(Record record);
};

}  // namespace testsupport
