#pragma once

#include <QLockFile>
#include <QString>

#include <gtest/gtest.h>

// The CUPS queue ZoviduTestPrinter (scripts/setup-test-printer), whose device is a file:
// each job replaces the job file with its PDF. Test programs run side by side, so a test
// that prints holds the queue's lock from before its job until it has read the result.
namespace testsupport {

class TestPrintQueue {
public:
    static const QString Name;     // "ZoviduTestPrinter"
    static const QString JobFile;  // the PDF of the last job

    TestPrintQueue();
    // The queue exists, its lock is held and no earlier job file is left.
    ::testing::AssertionResult ready();
    // Waits until the queue has finished every job and the job file is there.
    ::testing::AssertionResult jobArrived() const;

private:
    QLockFile m_lock;
};

}  // namespace testsupport
