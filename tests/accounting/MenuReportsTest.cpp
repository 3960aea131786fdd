// The main menu opens the accounting report windows and releases them.
#include "ReportsFixture.h"

#include "accounting/Balance.h"
#include "accounting/CustomReports.h"
#include "accounting/DayLedger.h"
#include "accounting/Snapshot.h"
#include "app/Start.h"

#include <QAction>
#include <QDir>

using namespace reportstest;

namespace {

using MenuReportsTest = ReportsTest;

TEST_F(MenuReportsTest, SnapshotAccountingReportCustomReportsAndDaybookLedgerOpenTheirWindows)
{
    // The destructor runs even after a failed ASSERT returns early, so the working folder and
    // preview registration never leak into later tests.
    struct CurrentFolder {
        QString saved = QDir::currentPath();
        ~CurrentFolder()
        {
            QDir::setCurrent(saved);
            report::registerPreviewInterface(nullptr);  // the start installs the program's own preview
        }
    } restore;
    QDir::setCurrent(folder.path());  // the program works in its current folder
    TfmStart start;
    QStringList shown;
    // Each report window is recorded as "objectName:windowTitle", then closed and rejected, so
    // trigger() returns and `shown` keeps the order of the loop below.
    onWindow = [&](QDialog& dialog) {
        shown << dialog.objectName() + ":" + dialog.windowTitle();
        dialog.close();
        return int(QDialog::Rejected);
    };
    for (QAction* command : {start.mnSnapshot, start.mnbalance, start.mnCustom, start.mnLists}) {
        ASSERT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        command->trigger();
    }
    EXPECT_EQ(shown,
              (QStringList{"fmSnapshot:Snapshot", "fmBalance:Accounting report", "fmCustomReports:Custom reports",
                           "fmDayLedger:Daybook/Ledger"}));
    // After all four windows closed, none may stay a child of the start window.
    EXPECT_TRUE(start.findChildren<QDialog*>().isEmpty());
}

}  // namespace
