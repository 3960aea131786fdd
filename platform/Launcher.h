#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Starts another program without waiting for it. Returns false when it could not be
// started. Tests replace the starter to see what would be run.
bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder);

using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder)>;

class ScopedProgramStarter {
public:
    explicit ScopedProgramStarter(ProgramStarter starter);
    ~ScopedProgramStarter();
    ScopedProgramStarter(const ScopedProgramStarter&) = delete;
    ScopedProgramStarter& operator=(const ScopedProgramStarter&) = delete;

private:
    ProgramStarter m_previous;
};

} // namespace platform
