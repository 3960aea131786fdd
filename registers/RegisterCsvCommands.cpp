/*
 * Wires the CSV export and import of a customer or product register into a window's menu bar.
 * Export hands the shared CSV export command a writer that calls exchange::exportRegister on the
 * session. Import asks for a file and runs the import dialog modally with the system list
 * separator.
 */
#include "registers/RegisterCsvCommands.h"

#include "core/SystemFormats.h"
#include "platform/Commands.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Progress.h"
#include "registers/CsvImport.h"
#include "widgets/CsvExportCommand.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

void exportRegisterCsv(QWidget* window, data::Session& session, exchange::Register which)
{
    const QString name = exchange::registerTable(which);
    // The suggested file name is the register's table name plus ".csv".
    widgets::exportCsv(window, name.toLower(), name + QStringLiteral(".csv"), 0,
                       [&](const QString& path, QChar separator, QString* error, const exchange::ProgressStep& step) {
                           return exchange::exportRegister(session, which, path, separator, error, step);
                       });
}

void importRegisterCsv(QWidget* window, data::Session& session, exchange::Register which,
                       const std::function<void()>& afterImport)
{
    const QString name = exchange::registerTable(which);
    const std::optional<QString> path =
        platform::askOpenFileName(window, QStringLiteral("Import %1 from CSV").arg(name.toLower()), QDir::homePath(),
                                  QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    // An empty result means the user cancelled the file dialog, so nothing is imported.
    if (!path)
        return;
    TfmCsvImport dialog(window, session, which, *path, core::listSeparator());
    platform::execModal(dialog);
    // The callback runs only when at least one row was imported and a callback was given.
    if (dialog.imported() > 0 && afterImport)
        afterImport();
}

void addRegisterCsvMenu(QMenuBar* menu, QAction* before, QWidget* window, data::Session& session,
                        exchange::Register which, std::function<void()> afterImport)
{
    // The menu bar is the parent and owns the new menu.
    auto* csv = new QMenu(QStringLiteral("CSV"), menu);
    menu->insertMenu(before, csv);
    csv->setObjectName(QStringLiteral("mnCsv"));
    QAction* exportItem = csv->addAction(QStringLiteral("Export to CSV…"));
    exportItem->setObjectName(QStringLiteral("mnCsvExport"));
    QAction* importItem = csv->addAction(QStringLiteral("Import from CSV…"));
    importItem->setObjectName(QStringLiteral("mnCsvImport"));
    // The lambdas hold the session by reference, so the session must outlive these actions;
    // afterImport is copied into the import lambda.
    platform::connectCommand(exportItem, &QAction::triggered, window,
                             [window, &session, which] { exportRegisterCsv(window, session, which); });
    platform::connectCommand(importItem, &QAction::triggered, window, [window, &session, which, afterImport] {
        importRegisterCsv(window, session, which, afterImport);
    });
}
