/*
 * Keeps one application-wide event filter that, while a refused box is visible and enabled,
 * swallows mouse presses and shortcuts aimed elsewhere in its window and pulls the focus back to
 * the box. refuseText records the refused text in a dynamic property, so the caller tells the user
 * once per text. A single-shot textEdited connection clears that record and releases the hold.
 */
#include "widgets/RefusedValue.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace widgets {

namespace {

class Hold : public QObject {
public:
    void hold(QWidget* box)
    {
        m_box = box;
        // The filter is installed only once; a later hold just replaces the box, so one box holds
        // at a time.
        if (!m_installed) {
            qApp->installEventFilter(this);
            m_installed = true;
        }
    }
    void release(QWidget* box)
    {
        if (m_box == box)
            m_box = nullptr;
    }
    QWidget* holder() const
    {
        // A hidden, disabled or destroyed box (the QPointer then reads null) holds nothing, so no
        // release call is needed.
        if (m_box && m_box->isVisible() && m_box->isEnabled())
            return m_box;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Shortcut:
            break;
        default:
            return false;
        }
        QWidget* box = holder();
        if (!box)
            return false;
        if (event->type() == QEvent::Shortcut) {
            // A command of the window the box is in: its menu items and buttons wait.
            if (QApplication::activeWindow() != box->window())
                return false;
        } else {
            auto* target = qobject_cast<QWidget*>(object);
            // Clicks on the box or its children, or in another window, pass through.
            if (!target || target->window() != box->window() || target == box || box->isAncestorOf(target))
                return false;
        }
        if (!box->hasFocus())
            box->setFocus(Qt::OtherFocusReason);
        return true;
    }

private:
    QPointer<QWidget> m_box;
    bool m_installed = false;
};

Hold& theHold()
{
    static Hold* hold = new Hold;  // lives as long as the program's event loop
    return *hold;
}

}  // namespace

void holdOnRefused(QWidget* box) { theHold().hold(box); }

void releaseRefused(QWidget* box) { theHold().release(box); }

QWidget* refusedBoxIn(const QWidget* window)
{
    QWidget* box = theHold().holder();
    return box && window && box->window() == window->window() ? box : nullptr;
}

void refocusLater(QWidget* box)
{
    QPointer<QWidget> target = box;
    // The zero-delay timer runs after the focus change in progress; the lambda checks again
    // because the box may have been hidden, disabled, released or destroyed meanwhile.
    QTimer::singleShot(0, box, [target] {
        if (target && target->isVisible() && target->isEnabled() && refusedBoxIn(target) == target
            && !target->hasFocus())
            target->setFocus(Qt::OtherFocusReason);
    });
}

bool refuseText(QLineEdit* box)
{
    static const char* const Told = "refusedTextTold";
    const QVariant told = box->property(Told);
    // If "12a" is refused on leaving the box and again by a button's check, only the first refusal
    // tells.
    const bool tell = !told.isValid() || told.toString() != box->text();
    if (tell) {
        box->setProperty(Told, box->text());
        // Changing the text ends the hold; a new text is judged, and told, anew.
        QObject::connect(
            box, &QLineEdit::textEdited, box,
            [box] {
                box->setProperty(Told, QVariant());
                releaseRefused(box);
            },
            Qt::SingleShotConnection);
    }
    holdOnRefused(box);
    refocusLater(box);
    return tell;
}

}  // namespace widgets
