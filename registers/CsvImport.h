#pragma once

// The CSV import window of the customer and product registers: the first lines of the file in
// columns, a field chosen for each column (matched by name to begin with), the lines that
// cannot be taken with their reasons, and Import, which asks before anything is written.

#include "exchange/RegisterCsv.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace data {
class Session;
}

class TfmCsvImport : public QDialog {
    Q_OBJECT
public:
    TfmCsvImport(QWidget* parent, data::Session& session, exchange::Register which, const QString& path,
                 QChar listSeparator);

    // The field of each column as chosen (-1: left out), and the rows the last import added.
    QList<int> fieldOfColumn() const;
    int imported() const { return m_imported; }

    QComboBox* cbSeparator = nullptr;
    QTableWidget* gdPreview = nullptr;
    QListWidget* lbRejected = nullptr;
    QLabel* lbSummary = nullptr;
    QPushButton* btnCheck = nullptr;
    QPushButton* btnImport = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnCheckClick();
    void btnImportClick();

private:
    void loadPreview(QChar separator);
    QChar separator() const;
    exchange::ImportCheck check();

    data::Session& m_session;
    exchange::Register m_which;
    QString m_path;
    QList<QComboBox*> m_columnFields;
    int m_imported = 0;
};
