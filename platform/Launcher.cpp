#include "platform/Launcher.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>

namespace platform {

namespace {
ProgramStarter& starter()
{
    static ProgramStarter s;
    return s;
}
}  // namespace

bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder, int waitMs)
{
    if (starter())
        return starter()(program, arguments, workingFolder);
    if (program.isEmpty() || (QStandardPaths::findExecutable(program).isEmpty() && !program.contains(QLatin1Char('/'))))
        return false;
    // The program runs detached, under a shell that writes its exit status to a file we
    // watch, but only while the file is there: once we have stopped waiting, nothing is left.
    QTemporaryFile status(QDir::temp().filePath(QStringLiteral("zovidu-start-XXXXXX")));
    status.setAutoRemove(true);
    if (!status.open())
        return QProcess::startDetached(program, arguments, workingFolder);
    const QString script = QStringLiteral("s=\"$1\"; shift; \"$@\"; c=$?; [ -e \"$s\" ] && echo $c > \"$s\"");
    if (!QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"), script, QStringLiteral("sh"), status.fileName(), program} + arguments,
            workingFolder))
        return false;
    const QDeadlineTimer deadline(waitMs);
    while (!deadline.hasExpired()) {
        QFile result(status.fileName());
        if (result.open(QIODevice::ReadOnly)) {
            const QByteArray text = result.readAll().trimmed();
            if (!text.isEmpty())
                return text == "0";
        }
        QThread::msleep(50);
    }
    return true;  // still running: a viewer that shows the file
}

ScopedProgramStarter::ScopedProgramStarter(ProgramStarter s) : m_previous(starter()) { starter() = std::move(s); }

ScopedProgramStarter::~ScopedProgramStarter() { starter() = m_previous; }

}  // namespace platform
