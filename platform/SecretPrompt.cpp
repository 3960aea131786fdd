#include "platform/SecretPrompt.h"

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
    bool ok = false;
    QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, text, QLineEdit::Password, QString(),
                                          &ok, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!ok)
        return std::nullopt;
    return typed;
}

std::optional<QString> ScriptedSecretPrompt::ask(const QString& caption, const QString& text)
{
    asked << caption + QStringLiteral(": ") + text;
    if (answers.isEmpty())
        return std::nullopt;
    return answers.takeFirst();
}

ScopedSecretPrompt::ScopedSecretPrompt(SecretPrompt& prompt) : m_previous(g_current) { g_current = &prompt; }

ScopedSecretPrompt::~ScopedSecretPrompt() { g_current = m_previous; }

}  // namespace platform
