/*
 * Previews a CSV file for the customer or product register, lets the user choose the separator and
 * the target field of each column, checks the whole file and imports the rows that pass. The
 * constructor takes the separator previewImport reports for the given list separator; choosing
 * another one reloads the preview. Check and Import both run checkImport over the whole file with
 * a progress window, listing rejected lines with their reasons. Import then asks for confirmation,
 * writes through importRows, records the number added and accepts the dialog.
 */
#include "registers/CsvImport.h"

#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Progress.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The first choice in each column's field box; its data is -1, meaning the column is not imported.
const QString LeaveOut = QStringLiteral("(leave out)");

// Example: count(1, "row", "rows") gives "1 row", while 0 and 3 take the plural, "0 rows" and "3
// rows".
QString count(qsizetype n, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

TfmCsvImport::TfmCsvImport(QWidget* parent, data::Session& session, exchange::Register which, const QString& path,
                           QChar listSeparator)
    : QDialog(parent), m_session(session), m_which(which), m_path(path)
{
    setObjectName(QStringLiteral("fmCsvImport"));
    setWindowTitle(QStringLiteral("Import %1 from %2")
                       .arg(exchange::registerTable(which).toLower(), QDir::toNativeSeparators(path)));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Separator:"), this));
    cbSeparator = new QComboBox(this);
    cbSeparator->setObjectName(QStringLiteral("cbSeparator"));
    // Each item carries its separator character as data, which separator() reads back.
    cbSeparator->addItem(QStringLiteral("Comma ,"), QChar(QLatin1Char(',')));
    cbSeparator->addItem(QStringLiteral("Semicolon ;"), QChar(QLatin1Char(';')));
    cbSeparator->addItem(QStringLiteral("Tab"), QChar(QLatin1Char('\t')));
    top->addWidget(cbSeparator);
    top->addStretch();
    layout->addLayout(top);
    layout->addWidget(
        new QLabel(QStringLiteral("The first lines of the file, and the field each column goes into:"), this));
    gdPreview = new QTableWidget(this);
    gdPreview->setObjectName(QStringLiteral("gdPreview"));
    gdPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(gdPreview, 3);
    lbSummary = new QLabel(this);
    lbSummary->setObjectName(QStringLiteral("lbSummary"));
    layout->addWidget(lbSummary);
    lbRejected = new QListWidget(this);
    lbRejected->setObjectName(QStringLiteral("lbRejected"));
    layout->addWidget(lbRejected, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCheck = new QPushButton(QStringLiteral("&Check"), this);
    btnImport = new QPushButton(QStringLiteral("&Import"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnImport->setDefault(true);
    for (QPushButton* b : {btnCheck, btnImport, btnCancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    platform::connectCommand(btnCheck, &QPushButton::clicked, this, &TfmCsvImport::btnCheckClick);
    platform::connectCommand(btnImport, &QPushButton::clicked, this, &TfmCsvImport::btnImportClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    const exchange::ImportPreview preview = exchange::previewImport(path, listSeparator);
    // A separator that no item carries gives findData -1, and qMax turns that into the first item,
    // Comma.
    cbSeparator->setCurrentIndex(qMax(0, cbSeparator->findData(preview.separator)));
    // Connected after the index is set, so the initial choice does not load the preview a second
    // time.
    platform::connectCommand(cbSeparator, &QComboBox::currentIndexChanged, this, [this] { loadPreview(separator()); });
    loadPreview(preview.separator);
    resize(900, 560);
}

QChar TfmCsvImport::separator() const { return cbSeparator->currentData().toChar(); }

void TfmCsvImport::loadPreview(QChar separator)
{
    // The separator the user chose is kept, even where the file's first line suggests another.
    const exchange::ImportPreview shown = exchange::previewImport(m_path, separator, 10, false);
    // A local table is opened here only to read the register's structure and field names.
    m_session.addTablePassword(exchange::registerTable(m_which));
    data::Table table(m_session, exchange::registerTable(m_which));
    table.open();
    // One entry per header column, used as that column's initial field choice.
    const QList<int> matched = exchange::matchColumns(shown.header, table.structure());
    gdPreview->clear();
    gdPreview->setColumnCount(int(shown.header.size()));
    // Row 0 holds the field boxes, so 10 records need 11 rows.
    gdPreview->setRowCount(int(shown.firstRecords.size()) + 1);
    gdPreview->setHorizontalHeaderLabels(shown.header);
    gdPreview->setVerticalHeaderLabels(QStringList{QStringLiteral("Field")});
    // Rebuilt in column order on every load, as fieldOfColumn reads the boxes in that order.
    m_columnFields.clear();
    for (int column = 0; column < shown.header.size(); ++column) {
        auto* box = new QComboBox(gdPreview);
        // Any other item's data is its index in the table's field definitions.
        box->addItem(LeaveOut, -1);
        for (int f = 0; f < table.fieldDefs().size(); ++f)
            box->addItem(table.fieldDefs()[f].name, f);
        box->setCurrentIndex(box->findData(matched[column]));
        gdPreview->setCellWidget(0, column, box);
        m_columnFields << box;
    }
    for (int row = 0; row < shown.firstRecords.size(); ++row) {
        const exchange::CsvRecord& r = shown.firstRecords[row];
        gdPreview->setVerticalHeaderItem(row + 1, new QTableWidgetItem(QString::number(r.line)));
        // Fields beyond the header's count are not shown; a short record leaves its remaining
        // cells empty.
        for (int column = 0; column < r.fields.size() && column < shown.header.size(); ++column)
            gdPreview->setItem(row + 1, column, new QTableWidgetItem(r.fields[column]));
    }
    gdPreview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Earlier rejections belong to the previous separator or choices, so they are cleared.
    lbRejected->clear();
    lbSummary->setText(shown.error);
}

QList<int> TfmCsvImport::fieldOfColumn() const
{
    QList<int> fields;
    for (const QComboBox* box : m_columnFields)
        fields << box->currentData().toInt();
    return fields;
}

exchange::ImportCheck TfmCsvImport::check()
{
    // The progress runs over the file's size in bytes; checkImport reports the bytes it has read
    // through the callback.
    platform::Progress progress(QStringLiteral("Checking the file…"), QFileInfo(m_path).size());
    exchange::ImportCheck result = exchange::checkImport(m_session, m_which, m_path, separator(), fieldOfColumn(),
                                                         [&](qint64 bytes) { return progress.step(bytes); });
    lbRejected->clear();
    // After a cancel the rejected list stays empty and no counts are shown.
    if (result.cancelled) {
        lbSummary->setText(QStringLiteral("The check was cancelled."));
        return result;
    }
    for (const exchange::RejectedLine& r : result.rejected)
        lbRejected->addItem(QStringLiteral("Line %1: %2").arg(r.line).arg(r.reason));
    if (!result.error.isEmpty())
        lbSummary->setText(result.error);
    else
        lbSummary->setText(QStringLiteral("%1 can be added; %2 left out.")
                               .arg(count(qsizetype(result.rows.size()), "row", "rows"),
                                    count(result.rejected.size(), "line is", "lines are")));
    return result;
}

void TfmCsvImport::btnCheckClick() { check(); }

void TfmCsvImport::btnImportClick()
{
    // Import checks again, so the rows written follow the current separator and field choices even
    // if Check ran earlier.
    const exchange::ImportCheck result = check();
    if (result.cancelled)
        return;
    if (!result.error.isEmpty()) {
        platform::messages().error(result.error);
        return;
    }
    if (result.rows.empty()) {
        platform::messages().information(QStringLiteral("No line of the file can be added."));
        return;
    }
    QString question =
        QStringLiteral("Add %1 to the register?").arg(count(qsizetype(result.rows.size()), "row", "rows"));
    if (!result.rejected.isEmpty())
        question += QStringLiteral("\n%1 left out; they are listed in the window.")
                        .arg(count(result.rejected.size(), "line is", "lines are"));
    if (!platform::messages().confirm(question))
        return;
    try {
        // Here the progress counts rows, not bytes; importRows returns no value when cancelled.
        platform::Progress progress(QStringLiteral("Importing…"), qint64(result.rows.size()));
        const std::optional<int> added =
            exchange::importRows(m_session, m_which, result, [&](qint64 rows) { return progress.step(rows); });
        if (!added) {
            platform::messages().information(QStringLiteral("The import was cancelled; nothing was added."));
            return;
        }
        // Set only after a completed import, which is what imported() reports.
        m_imported = *added;
    } catch (const data::EngineError& e) {
        platform::messages().error(QStringLiteral("Nothing was imported: %1").arg(e.message()));
        return;
    }
    platform::messages().information(QStringLiteral("%1 added.").arg(count(m_imported, "row was", "rows were")));
    // Accepting only after success lets the caller read imported() from an accepted dialog.
    accept();
}
