/*
 * Holds the program-wide secret prompt: secretPrompt() returns the installed prompt or the real Qt
 * box, and ScopedSecretPrompt installs one for a scope and then restores the previous pointer. The
 * real prompt runs a password-echo input box through execModal; the scripted one logs each
 * question and hands out queued answers.
 */
#include "platform/SecretPrompt.h"

#include "platform/Modal.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace platform {

namespace {

QtSecretPrompt g_real;
SecretPrompt* g_current = nullptr;

}  // namespace

SecretPrompt& secretPrompt() { return g_current ? *g_current : g_real; }

void setSecretPrompt(SecretPrompt* prompt) { g_current = prompt; }

std::optional<QString> QtSecretPrompt::ask(const QString& caption, const QString& text)
{
    // Parented to the active window for modality; when no window is active, the parent is null and
    // the box is a top-level window.
    QInputDialog box(QApplication::activeWindow(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowTitle(caption);
    box.setLabelText(text);
    box.setTextEchoMode(QLineEdit::Password);
    box.setMinimumWidth(420);  // room for the caption in the title bar
    // Any result other than Accepted counts as a cancel, including a Rejected returned by a test's
    // modal handler.
    if (platform::execModal(box) != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

std::optional<QString> ScriptedSecretPrompt::ask(const QString& caption, const QString& text)
{
    // Logged as caption, then ": ", then text, e.g. "Unlock: Enter passphrase".
    asked << caption + QStringLiteral(": ") + text;
    if (answers.isEmpty())
        return std::nullopt;
    // A queued std::nullopt also answers as a cancel, without using up the rest of the script.
    return answers.takeFirst();
}

ScopedSecretPrompt::ScopedSecretPrompt(SecretPrompt& prompt) : m_previous(g_current) { g_current = &prompt; }

ScopedSecretPrompt::~ScopedSecretPrompt() { g_current = m_previous; }

}  // namespace platform
