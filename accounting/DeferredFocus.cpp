/*
 * Queues a zero-delay timer on the owner so the focus moves after the current focus change; one
 * timer at a time, reading the latest target when it fires.
 */
#include "accounting/DeferredFocus.h"

#include <QTimer>

namespace accounting {

void DeferredFocus::request(QWidget* target)
{
    m_target = target;
    if (m_queued)
        return;
    m_queued = true;
    QTimer::singleShot(0, m_owner, [this] {
        m_queued = false;
        if (m_target && m_target->isEnabled() && m_target->isVisible())
            m_target->setFocus(Qt::OtherFocusReason);
    });
}

void DeferredFocus::now(QWidget* target)
{
    m_target = target;
    target->setFocus(Qt::OtherFocusReason);
}

}  // namespace accounting
