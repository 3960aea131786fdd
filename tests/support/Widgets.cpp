/*
 * Helpers for widget tests on the offscreen platform. showActive shows a window, activates it and
 * waits until it is active. FocusTakingMessages records each message while a focusable placeholder
 * widget takes activation and focus. Afterwards it hides that widget and hands activation back to
 * the window that had it.
 */
#include "support/Widgets.h"

#include <QApplication>
#include <QPointer>
#include <QTest>

namespace testsupport {

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

template <typename Record>
void FocusTakingMessages::whileShown(Record record)
{
    // QPointer goes null if the window is destroyed while the message is recorded, and the window
    // is then not reactivated.
    QPointer<QWidget> active = QApplication::activeWindow();
    QWidget box;
    box.setObjectName(QStringLiteral("messageBox"));
    box.setFocusPolicy(Qt::StrongFocus);
    box.show();
    QApplication::setActiveWindow(&box);
    box.setFocus();
    record();
    box.hide();
    if (active)
        QApplication::setActiveWindow(active);
}

void FocusTakingMessages::information(const QString& text)
{
    whileShown([&] { RecordingMessageService::information(text); });
}

void FocusTakingMessages::warning(const QString& text)
{
    whileShown([&] { RecordingMessageService::warning(text); });
}

void FocusTakingMessages::error(const QString& text)
{
    whileShown([&] { RecordingMessageService::error(text); });
}

void FocusTakingMessages::plain(const QString& text)
{
    whileShown([&] { RecordingMessageService::plain(text); });
}

}  // namespace testsupport
