#pragma once

// The message service: every message box, question and beep of the program, recordable by tests.

#include <QList>
#include <QString>

namespace platform {

enum class MessageKind { Confirmation, Information, Warning, Error, Plain };

// Every message box, confirmation and beep of the program goes through this service, so
// tests can read what was shown and answer questions.
class MessageService {
public:
    virtual ~MessageService() = default;
    // A confirmation with the buttons Yes and No; true for Yes.
    virtual bool confirm(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& text) = 0;
    // A plain message box with an OK button and the program's title as caption.
    virtual void plain(const QString& text) = 0;
    virtual void beep() = 0;
};

// The service in use: the real message boxes unless a test has installed another.
MessageService& messages();
void setMessageService(MessageService* service);  // not owned; nullptr restores the real one

// Real message boxes, modal to the active window.
class QtMessageService : public MessageService {
public:
    bool confirm(const QString& text) override;
    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void plain(const QString& text) override;
    void beep() override;
};

// A test double: records every message and answers confirmations from a script
// (then with the default answer).
class RecordingMessageService : public MessageService {
public:
    struct Shown {
        MessageKind kind;
        QString text;
    };

    bool confirm(const QString& text) override;
    void information(const QString& text) override { shown.append({MessageKind::Information, text}); }
    void warning(const QString& text) override { shown.append({MessageKind::Warning, text}); }
    void error(const QString& text) override { shown.append({MessageKind::Error, text}); }
    void plain(const QString& text) override { shown.append({MessageKind::Plain, text}); }
    void beep() override { ++beeps; }

    QStringList texts() const;
    void clear()
    {
        shown.clear();
        beeps = 0;
    }

    QList<Shown> shown;
    int beeps = 0;
    QList<bool> answers;  // taken from the front, one per confirmation
    bool defaultAnswer = true;
};

// Installs a service for the life of the object and restores the previous one after.
class ScopedMessageService {
public:
    explicit ScopedMessageService(MessageService& service);
    ~ScopedMessageService();
    ScopedMessageService(const ScopedMessageService&) = delete;
    ScopedMessageService& operator=(const ScopedMessageService&) = delete;

private:
    MessageService* m_previous;
};

}  // namespace platform
