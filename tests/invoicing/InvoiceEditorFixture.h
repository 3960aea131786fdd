/*
 * A gtest fixture that drives the invoice editor through its widgets the way a user would, with
 * every dialog answered by the test. SetUp starts a window test in a temporary program folder and
 * fills the company values. It then installs three scoped handlers: one routes each modal dialog
 * to drive, one answers each file dialog with printed.pdf in the folder, and one sets the preview
 * interface. Tests call openEditor, which builds the editor and its picker together and points the
 * globals fmInvoice and fmGetInv at them; closeEditor and dropEditor clear both globals again.
 * Data helpers open a new session on the data folder for each call to add customers and products
 * and to read back heads, rows and statistics. drive decides what to do from m_answer, set by
 * answerPreview, and from pickCustomer.
 */
#pragma once

// The invoice editor driven as a user drives it: a fresh data folder, the editor with its
// invoice picker, rows typed into the grid, and printing answered in the preview.

#include "contracts/Windows.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "data/Table.h"
#include "invoicing/GetInv.h"
#include "invoicing/Invoice.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "printing/Preview.h"
#include "printing/PreviewInterface.h"
#include "printing/SelectPrinter.h"
#include "report/PreviewInterface.h"
#include "settings/IniFile.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "support/WindowTestSetUp.h"
#include "widgets/DateBox.h"
#include "widgets/DbGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace invoicetest {

// What happens in the preview when the editor shows an invoice.
struct PreviewAnswer {
    // Close shuts the preview without printing, PrintAll prints every page, and PrintRange prints
    // only the pages from "from" to "to".
    enum Kind { Close, PrintAll, PrintRange };
    PreviewAnswer(Kind k = Close, const QString& from = {}, const QString& to = {}) : kind(k), from(from), to(to) { }
    Kind kind;
    // drive sets the select-printer combo box to this name; a test can change it to send the job
    // elsewhere.
    QString printer = QStringLiteral("PDF file");
    // Read only when kind is PrintRange.
    QString from, to;
};

class InvoiceEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The returned values are changed here, before any editor exists, so each editor a test
        // opens sees them.
        core::StartupValues& v = testsupport::startWindowTest(folder, platform::ScreenSize{1280, 1000});
        v.countryCode = QStringLiteral("Other");
        v.company.name = QStringLiteral("Acme Ltd");
        // While this handler is alive, every modal dialog goes to drive, and drive's return value
        // becomes the dialog's result.
        m_modal = std::make_unique<platform::ScopedModalHandler>([this](QDialog& dialog) { return drive(dialog); });
        // The suggested name is ignored, so every print-to-file or PDF save writes to the same
        // file in the folder, which tests then inspect.
        m_files = std::make_unique<platform::ScopedFileDialogAnswer>(
            [this](const QString&) { return std::optional<QString>(folder.path() + "/printed.pdf"); });
        m_preview = std::make_unique<report::ScopedPreviewInterface>(std::make_shared<TQRMDIPreviewInterface>());
    }
    void TearDown() override
    {
        // The editor is closed first, while the message recorder and dialog handlers are still
        // installed, so any questions asked on closing get the answers the test set.
        closeEditor();
        m_preview.reset();
        m_files.reset();
        m_modal.reset();
        // Ended last, after every handler that depends on the window test is gone.
        testsupport::endWindowTest();
    }

    // --- the editor and its picker, as the menu command makes them
    TfmInvoice& openEditor()
    {
        // A second call in one test runs the full close of the previous editor, including its
        // closing questions.
        closeEditor();
        editor = std::make_unique<TfmInvoice>();
        // The global is set because code such as drive reaches the editor through fmInvoice.
        fmInvoice = editor.get();
        // The picker is created with the editor, as "Open saved" needs it, and is also reachable
        // through fmGetInv.
        picker = std::make_unique<TfmGetInv>();
        fmGetInv = picker.get();
        // EXPECT is used rather than ASSERT because the function must still return the reference.
        EXPECT_TRUE(testsupport::showActive(*editor));
        return *editor;
    }
    // The editor gone without its closing steps, as a killed program leaves it.
    void dropEditor()
    {
        // close() is skipped, so none of the editor's closing steps run; only its destructor does.
        editor.reset();
        picker.reset();
        fmInvoice = nullptr;
        fmGetInv = nullptr;
    }
    void closeEditor()
    {
        // After dropEditor or an earlier closeEditor there is nothing left to close, so TearDown
        // can always call this.
        if (!editor)
            return;
        // close() asks its questions, and they are answered in order from messages.answers. The
        // window is dropped even if close() left it open.
        editor->close();
        editor.reset();
        picker.reset();
        fmInvoice = nullptr;
        fmGetInv = nullptr;
    }

    // --- settings and tables
    void writeSettings(const QByteArray& content) { folder.writeFile("Databases/ZoviduInv.ini", content); }
    settings::IniFile settingsFile() const { return settings::IniFile(folder.dataFolder() + "/ZoviduInv.ini"); }
    std::unique_ptr<data::Session> session() const
    {
        // Each call opens a connection of its own, separate from the editor's, so the helpers read
        // whatever the editor has written.
        auto s = std::make_unique<data::Session>(QStringLiteral("sCheck"), folder.dataFolder());
        // The password for each of the four tables is added before any of them is opened.
        for (const char* t : {"Customers", "Products", "IHead", "IRow"})
            s->addPassword(data::tablePassword(folder.dataFolder(), QLatin1String(t)));
        return s;
    }
    // Only the number, company and reference vary between customers; the address is the same for
    // every customer.
    void addCustomer(const QString& no, const QString& company, const QString& reference = {})
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Customers"));
        t.open();
        t.append();
        t.fieldByName("Cust. no").setString(no);
        t.fieldByName("Company").setString(company);
        t.fieldByName("Reference").setString(reference);
        t.fieldByName("Address line 1").setString(QStringLiteral("1 Long St"));
        t.fieldByName("Address line 2").setString(QStringLiteral("Gardens"));
        t.fieldByName("City").setString(QStringLiteral("Cape Town"));
        t.fieldByName("Zip").setString(QStringLiteral("8001"));
        t.post();
    }
    void addProduct(const QString& code, const QString& description)
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("Products"));
        t.open();
        t.append();
        t.fieldByName("Code").setString(code);
        t.fieldByName("Description").setString(description);
        t.post();
    }
    // A failed locate is reported together with the key, and the field is then read from whichever
    // record is current.
    core::Money periodsSales(const QString& table, const QString& keyField, const QString& key) const
    {
        auto s = session();
        data::Table t(*s, table);
        t.open();
        EXPECT_TRUE(t.locate({keyField}, {data::Value(key)})) << key.toStdString();
        return t.fieldByName("Periods sales").asMoney();
    }
    // The numbers of the saved invoices, in the order they were saved.
    QStringList savedNumbers() const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IHead"));
        t.open();
        QStringList numbers;
        for (t.first(); !t.eof(); t.next())
            numbers << t.fieldByName("Invoice no").asString();
        return numbers;
    }
    int savedRowCount() const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IRow"));
        t.open();
        return t.recordCount();
    }
    int headCount() const
    {
        auto s = session();
        data::Table t(*s, QStringLiteral("IHead"));
        t.open();
        return t.recordCount();
    }

    // --- typing like a user
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    static void type(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Types into cells of the current row from a column on, pressing Enter after each.
    void typeCells(int fromColumn, const QStringList& texts)
    {
        editor->gdInvoiceRows->setFocus();
        // Selecting the column after focusing the grid makes typing start in that cell.
        editor->gdInvoiceRows->setSelectedIndex(fromColumn);
        for (const QString& text : texts) {
            // An empty text still gets its Enter, which passes over that cell.
            if (!text.isEmpty())
                type(text);
            press(Qt::Key_Return);
        }
    }
    // A whole row typed from "Item" to "Price"; Enter in "Price" goes on to "Sum".
    void typeRow(const QString& code, const QString& description, const QString& qty, const QString& unit,
                 const QString& price)
    {
        // The leading empty entry skips "Item". Code, description, quantity, unit and price
        // follow, so six Enters end up in "Sum".
        typeCells(TfmInvoice::ColItem, {QString(), code, description, qty, unit, price});
    }
    // Tests call this before reading the number or the totals, so that the grid has been left.
    void leaveRowsGrid() { editor->edOurReference->setFocus(); }

    void newInvoice(const QString& customerNo, const QString& customer = {})
    {
        // "New" is clicked first so the customer number goes into a fresh invoice.
        editor->btnNewInvoice->click();
        editor->edCustNo->setFocus();
        editor->edCustNo->setText(customerNo);
        editor->edCust->setFocus();  // leaving the number looks the customer up
        // Pending events are processed so the lookup's effects are in place before the name is
        // set.
        QCoreApplication::processEvents();
        // A given name is set after the lookup, so it replaces whatever the lookup filled in.
        if (!customer.isEmpty())
            editor->edCust->setText(customer);
    }

    // Answers the preview the editor opens: print (to a PDF file) or close.
    void answerPreview(const PreviewAnswer& answer) { m_answer = answer; }
    // Counts every preview driven, including the ones that were closed without printing.
    int previewsShown() const { return m_previews; }

    testsupport::TempProgramFolder folder;
    // Records every message and hands back the queued answers; tests read texts() and shown.
    platform::RecordingMessageService messages;
    // Declared after messages so that messages exists when the scope is built, and is destroyed
    // after the scope ends.
    platform::ScopedMessageService messageScope{messages};
    std::unique_ptr<TfmInvoice> editor;
    std::unique_ptr<TfmGetInv> picker;
    // Chooses which saved head "Open saved" loads (by customer name); none: Back.
    QString pickCustomer;

private:
    // The dialog's concrete type picks the branch, and the value returned becomes the dialog's
    // result.
    int drive(QDialog& dialog)
    {
        if (auto* preview = dynamic_cast<TfrmNetScapePreview*>(&dialog)) {
            ++m_previews;
            // Clicking Print leads to the printer choice, which is answered by the
            // TfrmSelectPrinter branch below.
            if (m_answer.kind != PreviewAnswer::Close)
                preview->btnPrint->click();
            // Close is clicked in every case, so the preview ends whether or not it printed.
            preview->btnClose->click();
            return preview->result();
        }
        if (auto* select = dynamic_cast<TfrmSelectPrinter*>(&dialog)) {
            select->cbPrinters->setCurrentText(m_answer.printer);
            // Only PrintRange fills in a page range; PrintAll leaves the dialog's own range
            // setting as it is.
            if (m_answer.kind == PreviewAnswer::PrintRange) {
                select->RangeRb->click();
                select->FromEdt->setText(m_answer.from);
                select->ToEdt->setText(m_answer.to);
            }
            // BitBtn1 is clicked after the printer and range are set.
            select->BitBtn1->click();
            return select->result();
        }
        if (auto* getInv = dynamic_cast<TfmGetInv*>(&dialog)) {
            if (!pickCustomer.isEmpty()) {
                // The locate runs on the editor's own heads table, so the picker acts on the head
                // of that customer.
                fmInvoice->invoiceHeads().locate({QStringLiteral("Customer")}, {data::Value(pickCustomer)});
                getInv->gdFaktsokDblClick();
            } else {
                // With no customer chosen, the picker is closed and nothing is loaded.
                getInv->close();
            }
            return getInv->result();
        }
        // Any other dialog fails the test and is rejected, so the code under test does not wait on
        // it.
        ADD_FAILURE() << "an unexpected window: " << dialog.objectName().toStdString();
        return QDialog::Rejected;
    }

    // Defaults to Close, so an editor preview never prints unless a test asks for it.
    PreviewAnswer m_answer;
    int m_previews = 0;
    std::unique_ptr<platform::ScopedModalHandler> m_modal;
    std::unique_ptr<platform::ScopedFileDialogAnswer> m_files;
    std::unique_ptr<report::ScopedPreviewInterface> m_preview;
};

}  // namespace invoicetest
