#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// Asks the user for a secret (a passphrase or a recovery key) in a box whose letters are not
// shown. Every such question goes through this service, so tests can answer it.
class SecretPrompt {
public:
    virtual ~SecretPrompt() = default;
    // The text typed, or nothing when the user cancels.
    virtual std::optional<QString> ask(const QString& caption, const QString& text) = 0;
};

SecretPrompt& secretPrompt();
void setSecretPrompt(SecretPrompt* prompt);  // not owned; nullptr restores the real one

// A box with a hidden line, modal to the active window (shown through platform::execModal, so a
// test's modal handler meets it too).
class QtSecretPrompt : public SecretPrompt {
public:
    std::optional<QString> ask(const QString& caption, const QString& text) override;
};

// A test double: answers from a script, front first (nothing once the script is used up,
// as a user who cancels), and records the questions.
class ScriptedSecretPrompt : public SecretPrompt {
public:
    std::optional<QString> ask(const QString& caption, const QString& text) override;
    QList<std::optional<QString>> answers;
    QStringList asked;
};

// Installs a prompt for the life of the object and restores the previous one after.
class ScopedSecretPrompt {
public:
    explicit ScopedSecretPrompt(SecretPrompt& prompt);
    ~ScopedSecretPrompt();
    ScopedSecretPrompt(const ScopedSecretPrompt&) = delete;
    ScopedSecretPrompt& operator=(const ScopedSecretPrompt&) = delete;

private:
    SecretPrompt* m_previous;
};

}  // namespace platform
