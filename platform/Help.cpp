/*
 * Shows help topics in one reusable in-program browser window, and tests can swap the service.
 * help() returns an installed service if there is one, else a built-in viewer service. That
 * service keeps a guarded pointer to its window and reuses it while the front window stays the
 * same. The window loads the HTML file at the topic's anchor.
 */
#include "platform/Help.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {

// The program's own help viewer: one window, reused, showing the HTML help file at a topic.
// It is parented to the window in front (a modal window blocks every other window), so the
// user can read help while working in that window.
class HelpViewer : public QDialog {
public:
    explicit HelpViewer(QWidget* parent) : QDialog(parent, Qt::Window)
    {
        setObjectName(QStringLiteral("HelpViewer"));
        setWindowTitle(QStringLiteral("Zovidu Help"));
        // The window deletes itself when closed, and the QPointer in ViewerHelpService then reads
        // null, so the next request builds a new window.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_browser = new QTextBrowser(this);
        m_browser->setOpenExternalLinks(true);
        layout->addWidget(m_browser);
        resize(640, 560);
    }
    void showTopic(const QString& file, const QString& topic)
    {
        // A missing file shows an explanation instead of nothing; the path is escaped before it
        // goes into the HTML.
        if (!QFileInfo::exists(file)) {
            m_browser->setHtml(QStringLiteral("<h2>Help is not installed</h2><p>The help file %1 was not found.</p>")
                                   .arg(file.toHtmlEscaped()));
        } else {
            QUrl url = QUrl::fromLocalFile(file);
            url.setFragment(topic);
            m_browser->setSource(url);
            m_browser->scrollToAnchor(topic);
        }
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_browser;
};

class ViewerHelpService : public HelpService {
public:
    void showTopic(const QString& helpFile, const QString& topic) override
    {
        QWidget* front =
            QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        // A viewer belongs to the window it was opened over; help asked from another window closes
        // it and opens a new child of that window.
        if (!m_viewer || m_viewer->parentWidget() != front) {
            if (m_viewer)
                m_viewer->close();
            m_viewer = new HelpViewer(front);
        }
        m_viewer->showTopic(helpFile, topic);
    }

private:
    QPointer<HelpViewer> m_viewer;
};

HelpService*& installed()
{
    static HelpService* service = nullptr;
    return service;
}

}  // namespace

HelpService& help()
{
    static ViewerHelpService viewer;
    return installed() ? *installed() : viewer;
}

void setHelpService(HelpService* service) { installed() = service; }

// Saves the installed pointer and puts it back on destruction.
ScopedHelpService::ScopedHelpService(HelpService& service) : m_previous(installed()) { installed() = &service; }

ScopedHelpService::~ScopedHelpService() { installed() = m_previous; }

}  // namespace platform
