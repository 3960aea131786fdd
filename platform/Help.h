#pragma once

// The help service: opens the help file at a topic in the program's own help viewer.

#include <QString>
#include <QStringList>

namespace platform {

// Opens the program's help at a named topic. The help file is an HTML file whose anchors
// carry the topic names ("IDH_Program", "IDH_CompanyData", ...).
class HelpService {
public:
    virtual ~HelpService() = default;
    virtual void showTopic(const QString& helpFile, const QString& topic) = 0;
};

HelpService& help();
void setHelpService(HelpService* service);  // not owned; nullptr restores the real viewer

// A test double that records the topics asked for.
class RecordingHelpService : public HelpService {
public:
    void showTopic(const QString& helpFile, const QString& topic) override
    {
        lastFile = helpFile;
        topics << topic;
    }
    QString lastFile;
    QStringList topics;
};

class ScopedHelpService {
public:
    explicit ScopedHelpService(HelpService& service);
    ~ScopedHelpService();
    ScopedHelpService(const ScopedHelpService&) = delete;
    ScopedHelpService& operator=(const ScopedHelpService&) = delete;

private:
    HelpService* m_previous;
};

}  // namespace platform
