/*
 * Releases the windows one menu command kept. The destructor clears every reference before
 * deleting any window, and setReleaseOrder moves the named windows to the front of the list the
 * destructor walks.
 */
#include "app/CommandWindows.h"

#include "platform/Modal.h"

#include <QDialog>

#include <algorithm>

namespace app {

CommandWindows::~CommandWindows()
{
    // References first, so no window reaches a sibling that is already gone.
    for (Entry& e : m_entries)
        if (e.clearReference)
            e.clearReference();
    for (Entry& e : m_entries)
        delete e.window;
}

void CommandWindows::setReleaseOrder(std::initializer_list<QObject*> order)
{
    std::vector<Entry> sorted;
    // A window that was never kept, or is named twice, is skipped, because its entry has already
    // left the list after the first move.
    for (QObject* w : order) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(), [w](const Entry& e) { return e.window == w; });
        if (it != m_entries.end()) {
            sorted.push_back(std::move(*it));
            m_entries.erase(it);
        }
    }
    for (Entry& e : m_entries)
        sorted.push_back(std::move(e));
    m_entries = std::move(sorted);
}

int CommandWindows::showModal(QDialog& window) { return platform::execModal(window); }

}  // namespace app
