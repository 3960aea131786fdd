/*
 * Drives the start window's Groups and transaction-entry menu commands, and the fixture's onModal
 * handler answers each modal window by rejecting it. While the entry window is open, the handler
 * checks that the globals fmAccounting and fmGetGroup point at that window and at a picker
 * parented to it. After both commands return, those globals must be null again, no such window may
 * remain a child of the start window, and no message may have been shown.
 */
#include "AccountingFixture.h"

#include "accounting/Accounting.h"
#include "accounting/GetGroup.h"
#include "accounting/Groups.h"
#include "app/Start.h"
#include "contracts/Windows.h"
#include "report/PreviewInterface.h"

#include <QAction>
#include <QDir>

using namespace accountingtest;

namespace {

using MenuCommandsTest = AccountingTest;

TEST_F(MenuCommandsTest, GroupsAndEnterTransactionsOpenTheirWindowsAndReleaseThem)
{
    // The destructor runs at scope end, even when an ASSERT returns early, so later tests get back
    // the original working folder and no leftover preview.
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
    bool referencesSet = false;
    bool pickerBelongsToEntry = false;
    onModal = [&](QDialog& dialog) {
        if (dynamic_cast<TfmAccounting*>(&dialog)) {
            // Checked inside the handler because, by the time trigger() returns, the window is
            // closed and both globals are expected to be null.
            referencesSet = fmAccounting == dynamic_cast<TfmAccounting*>(&dialog) && fmGetGroup != nullptr;
            pickerBelongsToEntry = fmGetGroup && fmGetGroup->pickerWindow().parent() == &dialog;
        }
        dialog.close();
        return int(QDialog::Rejected);
    };
    for (QAction* command : {start.mnGroups, start.mnRegister}) {
        ASSERT_TRUE(command->isEnabled()) << command->objectName().toStdString();
        command->trigger();
    }
    EXPECT_EQ(modalsShown, (QStringList{"fmGroups", "fmAccounting"}));
    EXPECT_TRUE(referencesSet);
    EXPECT_TRUE(pickerBelongsToEntry);
    EXPECT_EQ(fmAccounting, nullptr);
    EXPECT_EQ(fmGetGroup, nullptr);
    EXPECT_TRUE(start.findChildren<TfmGetGroup*>().isEmpty());
    EXPECT_TRUE(start.findChildren<TfmAccounting*>().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

}  // namespace
