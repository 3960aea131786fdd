#pragma once

// The key file Zovidu.keys that holds the passwords of the encrypted tables.

#include <QString>

namespace data {

// The table passwords are settings, never literals: the key file "Zovidu.keys" in the
// program folder (the parent of "Databases", outside the data folder and its backup),
// section [Tables], one key per encrypted table ("Customers", "Products", "IHead", "IRow"),
// readable by its owner only (mode 0600). No password is ever logged or shown.
class KeyFile {
public:
    static QString pathInProgramFolder(const QString& programFolder);
    static QString pathForDataFolder(const QString& dataFolder);

    // Writes four distinct random passwords of seven letters and digits when the file is
    // missing; an existing file is left as it is. False, with the system's reason, on failure.
    static bool createIfMissing(const QString& programFolder, QString* errorText = nullptr);

    // A random password of seven letters and digits from the system's secure generator.
    static QString generatePassword();
};

// The password of an encrypted table from the key file beside the data folder; "" when the
// file or the key is missing (opening the table then fails with a clear engine error).
QString tablePassword(const QString& dataFolder, const QString& table);

}  // namespace data
