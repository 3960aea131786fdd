#pragma once

// The check of the data folder at start, with the offer to restore.

#include <QString>

namespace app {

// The check of the data folder at start, before any window opens a table: the folder can be
// written, the key file is there, and every table opens with its key and is not of a newer
// version. Only the files' first pages are read, so the start stays quick; the full
// integrity check belongs to backup and restore.
enum class StartCheck {
    Sound,          // nothing to report
    Faulty,         // reported; the user goes on without restoring
    RestoreWanted,  // reported; the user wants to restore a backup now
};

// Names every fault (the table, what it holds and the cause) in one message and, when a
// table cannot be used, asks whether to restore a backup.
StartCheck checkDataFolderAtStart(const QString& dataFolder);

}  // namespace app
