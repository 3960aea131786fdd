/*
 * Exports invoices and payments to CSV by running SQL over IHead and IRow through data::Query.
 * Each export opens a CsvFileWriter, opens its query, writes the query's field names as the
 * header, writes the rows and commits. An EngineError becomes the error text, and every return
 * before commit() leaves the target file as it was.
 */
#include "exchange/InvoiceCsv.h"

#include "data/EngineError.h"
#include "data/Query.h"
#include "data/Session.h"

namespace exchange {

namespace {

// Names with blanks are quoted as SQL identifiers; the header comes from the query's field names,
// so these lists set the file's columns and order.
const QString HeadColumns =
    QStringLiteral("h.ID, h.Document, h.\"Invoice no\", h.\"Invoice date\", h.Due, h.\"Customer no\", h.Customer, "
                   "h.\"Your reference\", h.\"Our reference\", h.Currency, h.Total");
const QString RowColumns = QStringLiteral("r.Item, r.Code, r.Description, r.Qty, r.Unit, r.Price, r.Discount, r.Sum");

// The heads with their rows (a head without rows once, its row columns empty).
QString invoicesWithRows(const QString& condition, const QString& order)
{
    // The LEFT JOIN keeps a head with no IRow row, once, with null row columns that formatValue
    // writes as empty fields.
    return QStringLiteral("SELECT %1, %2 FROM IHead h LEFT JOIN IRow r ON r.ID = h.ID WHERE %3 ORDER BY %4")
        .arg(HeadColumns, RowColumns, condition, order);
}

// " AND <field> BETWEEN :From AND :To" for a period, nothing without one.
QString periodCondition(const QString& field, const std::optional<Period>& period)
{
    // For example, field Paid with a period gives " AND Paid BETWEEN :From AND :To"; the leading
    // AND needs a condition before it.
    return period ? QStringLiteral(" AND %1 BETWEEN :From AND :To").arg(field) : QString();
}

void bindPeriod(data::Query& query, const std::optional<Period>& period)
{
    // Parameters are bound only with a period, the one case where periodCondition put them in the
    // SQL.
    if (period) {
        query.setParam(QStringLiteral("From"), data::Value(period->from));
        query.setParam(QStringLiteral("To"), data::Value(period->to));
    }
}

}  // namespace

bool exportInvoices(data::Session& session, const QList<qint64>& ids, const QString& path, QChar separator,
                    QString* error, const ProgressStep& progress)
{
    CsvFileWriter file(path, separator);
    if (!file.open(error))
        return false;
    try {
        // The rows of each invoice in the order they were added, as it prints them.
        data::Query invoice(session);
        invoice.setSql(invoicesWithRows(QStringLiteral("h.ID = :ID"), QStringLiteral("r.rowid")));
        bool header = true;
        qint64 done = 0;
        for (const qint64 id : ids) {
            invoice.setParam(QStringLiteral("ID"), data::Value(id));
            invoice.open();
            // The header is taken from the first opened invoice, since the names come from an open
            // query.
            if (header) {
                file.write(fieldNames(invoice));
                header = false;
            }
            // A local count and no progress here, because this function's progress counts
            // invoices, not records.
            qint64 rows = 0;
            if (!file.writeRows(invoice, rows, {}, error))
                return false;
            if (progress && !progress(++done)) {
                if (error)
                    *error = exportCancelled();
                return false;
            }
        }
        // With an empty ID list the query is opened once with a null ID; h.ID = NULL matches no
        // row in SQL, so only the header is written.
        if (header) {  // no invoice chosen: the header alone
            invoice.setParam(QStringLiteral("ID"), data::Value());
            invoice.open();
            file.write(fieldNames(invoice));
        }
    } catch (const data::EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return file.commit(error);
}

bool exportInvoicesOfPeriod(data::Session& session, const std::optional<Period>& period, const QString& path,
                            QChar separator, QString* error, const ProgressStep& progress)
{
    CsvFileWriter file(path, separator);
    if (!file.open(error))
        return false;
    try {
        data::Query invoices(session);
        // The always-true 1 = 1 gives the optional period condition an expression to follow with
        // AND; h.ID and r.rowid order invoices of one date and their rows.
        invoices.setSql(
            invoicesWithRows(QStringLiteral("1 = 1") + periodCondition(QStringLiteral("h.\"Invoice date\""), period),
                             QStringLiteral("h.\"Invoice date\", h.ID, r.rowid")));
        bindPeriod(invoices, period);
        invoices.setStreamed(true);
        invoices.open();
        file.write(fieldNames(invoices));
        qint64 done = 0;
        if (!file.writeRows(invoices, done, progress, error))
            return false;
    } catch (const data::EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return file.commit(error);
}

bool exportPayments(data::Session& session, const std::optional<Period>& period, const QString& path, QChar separator,
                    QString* error, const ProgressStep& progress)
{
    CsvFileWriter file(path, separator);
    if (!file.open(error))
        return false;
    try {
        data::Query payments(session);
        // Paid IS NOT NULL keeps only invoices with a payment date; invoice number and ID order
        // payments of one day.
        payments.setSql(QStringLiteral("SELECT \"Invoice no\", Document, \"Invoice date\", Due, \"Customer no\", "
                                       "Customer, Currency, Total, Paid, Rest, Delay FROM IHead "
                                       "WHERE Paid IS NOT NULL%1 ORDER BY Paid, \"Invoice no\", ID")
                            .arg(periodCondition(QStringLiteral("Paid"), period)));
        bindPeriod(payments, period);
        payments.setStreamed(true);
        payments.open();
        file.write(fieldNames(payments));
        qint64 done = 0;
        if (!file.writeRows(payments, done, progress, error))
            return false;
    } catch (const data::EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return file.commit(error);
}

}  // namespace exchange
