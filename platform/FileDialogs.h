#pragma once

// The file and folder dialogs of the program, answerable by tests.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// Asks the user for the name of a file to write; nothing when the user cancels.
std::optional<QString> askSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter);
// Asks for an existing file to open; nothing when the user cancels.
std::optional<QString> askOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                                       const QString& filter);

// Asks for an existing folder; nothing when the user cancels.
std::optional<QString> askExistingFolder(QWidget* parent, const QString& caption, const QString& folder);

// Tests answer file dialogs with a function of the caption; it returns nothing to cancel.
using FileDialogAnswer = std::function<std::optional<QString>(const QString& caption)>;

class ScopedFileDialogAnswer {
public:
    explicit ScopedFileDialogAnswer(FileDialogAnswer answer);
    ~ScopedFileDialogAnswer();
    ScopedFileDialogAnswer(const ScopedFileDialogAnswer&) = delete;
    ScopedFileDialogAnswer& operator=(const ScopedFileDialogAnswer&) = delete;

private:
    FileDialogAnswer m_previous;
};

}  // namespace platform
