#pragma once

// The twelve tables of the data folder, each version of each, as data.

#include "data/Definitions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace data {

// The twelve tables of the data folder as data: fields in order with types, sizes,
// required flags and defaults, indexes, encryption and version numbers. The data-folder
// creator (also at a first start) and the version upgrades use these.
class Schema {
public:
    // The twelve tables at their current versions, in a fixed order.
    static const QList<TableDef>& tables();
    static QStringList tableNames();
    // The current definition; std::nullopt for a name that is no table of the data folder.
    static std::optional<TableDef> table(const QString& name);
    // The definition at an older (or the current) version; std::nullopt when that version
    // never existed. Older versions exist only so the upgrades can be tested on real files.
    static std::optional<TableDef> table(const QString& name, int version);
    static bool isEncrypted(const QString& name);
};

}  // namespace data
