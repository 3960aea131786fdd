#pragma once

// Moving the focus once the focus change in progress has finished.

#include <QPointer>
#include <QWidget>

namespace accounting {

// Moves the focus once the focus change in progress has finished. Exit and enter handlers
// run inside a focus change, where a direct setFocus would hand the widget the user was
// going to a focus-out without a focus-in. The last request before the move wins.
class DeferredFocus {
public:
    explicit DeferredFocus(QWidget* owner) : m_owner(owner) { }

    void request(QWidget* target);
    // Focuses at once, outside a focus change (a button's handler); a request still pending
    // then focuses the same widget.
    void now(QWidget* target);

private:
    QWidget* m_owner;
    QPointer<QWidget> m_target;
    bool m_queued = false;
};

}  // namespace accounting
