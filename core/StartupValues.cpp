/*
 * Keeps one process-wide StartupValues, created on first use, and derives the help and data
 * folders from the program folder.
 */
#include "core/StartupValues.h"

namespace core {

void StartupValues::setProgramFolder(const QString& folder)
{
    programFolder = folder;
    helpFolder = folder + QStringLiteral("/Help");
    dataFolder = folder + QStringLiteral("/Databases");
}

StartupValues& startupValues()
{
    static StartupValues values;
    return values;
}

}  // namespace core
