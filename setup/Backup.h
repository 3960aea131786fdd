#pragma once

// The backup window (TfmBackup, "Backup - Restore"): backs the data folder up and restores it.

#include "widgets/Form.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Backup - Restore": backs the data folder up into a new dated folder inside the chosen
// backup folder, or restores a backup into the data folder, all or nothing (the work itself
// is setup/BackupJob). The backup folder stands in for the diskette: a folder, usually on
// removable media, kept in the invoice settings.
class TfmBackup : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmBackup(QWidget* parent = nullptr);

    QPushButton* btnBackup;
    QPushButton* btnRestore;
    QPushButton* btnStartBackup;
    QPushButton* btnStartRestore;
    QLabel* lbBackupLead;
    QLabel* lbSize;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QLabel* lbBackupProgress;
    QLabel* lbRestoreProgress;
    QLabel* lbFolder;
    QLineEdit* edFolder;
    QPushButton* btnFolder;

    void btnBackupClick();
    void btnRestoreClick();
    void btnStartBackupClick();
    void btnStartRestoreClick();
    void btnFolderClick();

    qint64 totalSize() const { return m_totalSize; }
    // The free room of the backup folder's disk when the data was measured; -1 when unknown.
    qint64 room() const { return m_room; }

private:
    void FormCreate();
    QString backupFolder() const;
    void rememberFolder();
    void showRoom();

    qint64 m_totalSize = 0;
    qint64 m_room = -1;
};
