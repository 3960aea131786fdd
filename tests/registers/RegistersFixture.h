#pragma once

// The registers and their search dialogs driven as a user drives them: a fresh data folder,
// tables filled directly, modal windows answered by the test, messages recorded.

#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "settings/IniFile.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace registerstest {

using Fields = std::map<QString, QString>;  // field name -> text, as typed

class RegistersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.countryCode = QStringLiteral("Other");
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            ++modalsShown;
            return testsupport::answerOrFail(onModal, dialog);
        });
    }
    void TearDown() override
    {
        m_modal.reset();
        testsupport::endWindowTest();
    }

    std::unique_ptr<data::Session> session() const
    {
        auto s = std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
        s->addTablePassword(QStringLiteral("Customers"));
        s->addTablePassword(QStringLiteral("Products"));
        return s;
    }
    // Appends rows to a table, each field set from its text.
    void addRows(const QString& table, const QList<Fields>& rows) const
    {
        auto s = session();
        data::Table t(*s, table);
        t.open();
        for (const Fields& row : rows) {
            t.append();
            for (const auto& [field, text] : row)
                t.fieldByName(field).setString(text);
            t.post();
        }
    }
    // One field of every row, in the order of an index.
    QStringList column(const QString& table, const QString& field, const QString& index = QString()) const
    {
        auto s = session();
        data::Table t(*s, table);
        t.setIndexName(index);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName(field).asString();
        return out;
    }
    // The row whose key field holds `key`, as texts.
    Fields row(const QString& table, const QString& keyField, const QString& key) const
    {
        auto s = session();
        data::Table t(*s, table);
        t.open();
        Fields out;
        if (!t.locate({keyField}, {data::Value(key)}))
            return out;
        for (const data::FieldDef& f : t.fieldDefs())
            out[f.name] = t.fieldByName(f.name).asString();
        return out;
    }

    void writeSettings(const QByteArray& content) const { folder.writeFile("Databases/ZoviduInv.ini", content); }
    settings::IniFile settingsFile() const { return settings::IniFile(folder.dataFolder() + "/ZoviduInv.ini"); }

    static core::Money money(const char* text) { return *core::Money::parse(QLatin1String(text)); }
    static QString today() { return core::formatDate(core::Date::today()); }
    // Types into a box as a user does: focus, keys, then on to the next control.
    static void typeInto(QWidget* box, const QString& text)
    {
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
    // Drives the modal windows the window under test opens.
    std::function<int(QDialog&)> onModal;
    int modalsShown = 0;

private:
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
};

}  // namespace registerstest
