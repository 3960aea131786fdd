/*
 * onExit makes the watcher a child of the widget, so it lives as long as the widget does. Its
 * filter calls the handler on each focus-out except one caused by a popup or by another window
 * becoming active.
 */
#include "widgets/ExitWatcher.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace widgets {

namespace {

class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* widget, std::function<void()> handler) : QObject(widget), m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_handler();
        }
        // The focus-out still reaches the widget.
        return false;
    }

private:
    std::function<void()> m_handler;
};

}  // namespace

void onExit(QWidget* widget, std::function<void()> handler) { new ExitWatcher(widget, std::move(handler)); }

}  // namespace widgets
