#pragma once

#include "exchange/CsvFile.h"
#include "exchange/Period.h"

#include <QList>
#include <QString>

#include <optional>

namespace data {
class Session;
}

namespace exchange {

// Saved invoices in CSV files. One file holds the invoices with their rows: a record per
// invoice row, each carrying its invoice's head columns (ID, Document, Invoice no, Invoice
// date, Due, Customer no, Customer, Your reference, Our reference, Currency, Total) before the
// row's own (Item, Code, Description, Qty, Unit, Price, Discount, Sum), so a spreadsheet can
// filter and sum it as one table. An invoice without rows has one record with empty row
// columns. Values are in the forms of formatValue. The session needs the passwords of IHead
// and IRow.

// Writes the invoices of those IDs, in that order. `progress` counts invoices.
bool exportInvoices(data::Session& session, const QList<qint64>& ids, const QString& path, QChar separator,
                    QString* error, const ProgressStep& progress = {});

// Writes the invoices dated in the period (every invoice without one) in date order, in one
// pass over the tables. `progress` counts lines.
bool exportInvoicesOfPeriod(data::Session& session, const std::optional<Period>& period, const QString& path,
                            QChar separator, QString* error, const ProgressStep& progress = {});

// The registered payments: a record per invoice with a payment date (in the period, when one
// is given), in payment date order, with what the payment left (Paid, Rest, Delay) beside the
// invoice's number, customer, total and due date. The session needs IHead's password.
bool exportPayments(data::Session& session, const std::optional<Period>& period, const QString& path, QChar separator,
                    QString* error, const ProgressStep& progress = {});

}  // namespace exchange
