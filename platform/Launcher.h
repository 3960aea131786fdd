#pragma once

// Starting another program (xdg-open, a PDF viewer), replaceable by tests.

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts another program (an opener such as xdg-open, or a viewer) and gives it a few
// seconds: one that ends in that time with a failure status (xdg-open finding no program
// for the file) counts as not started, like one that cannot be found; one that ends well or
// is still running (a viewer showing the file) counts as started and keeps running on its
// own. Tests replace the starter to see what would be run. `waitMs` is how long a failure is
// waited for (a slow opener, as xdg-email trying program after program, needs longer).
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder,
                  int waitMs = 4000);

using ProgramStarter =
    std::function<bool(const QString& program, const QStringList& arguments, const QString& workingFolder)>;

class ScopedProgramStarter {
public:
    explicit ScopedProgramStarter(ProgramStarter starter);
    ~ScopedProgramStarter();
    ScopedProgramStarter(const ScopedProgramStarter&) = delete;
    ScopedProgramStarter& operator=(const ScopedProgramStarter&) = delete;

private:
    ProgramStarter m_previous;
};

}  // namespace platform
