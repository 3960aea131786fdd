#pragma once

#include <QtGlobal>

namespace core {

// Where a long piece of work reports how far it has come. The work (a query, say) knows only
// this; the progress dialog that shows it lives with the windows.
class WorkProgress {
public:
    virtual ~WorkProgress() = default;
    // Reports the work done; false once the user has cancelled.
    virtual bool step(qint64 done) = 0;
};

}  // namespace core
