/*
 * ReportsTest gives each test its own program folder, a recording message service and a modal
 * handler that splits modal windows in two: a TfrmNetScapePreview is read into a Printout and
 * closed with its Close button, and any other dialog goes to onWindow through answerOrFail.
 * addGroups and addNotes write rows straight into the Groups and Notes tables, each through a
 * short-lived Session of its own, and session() opens a fresh one for the code under test. SetUp
 * installs the preview interface before the modal handler, and TearDown removes them in reverse
 * order before ending the window test.
 */
#pragma once

// The accounting reports driven as a user drives them: a fresh data folder with groups and
// transactions written directly through the table engine, fixed formats, messages
// recorded, and every preview the windows open read and closed by the test.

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
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "report/Placement.h"
#include "report/PreviewInterface.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"
#include "widgets/DateBox.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace reportstest {

using core::Date;
using core::Money;

struct Group {
    int no;
    QString name;
    QString type;
};

// A transaction as entry stores it; the code is what entry took from the group's type.
struct Note {
    QString date;  // yyyy-MM-dd
    int group;
    QString sum;
    QString note = QStringLiteral("Note");
    // Left empty unless a test gives one, as for a balance-sheet group; tests pass "I" or "E".
    QString code = QString();
};

inline Date date(const QString& iso) { return Date::fromQDate(QDate::fromString(iso, Qt::ISODate)); }
// The text must parse, because the optional result is dereferenced without a check.
inline Money money(const char* text) { return *Money::parse(QLatin1String(text)); }
// A date of the present year, as "yyyy-MM-dd".
inline QString thisYear(int month, int day) { return QDate(Date::today().year(), month, day).toString(Qt::ISODate); }

// What one preview showed.
struct Printout {
    QList<report::Placement> placements;
    int pages = 0;
    QMap<QString, QColor> profitLossColours;  // of the profit/loss labels, by name

    // The texts an element printed, in printing order.
    QStringList texts(const QString& element) const
    {
        QStringList out;
        for (const report::Placement& p : placements)
            if (p.name == element)
                out << p.text;
        return out;
    }
    // Returns the earliest placement of the element in printing order, or nullopt if the element
    // never printed.
    std::optional<report::Placement> first(const QString& element) const
    {
        for (const report::Placement& p : placements)
            if (p.name == element)
                return p;
        return std::nullopt;
    }
    // The texts of the named elements in printing order, each as "element:text".
    QStringList sequence(const QStringList& elements) const
    {
        QStringList out;
        for (const report::Placement& p : placements)
            if (elements.contains(p.name))
                out << p.name + ":" + p.text;
        return out;
    }
};

class ReportsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.company.name = QStringLiteral("Acme Ltd");
        // Held through scoped objects so that both registrations end when TearDown resets them.
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) {
            auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog);
            if (!preview)
                return testsupport::answerOrFail(onWindow, dialog);
            // The colours come from the report's own label elements, not from the placements, and
            // only the labels the report has are recorded.
            Printout printout{preview->reportPrinter().placements(), preview->reportPrinter().pageCount(), {}};
            if (const report::Report* shown = preview->reportPrinter().report())
                for (const char* name : {"qrlbPeriodProfitLoss", "qrlbTotalProfitLoss", "qrlbPPeriodProfitLoss"})
                    if (auto* label = shown->find<report::TextElement>(QLatin1String(name)))
                        printout.profitLossColours[QLatin1String(name)] = label->color;
            printouts.append(printout);
            // Clicking Close ends the preview's modal loop, and its result becomes the handler's
            // answer.
            preview->btnClose->click();
            return preview->result();
        });
    }
    void TearDown() override
    {
        // Reset in reverse order of SetUp: the modal handler first, then the preview interface,
        // then the window test.
        m_modal.reset();
        m_preview.reset();
        testsupport::endWindowTest();
    }

    std::unique_ptr<data::Session> session() const
    {
        // Each call opens a new "sCheck" session on the data folder, owned by the caller, so rows
        // written through an earlier session are seen by the next one.
        return std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
    }
    void addGroups(const QList<Group>& groups) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Groups"));
        t.open();
        for (const Group& g : groups) {
            t.append();
            t.fieldByName("No").setInt(g.no);
            t.fieldByName("Name").setString(g.name);
            t.fieldByName("Type").setString(g.type);
            t.post();
        }
    }
    void addNotes(const QList<Note>& notes) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Notes"));
        t.open();
        // Each note gets IntraDay 1, 2, 3… in list order, across all dates; the count starts again
        // at 1 on every call.
        int intraDay = 0;
        for (const Note& n : notes) {
            t.append();
            t.fieldByName("Date").setDate(date(n.date));
            t.fieldByName("Note").setString(n.note);
            t.fieldByName("Group").setInt(n.group);
            // The sum text must parse, because the optional result is dereferenced without a
            // check.
            t.fieldByName("Sum").setMoney(*Money::parse(n.sum));
            t.fieldByName("IntraDay").setInt(++intraDay);
            t.fieldByName("Type").setString(n.code);
            t.post();
        }
    }

    static void setPeriod(widgets::DateBox& from, widgets::DateBox& to, const QString& first, const QString& last)
    {
        from.setDate(QDate::fromString(first, Qt::ISODate));
        to.setDate(QDate::fromString(last, Qt::ISODate));
    }
    // Clicks the row of a grid (shown) whose first column reads `key`.
    static void clickRow(QAbstractItemView& grid, const QString& key)
    {
        const QAbstractItemModel* model = grid.model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, 0);
            if (cell.data().toString() == key) {
                QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(cell).center());
                return;
            }
        }
        ADD_FAILURE() << "no row " << key.toStdString();
    }
    static QStringList firstColumn(const QAbstractItemView& grid)
    {
        QStringList out;
        for (int row = 0; row < grid.model()->rowCount(); ++row)
            out << grid.model()->index(row, 0).data().toString();
        return out;
    }

    // Declared first so that it exists before SetUp hands it to startWindowTest; messageScope
    // follows messages so that it installs an object already built.
    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};
    QList<Printout> printouts;
    // Drives the modal windows other than the preview.
    std::function<int(QDialog&)> onWindow;

private:
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
};

}  // namespace reportstest
