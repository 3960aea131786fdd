/*
 * Triggers the start window's commands for payments, reminders and expected payments and checks
 * each opens its window, by recording every modal dialog's object name and title and closing it.
 * The expected-payments window is activated inside the handler so its sum, the one printed
 * invoice's 500, can be read. A local guard moves back to the saved current folder and unregisters
 * the preview interface the start window installed, when the test ends.
 */
#include "ReceivablesFixture.h"

#include "app/Start.h"
#include "receivables/Expected.h"

#include <QAction>
#include <QDir>
#include <QLabel>

using namespace receivablestest;

namespace {

using MenuCommandsTest = ReceivablesTest;

TEST_F(MenuCommandsTest, TheInvoicingMenuOpensPaymentsRemindersAndExpectedPayments)
{
    addHeads({{.number = QStringLiteral("1"), .total = m("500")}});
    struct CurrentFolder {
        QString saved = QDir::currentPath();
        ~CurrentFolder()
        {
            QDir::setCurrent(saved);
            report::registerPreviewInterface(nullptr);  // the start installs the program's own preview
        }
    } restore;
    QDir::setCurrent(folder.path());  // the program works in its current folder
    {
        TfmStart start;
        QStringList shown;
        QString expected;
        // Each dialog is closed and answered Rejected; only the expected-payments window is
        // activated first so it counts its sum.
        platform::ScopedModalHandler driver([&](QDialog& dialog) {
            shown << dialog.objectName() + QLatin1Char(' ') + dialog.windowTitle();
            if (auto* e = dynamic_cast<TfmExpected*>(&dialog)) {
                e->FormActivate();
                expected = e->lbSumma2->text();
            }
            dialog.close();
            return int(QDialog::Rejected);
        });
        for (QAction* command : {start.mnPayments, start.mnReminders, start.Expected}) {
            ASSERT_TRUE(command->isEnabled()) << command->objectName().toStdString();
            command->trigger();
        }
        EXPECT_EQ(
            shown,
            (QStringList{"fmRegpayments Register payments", "fmReminders Reminders", "fmExpected Expected payments"}));
        EXPECT_EQ(expected, QStringLiteral("500.00"));
    }
    // Checked after the start window's scope ends, so messages shown while it closes count too.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(QLatin1Char('|')).toStdString();
}

}  // namespace
