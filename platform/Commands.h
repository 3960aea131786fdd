#pragma once

#include <QObject>

#include <functional>
#include <type_traits>
#include <utility>

namespace platform {

// Shows the error being handled in an error box: an exception's own text, or a general
// sentence for anything else. Call it inside a catch block.
void showCaughtError();

// Runs one of a window's commands and shows an error that escapes it (showCaughtError), so
// no exception passes through Qt's signal machinery and the window stays open.
void runCommand(const std::function<void()>& command);

// Connects a control's signal (a click, a menu item) to a window's command, run through
// runCommand. The command is a member function of `window` or a callable; it takes the
// signal's arguments or none.
template <class Sender, class Signal, class Window, class Command>
QMetaObject::Connection connectCommand(Sender* sender, Signal signal, Window* window, Command command)
{
    return QObject::connect(sender, signal, window, [window, command](auto&&... arguments) {
        runCommand([&] {
            if constexpr (std::is_member_function_pointer_v<Command>) {
                if constexpr (std::is_invocable_v<Command, Window*, decltype(arguments)...>)
                    std::invoke(command, window, std::forward<decltype(arguments)>(arguments)...);
                else
                    std::invoke(command, window);
            } else if constexpr (std::is_invocable_v<Command, decltype(arguments)...>) {
                std::invoke(command, std::forward<decltype(arguments)>(arguments)...);
            } else {
                std::invoke(command);
            }
        });
    });
}

}  // namespace platform
