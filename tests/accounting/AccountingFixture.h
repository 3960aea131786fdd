/*
 * Sets up each test with a temporary program folder and startup values. It also installs a modal
 * handler that records each dialog's object name and answers it through onModal. Helpers then
 * write groups and transactions straight into the Groups and Notes tables, and read them back in a
 * comparable form. Each helper opens its own session, so it sees what the windows under test have
 * stored. Messages go to a recording service for the life of the fixture.
 */
#pragma once

// The accounting windows driven as a user drives them: a fresh data folder with groups and
// transactions written directly, modal windows answered by the test, messages recorded.

#include "core/Date.h"
#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace accountingtest {

// One Notes row in text form, so whole tables can be compared with EXPECT_EQ.
struct Transaction {
    QString date;  // yyyy-MM-dd
    QString note;
    int group = 0;
    // An empty sum is left unset when written. Read back, a sum always has two decimals.
    QString sum;
    // The running number of the row within its date.
    int intraDay = 0;
    QString type;
};

class AccountingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The startup values returned here are changed before any window is opened.
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.countryCode = QStringLiteral("Other");
        v.company.name = QStringLiteral("Acme Ltd");
        // Every modal dialog shown during the test comes through this handler, and its name is
        // kept in modalsShown before onModal answers it.
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            modalsShown << dialog.objectName();
            return testsupport::answerOrFail(onModal, dialog);
        });
    }
    void TearDown() override
    {
        // The modal handler is released before the window test is ended.
        m_modal.reset();
        testsupport::endWindowTest();
    }

    std::unique_ptr<data::Session> session() const
    {
        // Each call makes a new session on the temporary data folder, and the caller owns it.
        return std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
    }
    void addGroups(const QList<std::tuple<int, QString, QString>>& groups) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Groups"));
        t.open();
        // Each tuple holds a group's number, name and type, in that order.
        for (const auto& [no, name, type] : groups) {
            t.append();
            t.fieldByName("No").setInt(no);
            t.fieldByName("Name").setString(name);
            t.fieldByName("Type").setString(type);
            t.post();
        }
    }
    void addTransactions(const QList<Transaction>& rows) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Notes"));
        t.open();
        for (const Transaction& row : rows) {
            t.append();
            t.fieldByName("Date").setDate(date(row.date));
            t.fieldByName("Note").setString(row.note);
            t.fieldByName("Group").setInt(row.group);
            // An empty sum leaves the Sum field untouched, so a row without an amount can be
            // stored.
            if (!row.sum.isEmpty())
                t.fieldByName("Sum").setMoney(money(row.sum));
            t.fieldByName("IntraDay").setInt(row.intraDay);
            t.fieldByName("Type").setString(row.type);
            t.post();
        }
    }
    // Every stored transaction in date and running-number order.
    QList<Transaction> transactions() const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Notes"));
        // The Intraday index orders rows by date, then by running number.
        t.setIndexName(QStringLiteral("Intraday"));
        t.open();
        QList<Transaction> out;
        for (t.first(); !t.eof(); t.next())
            out.append({t.fieldByName("Date").isNull() ? QString()
                                                       : t.fieldByName("Date").asDate().toQDate().toString(Qt::ISODate),
                        t.fieldByName("Note").asString(), int(t.fieldByName("Group").asInt()),
                        t.fieldByName("Sum").asMoney().toFixed(2), int(t.fieldByName("IntraDay").asInt()),
                        t.fieldByName("Type").asString()});
        return out;
    }
    QStringList groupNumbers() const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Groups"));
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.fieldByName("No").asString() + ":" + t.fieldByName("Name").asString() + ":"
                    + t.fieldByName("Type").asString();
        return out;
    }

    static core::Date date(const QString& iso) { return core::Date::fromQDate(QDate::fromString(iso, Qt::ISODate)); }
    // Empty text gives a default Money. Any other text is dereferenced as parsed, so it must be an
    // amount.
    static core::Money money(const QString& text) { return text.isEmpty() ? core::Money() : *core::Money::parse(text); }
    // Types into the widget that has the focus, as the keyboard does.
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    // Like type(), this goes to whichever widget has the focus at that moment.
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    // Lets the focus moves that handlers ask for happen.
    static void settle() { QCoreApplication::processEvents(); }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    // Declared after messages, so the service it installs already exists. It is also destroyed
    // before messages.
    platform::ScopedMessageService messageScope{messages};
    // Set by each test to answer the dialogs it expects.
    std::function<int(QDialog&)> onModal;
    QStringList modalsShown;

private:
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
};

// Lets EXPECT_EQ compare lists of rows.
inline bool operator==(const Transaction& a, const Transaction& b)
{
    return a.date == b.date && a.note == b.note && a.group == b.group && a.sum == b.sum && a.intraDay == b.intraDay
        && a.type == b.type;
}
// Prints a row in failure output, for example {2024-03-01, "First", 3010, 10.00, #1, "I"}.
inline std::ostream& operator<<(std::ostream& os, const Transaction& t)
{
    return os << "{" << t.date.toStdString() << ", \"" << t.note.toStdString() << "\", " << t.group << ", "
              << t.sum.toStdString() << ", #" << t.intraDay << ", \"" << t.type.toStdString() << "\"}";
}

}  // namespace accountingtest
