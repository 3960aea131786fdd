#pragma once

// Choosing the program folder and making it whole on a first start.

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

namespace app {

// Where the program keeps its books. `zovidu FOLDER` opens FOLDER; `zovidu` alone opens the
// current folder when it already holds a program folder (a "Databases" folder, as existing
// set-ups start it), and otherwise the user's own folder ~/Zovidu, so a program started from
// the desktop's menu never creates tables in whatever folder the desktop started it in.
struct ProgramFolderChoice {
    QString folder;  // absolute path
    bool fromArgument = false;
};

// `arguments` are the program's arguments without the program name (Qt's own options removed).
// Returns an empty folder and sets `error` for a wrong command line.
ProgramFolderChoice chooseProgramFolder(const QStringList& arguments, const QString& currentFolder,
                                        const QString& homeFolder, QString* error);

// The folder of the files the program ships (help file, manual, stand-in picture):
// "<program file's folder>/../share/zovidu", which is /usr/share/zovidu when installed and
// "<build>/share/zovidu" in a build tree.
QString sharedFilesFolder();

// Makes `folder` a complete program folder where parts are missing: "Databases" with every
// table and the key file "Zovidu.keys" when there are no tables yet, "Help" with the help file
// and the manual, and the stand-in picture. Never overwrites a table, the key file or a file the
// user has. Throws std::runtime_error with a message for the user when it cannot.
void prepareProgramFolder(const QString& folder, const QString& sharedFolder);

// True when `folder` holds tables already (a program folder in use).
bool holdsTables(const QString& folder);

// Takes the folder's lock ".zovidu.lock", so two programs never work on one folder's tables
// at once; null when another running program holds it. A lock left behind by a program that
// was killed is taken over (its process is gone). Released when the lock object is destroyed.
std::unique_ptr<QLockFile> lockProgramFolder(const QString& folder);

// Removes what a program killed while it wrote the key file left beside it (the write's
// temporary file "Zovidu.keys.XXXXXX", which may hold the table keys in the clear). Only
// while holding the folder's lock: then no other program is writing one.
void removeInterruptedKeyWrites(const QString& folder);

inline const QString FolderInUseMessage = QStringLiteral("The program folder %1 is in use by another Zovidu window.\n"
                                                         "Close that one first, or open another folder.");

}  // namespace app
