#pragma once

// The progress service: the caption, bar and Cancel button of long work, recordable by tests.

#include "core/WorkProgress.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

namespace platform {

// What a long piece of work shows while it runs: a caption, a bar and a Cancel button.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void setText(const QString& text) = 0;
    virtual void setTotal(qint64 total) = 0;  // 0: a busy bar without an end
    // Shows the work done so far; true once the user asked to cancel.
    virtual bool update(qint64 done) = 0;
};

// Every progress dialog of the program is made through this service, so tests can read the
// steps and cancel at a chosen point.
class ProgressService {
public:
    virtual ~ProgressService() = default;
    virtual std::unique_ptr<ProgressView> open(const QString& caption, qint64 total) = 0;
};

ProgressService& progressService();
void setProgressService(ProgressService* service);  // not owned; nullptr restores the real one

// One piece of long work. The dialog appears only when the work lasts longer than a moment
// (100 ms), so quick work on small books shows nothing; events are processed at each step so
// the window repaints and Cancel can be pressed.
class Progress : public core::WorkProgress {
public:
    Progress(const QString& caption, qint64 total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void setText(const QString& text);
    void setTotal(qint64 total);
    // Reports the work done; false once the user has cancelled (and from then on).
    bool step(qint64 done) override;
    bool cancelled() const { return m_cancelled; }

private:
    std::unique_ptr<ProgressView> m_view;
    bool m_cancelled = false;
};

// A test double: records what each piece of work reported and cancels when the work done
// reaches `cancelAt` (never when it is negative).
class RecordingProgressService : public ProgressService {
public:
    std::unique_ptr<ProgressView> open(const QString& caption, qint64 total) override;

    QStringList captions;
    qint64 lastDone = -1;
    qint64 lastTotal = 0;
    int steps = 0;
    qint64 cancelAt = -1;
};

class ScopedProgressService {
public:
    explicit ScopedProgressService(ProgressService& service);
    ~ScopedProgressService();
    ScopedProgressService(const ScopedProgressService&) = delete;
    ScopedProgressService& operator=(const ScopedProgressService&) = delete;

private:
    ProgressService* m_previous;
};

}  // namespace platform
