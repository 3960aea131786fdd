#pragma once

// The owner of the windows one menu command creates, releasing them all at its end.

#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

class QDialog;

namespace app {

// The windows one menu command creates. The command shows the first modally; when this
// object goes out of scope, also because an exception left the modal run, every window is
// released, in the command's release order, and its process-wide reference is cleared.
class CommandWindows {
public:
    CommandWindows() = default;
    ~CommandWindows();
    CommandWindows(const CommandWindows&) = delete;
    CommandWindows& operator=(const CommandWindows&) = delete;

    // Takes a newly created window; sets the reference other windows reach it by, if any.
    template <class W>
    W* keep(W* window)
    {
        m_entries.push_back({window, {}});
        return window;
    }
    template <class W, class R>
    W* keep(W* window, R** reference)
    {
        *reference = window;
        m_entries.push_back({window, [reference] { *reference = nullptr; }});
        return window;
    }

    // Windows are released in the order they were kept unless an order is given here;
    // windows not named follow in the order they were kept.
    void setReleaseOrder(std::initializer_list<QObject*> order);

    // Shows a window modally through the platform (tests drive it) and returns its result.
    int showModal(QDialog& window);

    std::size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        QObject* window;
        std::function<void()> clearReference;
    };
    std::vector<Entry> m_entries;
};

}  // namespace app
