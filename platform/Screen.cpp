/*
 * Describes the desktop that windows are placed on and keeps top-level windows inside it.
 * desktop() takes the primary screen's available area and a frame margin; the frame comes first
 * from a test override, then from a frame measured on a shown window, then from a per-platform
 * guess. screenSize(), fitOnDesktop() and fitsOnDesktop() all read through desktop().
 * DesktopKeeper's application-wide filter learns frames on Move events and refits normal-state
 * windows on Show and on visible Resize. The override and the learned frame are function-local
 * statics shared by all of these.
 */
#include "platform/Screen.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

std::optional<Desktop>& override()
{
    // When set, this replaces both the screen's area and the learned frame, and while it is set no
    // frame is learned.
    static std::optional<Desktop> desktop;
    return desktop;
}

// The frame last seen around a shown window; until then a typical title bar and border,
// or none where windows get no frame (offscreen, a bare display without a window manager
// reports none once a window is shown).
std::optional<QMargins>& learnedFrame()
{
    static std::optional<QMargins> frame;
    return frame;
}

QMargins typicalFrame()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal"))
        return {};
    // Margins in the order left, top, right, bottom: 30 at the top for the title bar.
    return {5, 30, 5, 5};
}

QMargins frameOf(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // Example: a frame geometry from (0,0) to (809,629) around a geometry from (5,30) to (804,624)
    // gives the margins 5, 30, 5, 5.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool isPlacedWindow(const QObject* object)
{
    if (!object->isWidgetType())
        return false;
    const auto* w = static_cast<const QWidget*>(object);
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    // Only ordinary windows and dialogs are placed; tool windows, popups, tooltips and other
    // window types are left alone.
    return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

Desktop desktop()
{
    if (override())
        return *override();
    Desktop d;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        d.available = screen->availableGeometry();
    // With no primary screen, available stays an empty QRect, and fitOnDesktop then does nothing.
    d.frame = learnedFrame().value_or(typicalFrame());
    return d;
}

void setDesktopForTests(std::optional<Desktop> desktop) { override() = desktop; }

ScreenSize screenSize()
{
    const Desktop d = desktop();
    // Example: an available area of 1920×1040 with the frame {5,30,5,5} gives a room of 1910×1005.
    return {d.available.width() - d.frame.left() - d.frame.right(),
            d.available.height() - d.frame.top() - d.frame.bottom()};
}

void setScreenSizeForTests(std::optional<ScreenSize> size)
{
    // The test room becomes the whole available area at the origin with no frame, so screenSize()
    // returns exactly the size given.
    if (size)
        override() = Desktop{QRect(0, 0, size->width, size->usableHeight), QMargins()};
    else
        override().reset();
}

void fitOnDesktop(QWidget& window)
{
    const Desktop d = desktop();
    if (d.available.isEmpty())
        return;
    const QRect room = d.available.marginsRemoved(d.frame);
    QRect client = window.geometry();
    // The size is clamped to the room first and then raised to the minimum size, so the minimum
    // wins and such a window can still overflow the room.
    client.setSize(client.size().boundedTo(room.size()).expandedTo(window.minimumSize()));
    // Pull the window in from the right and the bottom first, so that a window larger than
    // the room keeps its title bar and top left corner on the screen.
    client.moveRight(std::min(client.right(), room.right()));
    // Example: with a room whose right edge is 1914, a window 600 wide at left 1500 ends at 2099,
    // so it moves left until its right edge is 1914.
    client.moveBottom(std::min(client.bottom(), room.bottom()));
    // Left and top are applied last, so a window wider or taller than the room overflows on the
    // right and the bottom only.
    client.moveLeft(std::max(client.left(), room.left()));
    client.moveTop(std::max(client.top(), room.top()));
    if (client != window.geometry())
        window.setGeometry(client);
}

bool fitsOnDesktop(const QWidget& window)
{
    const Desktop d = desktop();
    QRect outer = window.frameGeometry();
    // An equal frame geometry means no measured frame (a hidden window, or a platform without
    // frames), so the desktop's frame is added for the check.
    if (outer == window.geometry())
        outer = outer.marginsAdded(d.frame);
    return d.available.contains(outer);
}

class DesktopKeeper::Filter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Only these three events on placed windows matter. The filter never consumes an event:
        // each path returns false.
        if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move) || !isPlacedWindow(watched))
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (type == QEvent::Move) {
            // A window manager's frame shows once the window is on screen.
            if (window->isVisible() && !override() && window->windowState() == Qt::WindowNoState) {
                const QMargins frame = frameOf(*window);
                if (!frame.isNull())
                    learnedFrame() = frame;
            }
            return false;
        }
        // m_busy stops the geometry change made by fitOnDesktop from fitting again when it
        // re-enters through the events it sends. A resize of a hidden window is skipped, since the
        // window is fitted again on Show.
        if (m_busy || (type == QEvent::Resize && !window->isVisible()))
            return false;
        // Maximized and full-screen windows take the window manager's placement and are not
        // fitted.
        if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
            return false;
        m_busy = true;
        fitOnDesktop(*window);
        m_busy = false;
        return false;
    }

private:
    bool m_busy = false;
};

// The filter has no parent, so the destructor deletes it itself. With no application instance
// nothing is watched.
DesktopKeeper::DesktopKeeper() : m_filter(new Filter)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(m_filter);
}

DesktopKeeper::~DesktopKeeper()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(m_filter);
    delete m_filter;
}

}  // namespace platform
