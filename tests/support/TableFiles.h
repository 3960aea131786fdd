#pragma once

#include <QString>

namespace testsupport {

// Changes an unencrypted table file behind the engine's back, as a disk fault or another
// program would: overwrites one page (counted from 1) with garbage, or sets the version
// number kept in its header.
void damagePage(const QString& path, int page);
void setFileVersion(const QString& path, int version);

}  // namespace testsupport
