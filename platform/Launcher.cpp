#include "platform/Launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {
ProgramStarter& starter()
{
    static ProgramStarter s;
    return s;
}
} // namespace

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    if (starter())
        return starter()(program, arguments, workingFolder);
    if (program.isEmpty() || (QStandardPaths::findExecutable(program).isEmpty() && !program.contains(QLatin1Char('/'))))
        return false;
    return QProcess::startDetached(program, arguments, workingFolder);
}

ScopedProgramStarter::ScopedProgramStarter(ProgramStarter s) : m_previous(starter()) { starter() = std::move(s); }

ScopedProgramStarter::~ScopedProgramStarter() { starter() = m_previous; }

} // namespace platform
