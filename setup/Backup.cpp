#include "setup/Backup.h"

#include "core/StartupValues.h"
#include "data/KeyFile.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QVBoxLayout>

namespace {

const QString BackupSection = QStringLiteral("Backup");
const QString FolderKey = QStringLiteral("Folder");

QPlainTextEdit* note(QWidget* parent, const char* name, const QString& text)
{
    auto* memo = new QPlainTextEdit(text, parent);
    memo->setObjectName(QLatin1String(name));
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 10);
    return memo;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfmBackup::TfmBackup(QWidget* parent) : widgets::Form(parent)
{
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

    connect(btnBackup, &QPushButton::clicked, this, &TfmBackup::btnBackupClick);
    connect(btnRestore, &QPushButton::clicked, this, &TfmBackup::btnRestoreClick);
    connect(btnStartBackup, &QPushButton::clicked, this, &TfmBackup::btnStartBackupClick);
    connect(btnStartRestore, &QPushButton::clicked, this, &TfmBackup::btnStartRestoreClick);
    connect(btnFolder, &QPushButton::clicked, this, &TfmBackup::btnFolderClick);

    auto* layout = new QVBoxLayout(panel());
    auto* buttons = new QHBoxLayout;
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
    resize(499, 204);
    FormCreate();
}

void TfmBackup::FormCreate()
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnStartBackup, btnStartRestore, lbBackupLead, lbSize, Memo1,
                                                      Memo2, Memo3, lbBackupProgress, lbRestoreProgress})
        w->hide();
    const settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    edFolder->setText(file.readString(BackupSection, FolderKey, QDir::homePath() + QStringLiteral("/Zovidu backup")));
}

QString TfmBackup::backupFolder() const { return QDir::cleanPath(edFolder->text().trimmed()); }

void TfmBackup::rememberFolder()
{
    settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    file.writeString(BackupSection, FolderKey, backupFolder());
    file.updateFile();  // a folder not remembered is asked for again next time
}

void TfmBackup::btnFolderClick()
{
    if (const auto folder = platform::askExistingFolder(this, QStringLiteral("Backup folder"), backupFolder()))
        edFolder->setText(*folder);
}

QStringList TfmBackup::backupFiles(const QString& dataFolder)
{
    QStringList files;
    const QFileInfoList entries =
        QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        // The logotype belongs to this computer, and names with a leading "." are the
        // program's own work files.
        if (name.startsWith(QLatin1Char('.')) || name.compare(QLatin1String("LOGO.BMP"), Qt::CaseInsensitive) == 0)
            continue;
        files << name;
    }
    return files;
}

void TfmBackup::btnBackupClick()
{
    const QString dataFolder = core::startupValues().dataFolder;
    m_files = backupFiles(dataFolder);
    m_totalSize = 0;
    for (const QString& name : m_files) {
        QFile file(dataFolder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            platform::messages().error(file.errorString());
            return;
        }
        m_totalSize += file.size();
        QApplication::processEvents();
    }
    btnBackup->hide();
    btnRestore->hide();
    lbBackupLead->show();
    lbSize->setText(QString::number(m_totalSize / 1000) + QStringLiteral(" kB"));
    lbSize->show();
    if (m_totalSize <= MaximumSize) {
        Memo2->show();
        btnStartBackup->show();
    } else {
        Memo1->show();
    }
}

void TfmBackup::btnRestoreClick()
{
    btnRestore->hide();
    btnBackup->hide();
    Memo3->show();
    btnStartRestore->show();
}

QStringList TfmBackup::copyFiles(const QStringList& names, const QString& from, const QString& to)
{
    QStringList failed;
    for (const QString& name : names) {
        const QString target = to + QLatin1Char('/') + name;
        const QString temporary = target + QStringLiteral(".part");
        QFile::remove(temporary);
        // Copy beside the old file first, so a failed copy never leaves half a file behind.
        if (!QFile::copy(from + QLatin1Char('/') + name, temporary)
            || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(temporary, target)) {
            QFile::remove(temporary);
            failed << name;
        }
        QApplication::processEvents();
    }
    return failed;
}

void TfmBackup::btnStartBackupClick()
{
    const QString folder = backupFolder();
    const QStorageInfo storage(folder);
    if (!QFileInfo(folder).isDir() || !storage.isValid() || !storage.isReady()
        || storage.bytesAvailable() < m_totalSize) {
        platform::messages().information(QStringLiteral("Too little room on the diskette! Change to an empty diskette."));
        return;
    }
    rememberFolder();
    lbBackupProgress->show();
    const QString dataFolder = core::startupValues().dataFolder;
    QStringList failed = copyFiles(m_files, dataFolder, folder);
    // The tables' key file goes with them, or the encrypted tables could not be read back
    // on another computer.
    const QFileInfo keys(data::KeyFile::pathForDataFolder(dataFolder));
    if (keys.exists()) {
        failed << copyFiles({keys.fileName()}, keys.absolutePath(), folder);
        QFile::setPermissions(folder + QLatin1Char('/') + keys.fileName(), QFile::ReadOwner | QFile::WriteOwner);
    }
    lbBackupProgress->hide();
    if (!failed.isEmpty()) {
        platform::messages().error(QStringLiteral("These files could not be copied:\n") + failed.join(QLatin1Char('\n')));
        return;
    }
    platform::messages().information(QStringLiteral("Backup finished.\n\rRemove the diskette."));
    close();
}

void TfmBackup::btnStartRestoreClick()
{
    const QString folder = backupFolder();
    if (!QFileInfo(folder).isDir()) {
        platform::messages().error(QStringLiteral("The backup folder %1 was not found.").arg(QDir::toNativeSeparators(folder)));
        return;
    }
    rememberFolder();
    lbRestoreProgress->show();
    const QString dataFolder = core::startupValues().dataFolder;
    const QFileInfo keys(data::KeyFile::pathForDataFolder(dataFolder));
    QStringList names;
    bool withKeys = false;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.fileName() == keys.fileName())
            withKeys = true;  // the key file goes back beside the data folder
        else
            names << entry.fileName();
    }
    QStringList failed = copyFiles(names, folder, dataFolder);
    if (withKeys) {
        failed << copyFiles({keys.fileName()}, folder, keys.absolutePath());
        QFile::setPermissions(keys.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    }
    lbRestoreProgress->hide();
    if (!failed.isEmpty())
        platform::messages().error(QStringLiteral("These files could not be copied:\n") + failed.join(QLatin1Char('\n')));
    platform::messages().information(QStringLiteral("Restore finished.\n\rRemove the diskette."));
    platform::messages().plain(QStringLiteral("Please close and restart the program!"));
    close();
}
