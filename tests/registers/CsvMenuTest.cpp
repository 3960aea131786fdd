/*
 * Exercises the CSV menu of the registers as a user does. It exports the products register to a
 * file chosen through a scripted file-dialog answer and checks the header and the quoting. It then
 * imports a customer file through the import window twice: the answer no stores nothing, the
 * answer yes stores the one good line. In both runs the line without a customer number is
 * rejected.
 */
#include "RegistersFixture.h"

#include "platform/FileDialogs.h"
#include "registers/Artreg.h"
#include "registers/CsvImport.h"
#include "registers/CustReg.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using registerstest::RegistersTest;

// Looks up a menu action by its object name; findChild gives null when there is none.
QAction* menuItem(QWidget& window, const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }

// The register's CSV menu as a user uses it: export to a file, import a file into a register
// through the import window, answering its question.
TEST_F(RegistersTest, CsvMenuExportsTheRegisterAndImportsAfterTheUserSaysYes)
{
    // The description holds a semicolon and double quotes, to exercise quoting in the exported
    // file.
    addRows("Products",
            {{{"Code", "P1"}, {"Description", "Hammer; \"big\""}, {"Price", "12.5"}},
             {{"Code", "P2"}, {"Description", "Nails"}}});
    QTemporaryDir dir;
    const QString file = dir.filePath("products.csv");
    {
        TfmArtReg reg;
        platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(file); });
        ASSERT_TRUE(menuItem(reg, "mnCsvExport"));
        menuItem(reg, "mnCsvExport")->trigger();
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray csv = written.readAll();
    EXPECT_TRUE(csv.startsWith("Code,Description,Unit,Price,")) << csv.constData();
    // The quotes inside the field are doubled and the whole field is quoted. The empty Unit gives
    // an empty field, and the price 12.5 is written as 12.50.
    EXPECT_NE(csv.indexOf("P1,\"Hammer; \"\"big\"\"\",,12.50,"), -1) << csv.constData();

    // Into the customer register: a file with one good line and one without a number.
    const QString customers = dir.filePath("customers.csv");
    QFile in(customers);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("Cust. no,Company,Phone\r\nK1,Östberg Bygg,+46 8 123\r\n,Nobody,\r\n");
    in.close();

    // The same file is imported twice. The rejected line and the question are the same each time;
    // only the yes answer stores "Östberg Bygg".
    for (const bool yes : {false, true}) {
        messages.clear();
        messages.answers = {yes};
        TfmCustreg reg;
        platform::ScopedFileDialogAnswer answer([&](const QString&) { return std::optional<QString>(customers); });
        QStringList rejected;
        onModal = [&](QDialog& dialog) {
            auto* import = qobject_cast<TfmCsvImport*>(&dialog);
            if (!import) {
                ADD_FAILURE() << "an unexpected window " << dialog.objectName().toStdString();
                return int(QDialog::Rejected);
            }
            import->btnImport->click();
            for (int i = 0; i < import->lbRejected->count(); ++i)
                rejected << import->lbRejected->item(i)->text();
            return dialog.result();
        };
        menuItem(reg, "mnCsvImport")->trigger();
        EXPECT_EQ(rejected, QStringList{"Line 3: Cust. no is empty"});
        ASSERT_FALSE(messages.shown.isEmpty());
        EXPECT_TRUE(messages.shown.first().text.startsWith("Add 1 row to the register?\n1 line is left out"));
        EXPECT_EQ(column("Customers", "Company"), yes ? QStringList{"Östberg Bygg"} : QStringList{})
            << "answered " << yes;
    }
}

}  // namespace
