/*
 * Shared fixture for the receivables window tests. SetUp starts a window test in the temporary
 * program folder with fixed country and company values and installs three scoped hooks, a modal
 * handler, a file dialog answer and the preview interface, which TearDown releases in reverse
 * order before ending the window test. Helpers open their own sessions on the folder's data and
 * write or read IHead and REMINDERS rows directly, so tests set up and check stored state without
 * the windows. Every modal dialog reaches drive, which answers the preview and printer dialogs as
 * the last PreviewAnswer says and fails the test on any other window.
 */
#pragma once

// The receivables windows driven as a user drives them: a fresh data folder with invoice
// heads written directly, fixed formats, messages recorded, and the preview and printer
// dialog answered by the test.

#include "core/Money.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "printing/SelectPrinter.h"
#include "report/PreviewInterface.h"
#include "support/TempFolder.h"
#include "support/WindowTestSetUp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace receivablestest {

using core::Date;
using core::Money;

// The parse result is dereferenced directly, so m is for literal amounts that parse, such as
// "530.25".
inline Money m(const char* text) { return *Money::parse(QLatin1String(text)); }
inline Date today() { return Date::today(); }
// A negative count gives a day in the future.
inline Date daysAgo(int days) { return Date::today().addDays(-days); }

// An invoice head as the invoice editor stores it; fields left out stay empty.
struct Head {
    QString document = QStringLiteral("Invoice");
    QString number;
    QString customer = QStringLiteral("Smith & Co");
    Money total = Money();
    Date due = daysAgo(30);
    bool printed = true;
    std::optional<Money> rest = std::nullopt;
    std::optional<Date> paid = std::nullopt;
    std::optional<Date> archived = std::nullopt;
    std::optional<int> reminder = std::nullopt;
    Date invoiceDate = daysAgo(60);
};

// What happens in the preview a window opens.
struct PreviewAnswer {
    // Close shuts the preview without printing; PrintAll prints every page; PrintRange prints
    // pages 1 to 1 only.
    enum Kind { Close, PrintAll, PrintRange };
    Kind kind = Close;
    // The printer chosen in the select-printer dialog; the default prints to the PDF file.
    QString printer = QStringLiteral("PDF file");
};

class ReceivablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::StartupValues& v = testsupport::startWindowTest(folder);
        v.countryCode = QStringLiteral("Other");
        v.company.name = QStringLiteral("Acme Ltd");
        v.company.shortname = QStringLiteral("ACME");
        // Every modal dialog shown while the fixture lives goes to drive.
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) { return drive(dialog); });
        // Any file dialog is answered with printed.pdf in the temporary folder.
        m_files = std::make_unique<platform::ScopedFileDialogAnswer>(
            [this](const QString&) { return std::optional<QString>(pdfPath()); });
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
    }
    void TearDown() override
    {
        m_preview.reset();
        m_files.reset();
        m_modal.reset();
        testsupport::endWindowTest();
    }

    std::unique_ptr<data::Session> session() const
    {
        // Each call makes a new session named sCheck with the IHead password added; other
        // protected tables need their own password (FinanceTest adds the IRow one).
        auto s = std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
        s->addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("IHead")));
        return s;
    }
    // Customer number and the three address lines are the same for every head.
    void addHeads(const QList<Head>& heads) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IHead"));
        t.open();
        for (const Head& h : heads) {
            t.append();
            t.fieldByName("Document").setString(h.document);
            t.fieldByName("Invoice no").setString(h.number);
            t.fieldByName("Customer").setString(h.customer);
            t.fieldByName("Customer no").setString(QStringLiteral("42"));
            t.fieldByName("Address line 1").setString(QStringLiteral("1 Long St"));
            t.fieldByName("Address line 2").setString(QStringLiteral("Gardens"));
            t.fieldByName("Address line 3").setString(QStringLiteral("8001 Cape Town"));
            t.fieldByName("Total").setMoney(h.total);
            t.fieldByName("Invoice date").setDate(h.invoiceDate);
            t.fieldByName("Due").setDate(h.due);
            t.fieldByName("Printed").setBool(h.printed);
            // Rest is written only when given; the windows tell a null Rest from a zero one.
            if (h.rest)
                t.fieldByName("Rest").setMoney(*h.rest);
            if (h.paid)
                t.fieldByName("Paid").setDate(*h.paid);
            if (h.archived)
                t.fieldByName("Archived").setDate(*h.archived);
            if (h.reminder)
                t.fieldByName("Reminder").setInt(*h.reminder);
            t.post();
        }
    }
    // The stored head of an invoice number, field name -> value.
    std::map<QString, data::Value> head(const QString& number) const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IHead"));
        t.open();
        std::map<QString, data::Value> out;
        if (!t.locate({QStringLiteral("Invoice no")}, {data::Value(number)}))
            ADD_FAILURE() << "no head " << number.toStdString();
        else
            for (const data::FieldDef& f : t.fieldDefs())
                out[f.name] = t.fieldByName(f.name).value();
        return out;
    }
    // The rows of REMINDERS as "Source: date 1, date 2, date 3" (empty dates as "-").
    QStringList reminderRows() const
    {
        // REMINDERS is read in its own session, with no table password added.
        data::Session s(QStringLiteral("sCheckReminders"), folder.dataFolder());
        data::Query q(s);
        q.setSql(QStringLiteral("SELECT Source, \"Date 1\", \"Date 2\", \"Date 3\" FROM REMINDERS"));
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next()) {
            QStringList dates;
            for (const char* f : {"Date 1", "Date 2", "Date 3"})
                dates << (q.fieldByName(f).isNull() ? QStringLiteral("-")
                                                    : core::formatDate(q.fieldByName(f).asDate()));
            rows << q.fieldByName("Source").asString() + QStringLiteral(": ") + dates.join(QStringLiteral(", "));
        }
        return rows;
    }
    void addReminderRow(const QString& source, std::optional<Date> d1, std::optional<Date> d2 = {},
                        std::optional<Date> d3 = {}) const
    {
        data::Session s(QStringLiteral("sCheckReminders"), folder.dataFolder());
        data::Query q(s);
        q.setSql(QStringLiteral(
            "INSERT INTO REMINDERS (Source, \"Date 1\", \"Date 2\", \"Date 3\") VALUES (:S, :D1, :D2, :D3)"));
        q.setParam("S", source);
        // An absent date is bound as a null Value, leaving that column empty.
        q.setParam("D1", d1 ? data::Value(*d1) : data::Value());
        q.setParam("D2", d2 ? data::Value(*d2) : data::Value());
        q.setParam("D3", d3 ? data::Value(*d3) : data::Value());
        q.execute();
    }

    // Settings go to Databases/ZoviduInv.ini in the program folder and are read by windows opened
    // after the write.
    void writeSettings(const QByteArray& content) const { folder.writeFile("Databases/ZoviduInv.ini", content); }
    QString pdfPath() const { return folder.path() + QStringLiteral("/printed.pdf"); }
    static QString date(Date d) { return core::formatDate(d); }

    // Holds for every preview and printer dialog that follows, until the next call.
    void answerPreview(PreviewAnswer answer) { m_answer = answer; }
    int previewsShown() const { return m_previews; }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService messageScope{messages};

private:
    int drive(QDialog& dialog)
    {
        if (auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
            // Counts every preview, printed or not, for previewsShown.
            ++m_previews;
            if (m_answer.kind != PreviewAnswer::Close)
                preview->btnPrint->click();
            preview->btnClose->click();
            return preview->result();
        }
        if (auto* select = dynamic_cast<TfrmSelectPrinter*>(&dialog)) {
            select->cbPrinters->setCurrentText(m_answer.printer);
            // A range of pages 1 to 1 prints only the first page.
            if (m_answer.kind == PreviewAnswer::PrintRange) {
                select->RangeRb->click();
                select->FromEdt->setText(QStringLiteral("1"));
                select->ToEdt->setText(QStringLiteral("1"));
            }
            select->BitBtn1->click();
            return select->result();
        }
        // Any other window fails the test and is refused with Rejected.
        ADD_FAILURE() << "an unexpected window: " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }

    PreviewAnswer m_answer;
    int m_previews = 0;
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
    std::unique_ptr<platform::ScopedFileDialogAnswer> m_files;
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
};

}  // namespace receivablestest
