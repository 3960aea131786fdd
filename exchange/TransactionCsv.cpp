/*
 * Exports the cash book notes of a period to CSV: one query over Notes with each note's group
 * name, written through CsvFileWriter in the open, header, rows, commit order of the other
 * exports, with engine errors turned into the error text.
 */
#include "exchange/TransactionCsv.h"

#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"

namespace exchange {

bool exportTransactions(data::Session& session, const Period& period, const QString& path, QChar separator,
                        QString* error, const ProgressStep& progress)
{
    CsvFileWriter file(path, separator);
    if (!file.open(error))
        return false;
    try {
        data::Query transactions(session);
        // The LEFT JOIN keeps notes whose group number has no Groups row, with a null name;
        // n.rowid orders notes sharing a date and IntraDay.
        transactions.setSql(
            QStringList{QStringLiteral("SELECT n.\"Date\", n.IntraDay, n.Note, n.\"Group\", g.Name AS \"Group name\", "
                                       "n.Sum, n.Type"),
                        QStringLiteral("FROM Notes n LEFT JOIN Groups g ON g.\"No\" = n.\"Group\""),
                        QStringLiteral("WHERE n.\"Date\" BETWEEN :From AND :To"),
                        QStringLiteral("ORDER BY n.\"Date\", n.IntraDay, n.rowid")});
        transactions.setParam(QStringLiteral("From"), data::Value(period.from));
        transactions.setParam(QStringLiteral("To"), data::Value(period.to));
        transactions.setStreamed(true);
        transactions.open();
        file.write(fieldNames(transactions));
        qint64 done = 0;
        if (!file.writeRows(transactions, done, progress, error))
            return false;
    } catch (const data::EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return file.commit(error);
}

}  // namespace exchange
