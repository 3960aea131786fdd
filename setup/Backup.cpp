/*
 * Runs the backup window. The constructor builds the buttons, notes and backup-folder row, lays
 * them out, and lets FormCreate hide everything but the two first buttons and the folder row.
 * Backup measures the data with setup::backupSize and shows whether it fits the folder's disk,
 * after which Start backup runs setup::makeBackup. Restore shows Start restore, which finds the
 * newest backup, asks for confirmation, unlocks its keys and runs setup::restoreBackup. The chosen
 * folder is read from, and written to, the [Backup] section of the invoice settings file.
 */
#include "setup/Backup.h"

#include "core/StartupValues.h"
#include "data/KeyFile.h"
#include "platform/Commands.h"
#include "platform/FileCopy.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"
#include "setup/BackupJob.h"

#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Section and key under which the invoice settings file keeps the backup folder; FormCreate and
// rememberFolder must use the same pair.
const QString BackupSection = QStringLiteral("Backup");
const QString FolderKey = QStringLiteral("Folder");

// A read-only, frameless note that takes no focus, so it reads like a label that wraps.
QPlainTextEdit* note(QWidget* parent, const char* name, const QString& text)
{
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    // Capped at four text lines plus 10 pixels for the frame's inner margins.
    memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 10);
    return memo;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // A focused button does not become the default button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

TfmBackup::TfmBackup(QWidget* parent) : widgets::Form(parent)
{
    // Object names are set on the form and on most widgets.
    setObjectName(QStringLiteral("fmBackup"));
    setWindowTitle(QStringLiteral("Backup - Restore"));
    setHelpTopic(QStringLiteral("IDH_Backup"));
    setHelpContext(36);
    addBackItem(QStringLiteral("Back1"));
    addHelpItem();

    btnBackup = button(panel(), "btnBackup", QStringLiteral("Backup"));
    btnRestore = button(panel(), "btnRestore", QStringLiteral("Restore"));
    btnStartBackup = button(panel(), "btnStartBackup", QStringLiteral("Start backup"));
    btnStartRestore = button(panel(), "btnStartRestore", QStringLiteral("Start restore"));
    lbBackupLead = new QLabel(QStringLiteral("Your datafiles occupies:"), panel());
    lbBackupLead->setObjectName(QStringLiteral("lbBackupLead"));
    lbSize = new QLabel(panel());
    lbSize->setObjectName(QStringLiteral("lbSize"));
    Memo1 = note(panel(), "Memo1",
                 QStringLiteral("This is too much for a diskette.\nYou have to delete invoices from \n"
                                "the archive or use another method for \nbackup."));
    Memo2 = note(panel(), "Memo2", QStringLiteral("Insert an empty, formatted diskette \nand press \"Start backup\"."));
    Memo3 = note(panel(), "Memo3", QStringLiteral("Insert the backup diskette and press \n\"Start restore\"."));
    lbBackupProgress = new QLabel(QStringLiteral("Backup in progress"), panel());
    lbBackupProgress->setObjectName(QStringLiteral("lbBackupProgress"));
    lbRestoreProgress = new QLabel(QStringLiteral("Restore in progress"), panel());
    lbRestoreProgress->setObjectName(QStringLiteral("lbRestoreProgress"));
    // Where the "diskette" is on this computer: a folder, usually on removable media.
    lbFolder = new QLabel(QStringLiteral("Backup folder:"), panel());
    edFolder = new QLineEdit(panel());
    edFolder->setObjectName(QStringLiteral("edFolder"));
    btnFolder = button(panel(), "btnFolder", QStringLiteral("Folder…"));

    // Each button's click runs its handler.
    platform::connectCommand(btnBackup, &QPushButton::clicked, this, &TfmBackup::btnBackupClick);
    platform::connectCommand(btnRestore, &QPushButton::clicked, this, &TfmBackup::btnRestoreClick);
    platform::connectCommand(btnStartBackup, &QPushButton::clicked, this, &TfmBackup::btnStartBackupClick);
    platform::connectCommand(btnStartRestore, &QPushButton::clicked, this, &TfmBackup::btnStartRestoreClick);
    platform::connectCommand(btnFolder, &QPushButton::clicked, this, &TfmBackup::btnFolderClick);
    // Typed by the user only (not while the window is destroyed, as leaving the box would be).
    platform::connectCommand(edFolder, &QLineEdit::textEdited, this, [this] {
        // Only after Backup has measured the data: until then there is no size to compare. setText
        // from FormCreate or btnFolderClick does not emit textEdited, which is why btnFolderClick
        // calls showRoom itself.
        if (lbSize->isVisible())
            showRoom();  // another disk: measured again
    });

    auto* layout = new QVBoxLayout(panel());
    auto* buttons = new QHBoxLayout;
    // Only btnBackup and btnRestore start out visible; each start button appears in place of its
    // pair.
    for (QPushButton* b : {btnBackup, btnStartBackup, btnRestore, btnStartRestore})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    auto* folder = new QHBoxLayout;
    folder->addWidget(lbFolder);
    folder->addWidget(edFolder, 1);
    folder->addWidget(btnFolder);
    layout->addLayout(folder);
    auto* size = new QHBoxLayout;
    size->addWidget(lbBackupLead);
    size->addWidget(lbSize);
    size->addStretch();
    layout->addLayout(size);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Memo2, Memo3, lbBackupProgress, lbRestoreProgress})
        layout->addWidget(w);
    layout->addStretch();
    // Initial size in pixels; the layout grows the window from there.
    resize(499, 204);
    // Called last, since it hides widgets and fills edFolder, and both must exist first.
    FormCreate();
}

void TfmBackup::FormCreate()
{
    // Leaves only Backup, Restore and the folder row showing.
    for (QWidget* w : std::initializer_list<QWidget*>{btnStartBackup, btnStartRestore, lbBackupLead, lbSize, Memo1,
                                                      Memo2, Memo3, lbBackupProgress, lbRestoreProgress})
        w->hide();
    const settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    // With no stored folder, a backup folder in the home directory is proposed.
    edFolder->setText(file.readString(BackupSection, FolderKey, QDir::homePath() + QStringLiteral("/Zovidu backup")));
}

// Trimmed and cleaned: " /media/usb/ " becomes "/media/usb", so stored and compared paths match.
QString TfmBackup::backupFolder() const { return QDir::cleanPath(edFolder->text().trimmed()); }

void TfmBackup::rememberFolder()
{
    // Not const: this one is written and then flushed to disk.
    settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    file.writeString(BackupSection, FolderKey, backupFolder());
    file.updateFile();  // a folder not remembered is asked for again next time
}

void TfmBackup::btnFolderClick()
{
    // Returns nothing when the dialog is cancelled, which leaves the box as it was.
    if (const auto folder = platform::askExistingFolder(this, QStringLiteral("Backup folder"), backupFolder())) {
        edFolder->setText(*folder);
        if (lbSize->isVisible())
            showRoom();  // another disk: measured again
    }
}

void TfmBackup::btnBackupClick()
{
    QString error;
    // A negative total means a file could not be opened; error then holds the reason.
    const qint64 total = setup::backupSize(core::startupValues().dataFolder, &error);
    if (total < 0) {
        platform::messages().error(error);
        return;
    }
    m_totalSize = total;
    // Restore is hidden too, so only one of the two ways can be followed.
    btnBackup->hide();
    btnRestore->hide();
    lbBackupLead->show();
    // Integer division by 1000: 1999 bytes shows as "1 kB", and anything under 1000 as "0 kB".
    lbSize->setText(QString::number(m_totalSize / 1000) + QStringLiteral(" kB"));
    lbSize->show();
    showRoom();
}

// The data must fit on the backup folder's disk; a folder not there yet is checked when the
// backup starts.
void TfmBackup::showRoom()
{
    // Uses the folder as it is typed, so changing the folder changes the answer.
    m_room = platform::freeSpace(backupFolder());
    // An unknown room (-1) counts as fitting. Example: 5 MB of data and 3 MB free shows Memo1 and
    // hides Start backup.
    const bool fits = m_room < 0 || m_totalSize <= m_room;
    Memo2->setVisible(fits);
    btnStartBackup->setVisible(fits);
    Memo1->setVisible(!fits);
}

void TfmBackup::btnRestoreClick()
{
    btnRestore->hide();
    btnBackup->hide();
    Memo3->show();
    btnStartRestore->show();
}

void TfmBackup::btnStartBackupClick()
{
    // The folder is stored before the work begins, so it is kept even when the backup fails.
    rememberFolder();
    lbBackupProgress->show();
    const setup::Outcome outcome =
        setup::makeBackup(core::startupValues().dataFolder, backupFolder(), QDateTime::currentDateTime());
    lbBackupProgress->hide();
    // Every result other than Done shows its message and leaves the window open for another try.
    switch (outcome.result) {
    case setup::Outcome::Result::NoRoom:
        platform::messages().information(
            QStringLiteral("Too little room on the diskette! Change to an empty diskette."));
        return;
    case setup::Outcome::Result::Cancelled:
        platform::messages().information(QStringLiteral("The backup was cancelled. Nothing was kept of it."));
        return;
    case setup::Outcome::Result::Failed:
        platform::messages().error(QStringLiteral("The backup was not made. Nothing was kept of it.\n\n")
                                   + outcome.error);
        return;
    case setup::Outcome::Result::Done:
        break;
    }
    // outcome.folder is the new dated folder inside the chosen one.
    platform::messages().information(QStringLiteral("Backup finished.\n\rRemove the diskette.\n\nThe backup is in %1")
                                         .arg(QDir::toNativeSeparators(outcome.folder)));
    close();
}

void TfmBackup::btnStartRestoreClick()
{
    const QString folder = backupFolder();
    // Either the chosen folder itself when it holds tables, or its newest finished dated backup;
    // empty when neither exists.
    const QString backup = setup::findBackup(folder);
    if (backup.isEmpty()) {
        platform::messages().error(
            QStringLiteral("No backup was found in the folder %1.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    if (!platform::messages().confirm(QStringLiteral("Restore the backup in %1?\n\nThe data you have now is kept "
                                                     "in a safety copy beside the data folder.")
                                          .arg(QDir::toNativeSeparators(backup))))
        return;
    // openBackupKeys reports its own errors and cancellation, so nothing more is shown here.
    if (!setup::openBackupKeys(backup))
        return;
    // Stored only once a backup has been found, confirmed and unlocked.
    rememberFolder();
    lbRestoreProgress->show();
    const setup::Outcome outcome =
        setup::restoreBackup(backup, core::startupValues().dataFolder, QDateTime::currentDateTime());
    lbRestoreProgress->hide();
    if (!outcome.done()) {
        platform::messages().error(QStringLiteral("The restore was not made. Your data is as it was.\n\n")
                                   + outcome.error);
        return;
    }
    QString finished = QStringLiteral("Restore finished.\n\rRemove the diskette.");
    // The folder is empty when there was no data folder before, so there is no old data to point
    // to.
    if (!outcome.folder.isEmpty())
        finished +=
            QStringLiteral("\n\nThe data you had before is kept in %1").arg(QDir::toNativeSeparators(outcome.folder));
    // Checks the key file now installed in the data folder, since a sealed file asks for its
    // passphrase at the next start.
    if (data::keyFileKind(data::KeyFile::pathForDataFolder(core::startupValues().dataFolder))
        == data::KeyFileKind::Sealed)
        finished += QStringLiteral("\n\nThe key file is sealed with a passphrase: the program asks for it at the next "
                                   "start.");
    platform::messages().information(finished);
    // The user is told to restart after the restore.
    platform::messages().plain(QStringLiteral("Please close and restart the program!"));
    close();
}
