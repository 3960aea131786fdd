#pragma once

#include "widgets/Form.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Backup - Restore": copies the data folder's files (tables and settings files, not the
// logotype and not names beginning with ".") to a backup folder, or copies a backup
// folder's files back into the data folder. The backup folder stands in for the diskette:
// a folder on removable media, kept in the invoice settings.
class TfmBackup : public widgets::Form {
    Q_OBJECT
public:
    static constexpr qint64 MaximumSize = 1'400'000;  // what one backup medium is meant to hold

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
    // The data folder's files a backup copies.
    static QStringList backupFiles(const QString& dataFolder);

private:
    void FormCreate();
    QString backupFolder() const;
    void rememberFolder();
    // Copies files between folders, replacing; returns the names that could not be copied.
    static QStringList copyFiles(const QStringList& names, const QString& from, const QString& to);

    qint64 m_totalSize = 0;
    QStringList m_files;
};
