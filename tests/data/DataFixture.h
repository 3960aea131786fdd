#pragma once

// A program folder with a fresh data folder made by the same creator the tool uses, and a
// session that holds the four table passwords.

#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "support/TempFolder.h"

#include <QMap>

#include <memory>

namespace datatest {

class DataFolder {
public:
    explicit DataFolder(const QMap<QString, int>& versions = {}) { data::createDataFolder(program.path(), versions); }
    QString path() const { return program.dataFolder(); }
    QString file(const QString& table) const { return path() + QLatin1Char('/') + table + QStringLiteral(".db"); }
    QString password(const QString& table) const { return data::tablePassword(path(), table); }

    // A session with every table password, as a window that opens encrypted tables has.
    std::unique_ptr<data::Session> session(const QString& name = QStringLiteral("sTest")) const
    {
        auto s = std::make_unique<data::Session>(name, path());
        for (const char* t : {"Customers", "Products", "IHead", "IRow"})
            s->addTablePassword(QString::fromLatin1(t));
        return s;
    }

    testsupport::TempProgramFolder program;
};

}  // namespace datatest
