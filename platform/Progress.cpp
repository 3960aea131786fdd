/*
 * Routes every progress display through a swappable service. Progress asks progressService() for a
 * view when it is built, forwards text, totals and steps to that view, and latches cancellation
 * once the view reports it. The default service builds a dialog view: it maps work onto a 0–1000
 * bar, processes events at most once per 30 ms and shows itself only after 100 ms. The recording
 * service writes each call into its public fields instead. ScopedProgressService swaps the global
 * pointer and puts the previous one back, so nested scopes must end in reverse order.
 */
#include "platform/Progress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The real dialog, modal to the active window, shown once the work has lasted 100 ms. The
// dialog's own delay is not used: it starts again at every value equal to the minimum, so a
// busy bar (no total) would never appear.
class DialogView : public ProgressView {
public:
    DialogView(const QString& caption, qint64 total)
    {
        m_started.start();
        m_dialog.setWindowTitle(QApplication::applicationName());
        m_dialog.setLabelText(caption);
        m_dialog.setWindowModality(Qt::ApplicationModal);
        // The dialog's own delay is pushed out of reach so it never shows itself; update() alone
        // decides when it appears.
        m_dialog.setMinimumDuration(std::numeric_limits<int>::max());
        m_dialog.setAutoReset(false);
        m_dialog.setAutoClose(false);
        setTotal(total);
        m_dialog.setValue(0);
        m_dialog.hide();  // no earlier than after the delay
    }
    void setText(const QString& text) override { m_dialog.setLabelText(text); }
    void setTotal(qint64 total) override
    {
        m_total = total;
        // A positive total gets a 0–1000 bar, so totals beyond the int range still fit; a total of
        // 0 or less gives the range 0..0, which the dialog draws as a busy bar.
        m_dialog.setRange(0, total > 0 ? 1000 : 0);
    }
    bool update(qint64 done) override
    {
        // Keep the event loop turning without repainting for every row.
        if (m_sinceEvents.isValid() && m_sinceEvents.elapsed() < 30)
            return m_dialog.wasCanceled();
        // Calls within 30 ms of the last pass return at once with only the cancel state, so a loop
        // over many rows pays for events and painting about 33 times a second at most. The first
        // call always passes, because the timer starts invalid.
        m_sinceEvents.start();
        // Example: 37 done of a total of 200 gives 37 * 1000 / 200 = 185. The clamp keeps negative
        // or overshooting counts on the bar.
        if (m_total > 0)
            m_dialog.setValue(int(std::clamp<qint64>(done * 1000 / m_total, 0, 1000)));
        // The dialog appears at the first update made 100 ms or more after construction; work that
        // makes no update after that point never shows it.
        if (!m_dialog.isVisible() && m_started.elapsed() >= ShowAfterMilliseconds)
            m_dialog.show();
        QApplication::processEvents();
        return m_dialog.wasCanceled();
    }

private:
    static constexpr int ShowAfterMilliseconds = 100;
    QProgressDialog m_dialog;
    QElapsedTimer m_started;
    QElapsedTimer m_sinceEvents;
    qint64 m_total = 0;
};

class DialogService : public ProgressService {
public:
    std::unique_ptr<ProgressView> open(const QString& caption, qint64 total) override
    {
        return std::make_unique<DialogView>(caption, total);
    }
};

DialogService g_dialogs;
// Null means no service is installed, and progressService() falls back to g_dialogs.
ProgressService* g_service = nullptr;

class RecordingView : public ProgressView {
public:
    explicit RecordingView(RecordingProgressService& service) : m_service(service) { }
    void setText(const QString& text) override { m_service.captions.append(text); }
    void setTotal(qint64 total) override { m_service.lastTotal = total; }
    bool update(qint64 done) override
    {
        ++m_service.steps;
        m_service.lastDone = done;
        // A negative cancelAt never cancels. With cancelAt 50, the first update whose done is 50
        // or more reports a cancel.
        return m_service.cancelAt >= 0 && done >= m_service.cancelAt;
    }

private:
    RecordingProgressService& m_service;
};

}  // namespace

ProgressService& progressService() { return g_service ? *g_service : g_dialogs; }
void setProgressService(ProgressService* service) { g_service = service; }

Progress::Progress(const QString& caption, qint64 total) : m_view(progressService().open(caption, total)) { }
Progress::~Progress() = default;

void Progress::setText(const QString& text) { m_view->setText(text); }
void Progress::setTotal(qint64 total) { m_view->setTotal(total); }

bool Progress::step(qint64 done)
{
    // Once cancelled, the view is no longer updated, and every later step returns false without
    // asking it again.
    if (!m_cancelled && m_view->update(done))
        m_cancelled = true;
    return !m_cancelled;
}

std::unique_ptr<ProgressView> RecordingProgressService::open(const QString& caption, qint64 total)
{
    captions.append(caption);
    lastTotal = total;
    return std::make_unique<RecordingView>(*this);
}

// Saves the raw pointer, not progressService(), so a scope entered while no service was installed
// puts null back and with it the real dialogs.
ScopedProgressService::ScopedProgressService(ProgressService& service) : m_previous(g_service)
{
    setProgressService(&service);
}
ScopedProgressService::~ScopedProgressService() { setProgressService(m_previous); }

}  // namespace platform
