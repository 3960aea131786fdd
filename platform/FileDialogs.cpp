/*
 * Wraps the Qt file and folder dialogs so tests can answer them. While a scoped answer is
 * installed, each ask function returns that answer's result for the caption without showing a
 * dialog. Otherwise an empty dialog result, meaning the user cancelled, becomes nothing.
 */
#include "platform/FileDialogs.h"

#include <QFileDialog>

namespace platform {

namespace {
FileDialogAnswer& answer()
{
    static FileDialogAnswer a;
    return a;
}

std::optional<QString> nonEmpty(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); }
}  // namespace

std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter)
{
    if (answer())
        return answer()(caption);
    return nonEmpty(QFileDialog::getSaveFileName(parent, caption, folder, filter));
}

std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter)
{
    if (answer())
        return answer()(caption);
    return nonEmpty(QFileDialog::getOpenFileName(parent, caption, folder, filter));
}

std::optional<QString> askExistingFolder(QWidget* parent, const QString& caption, const QString& folder)
{
    if (answer())
        return answer()(caption);
    return nonEmpty(QFileDialog::getExistingDirectory(parent, caption, folder));
}

// Saves the current answer and restores it on destruction, so nested scopes unwind to the outer
// one.
ScopedFileDialogAnswer::ScopedFileDialogAnswer(FileDialogAnswer a) : m_previous(answer()) { answer() = std::move(a); }

ScopedFileDialogAnswer::~ScopedFileDialogAnswer() { answer() = m_previous; }

}  // namespace platform
