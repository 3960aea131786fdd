/*
 * Coordinates tests that print through a queue whose device is a file. ready() checks the queue,
 * takes a lock file shared across test programs, and removes the previous job file. jobArrived()
 * then polls until the job is out. QLockFile releases the lock when the object is destroyed.
 */
#include "support/TestPrintQueue.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QThread>

namespace testsupport {

namespace {

QString pendingJobs()
{
    QProcess lpstat;
    // Lists the queue's pending jobs. Empty output, including when lpstat fails, reads as none
    // pending.
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), TestPrintQueue::Name});
    lpstat.waitForFinished(10000);
    return QString::fromUtf8(lpstat.readAllStandardOutput()).trimmed();
}

}  // namespace

const QString TestPrintQueue::Name = QStringLiteral("ZoviduTestPrinter");
const QString TestPrintQueue::JobFile = QStringLiteral("/var/spool/zovidu-test/job.out");

// The same lock file as the printing tests use.
TestPrintQueue::TestPrintQueue() : m_lock(QDir::temp().filePath(QStringLiteral("zovidu-test-printer.lock")))
{
    // A stale time of zero means the lock is never treated as stale, so a long print test is not
    // overrun.
    m_lock.setStaleLockTime(0);
}

::testing::AssertionResult TestPrintQueue::ready()
{
    if (QPrinterInfo::printerInfo(Name).isNull())
        return ::testing::AssertionFailure()
            << "the CUPS queue " << Name.toStdString() << " is missing: run scripts/setup-test-printer";
    // Waits up to two minutes for another holder to release the lock. The wait is skipped when
    // this object already holds it.
    if (!m_lock.isLocked() && !m_lock.tryLock(120000))
        return ::testing::AssertionFailure() << "another test holds the print queue";
    if (QFile::exists(JobFile) && !QFile::remove(JobFile))
        return ::testing::AssertionFailure() << "cannot remove the last job file " << JobFile.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TestPrintQueue::jobArrived() const
{
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        // Both conditions must hold: no pending job, and the job file present. They are checked
        // every 100 ms for up to a minute.
        if (pendingJobs().isEmpty() && QFile::exists(JobFile))
            return ::testing::AssertionSuccess();
        QThread::msleep(100);
    }
    return ::testing::AssertionFailure() << "no job arrived in " << JobFile.toStdString()
                                         << "; pending: " << pendingJobs().toStdString();
}

}  // namespace testsupport
