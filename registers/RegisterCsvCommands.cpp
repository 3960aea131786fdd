#include "registers/RegisterCsvCommands.h"

#include "core/SystemFormats.h"
#include "platform/Commands.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Progress.h"
#include "registers/CsvImport.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

QChar systemListSeparator()
{
    return core::systemFormats().decimalSeparator == QLatin1Char(',') ? QLatin1Char(';') : QLatin1Char(',');
}

void exportRegisterCsv(QWidget* window, data::Session& session, exchange::Register which)
{
    const QString name = exchange::registerTable(which);
    const std::optional<QString> path = platform::askSaveFileName(
        window, QStringLiteral("Export %1 to CSV").arg(name.toLower()),
        QDir::home().filePath(name + QStringLiteral(".csv")), QStringLiteral("CSV files (*.csv)"));
    if (!path)
        return;
    platform::Progress progress(QStringLiteral("Exporting %1…").arg(name.toLower()), 0);
    QString error;
    if (!exchange::exportRegister(session, which, *path, systemListSeparator(), &error,
                                  [&](qint64 done) { return progress.step(done); })) {
        platform::messages().error(error);
        return;
    }
    platform::messages().information(
        QStringLiteral("The %1 are in %2.").arg(name.toLower(), QDir::toNativeSeparators(*path)));
}

void importRegisterCsv(QWidget* window, data::Session& session, exchange::Register which,
                       const std::function<void()>& afterImport)
{
    const QString name = exchange::registerTable(which);
    const std::optional<QString> path =
        platform::askOpenFileName(window, QStringLiteral("Import %1 from CSV").arg(name.toLower()), QDir::homePath(),
                                  QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (!path)
        return;
    TfmCsvImport dialog(window, session, which, *path, systemListSeparator());
    platform::execModal(dialog);
    if (dialog.imported() > 0 && afterImport)
        afterImport();
}

void addRegisterCsvMenu(QMenuBar* menu, QAction* before, QWidget* window, data::Session& session,
                        exchange::Register which, std::function<void()> afterImport)
{
    auto* csv = new QMenu(QStringLiteral("CSV"), menu);
    menu->insertMenu(before, csv);
    csv->setObjectName(QStringLiteral("mnCsv"));
    QAction* exportItem = csv->addAction(QStringLiteral("Export to CSV…"));
    exportItem->setObjectName(QStringLiteral("mnCsvExport"));
    QAction* importItem = csv->addAction(QStringLiteral("Import from CSV…"));
    importItem->setObjectName(QStringLiteral("mnCsvImport"));
    platform::connectCommand(exportItem, &QAction::triggered, window,
                             [window, &session, which] { exportRegisterCsv(window, session, which); });
    platform::connectCommand(importItem, &QAction::triggered, window, [window, &session, which, afterImport] {
        importRegisterCsv(window, session, which, afterImport);
    });
}
