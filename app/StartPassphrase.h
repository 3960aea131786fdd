#pragma once

#include <QString>

namespace app {

// The passphrase question at start. When the key file is sealed with a passphrase, asks for it
// (or for the recovery key) at most three times; nothing is written meanwhile. True when the
// program may go on: the key file is plain, missing (a new folder), or now open. False when
// the user cancelled or missed three times (then the program stops, with a message saying so).
bool unlockAtStart(const QString& keyFile);

}  // namespace app
