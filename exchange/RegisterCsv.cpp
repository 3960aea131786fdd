/*
 * Moves the customer and product registers between their tables and CSV files. formatValue and
 * parseValue turn each field type into one fixed text and back; exportRegister writes a whole
 * table through CsvFileWriter. An import runs in order: previewImport shows separator, header and
 * first records, matchColumns maps header names to fields, checkImport parses every line into
 * complete rows or rejects it with a reason, and importRows appends the checked rows in one
 * transaction.
 */
#include "exchange/RegisterCsv.h"

#include "core/Date.h"
#include "core/Money.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QTextStream>

#include <cmath>

namespace exchange {

namespace {

// Dates are written and read only in this form, whatever the locale.
const QString IsoDate = QStringLiteral("yyyy-MM-dd");

// Folds case and drops blanks and points, so "Invoice no." and "invoiceno" compare equal.
QString comparable(const QString& name)
{
    QString s = name.toCaseFolded();
    s.remove(QLatin1Char(' '));
    s.remove(QLatin1Char('.'));
    return s;
}

// An amount with two to four decimals: the stored ten-thousandths, nothing rounded away.
QString amountText(core::Money m)
{
    QString text = m.toFixed(4);
    // Drops trailing zeros while more than two decimals remain: "12.5000" becomes "12.500", then
    // "12.50", and stops; "1.2345" is kept as it is.
    while (text.endsWith(QLatin1Char('0')) && text.indexOf(QLatin1Char('.')) < text.size() - 3)
        text.chop(1);
    return text;
}

QString decimalPoint(QString text)
{
    text = text.trimmed();
    // A comma is taken as the decimal point only when no point is present: "1,5" becomes "1.5" and
    // "1,234" becomes "1.234"; text with both is passed on unchanged.
    if (text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('.')))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

QString keyField(const data::TableDef& table) { return table.primaryIndex()->fields.first(); }

}  // namespace

QString registerTable(Register which)
{
    return which == Register::Customers ? QStringLiteral("Customers") : QStringLiteral("Products");
}

QString formatValue(const data::FieldDef& field, const data::Value& value)
{
    // A null value of any type is an empty field, which parseValue reads back as null.
    if (value.isNull())
        return QString();
    switch (field.type) {
    case data::FieldType::Currency:
        return amountText(core::Money::fromRaw(value.toInt64()));
    case data::FieldType::Date:
        return core::Date::fromDayNumber(std::int32_t(value.toInt64())).format(IsoDate);
    case data::FieldType::Boolean:
        return value.toInt64() ? QStringLiteral("1") : QStringLiteral("0");
    case data::FieldType::Float:
        // The shortest text that reads back as the same double, so a round trip keeps the value
        // exactly.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
    case data::FieldType::AutoInc:
        return QString::number(value.toInt64());
    default:
        return value.toString();
    }
}

std::optional<data::Value> parseValue(const data::FieldDef& field, const QString& text, QString* reason)
{
    auto refuse = [&](const QString& why) -> std::optional<data::Value> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // For every type but Text, blank or all-space text is null; Text keeps blanks, and only a
    // truly empty field becomes null below.
    if (field.type != data::FieldType::Text && text.trimmed().isEmpty())
        return data::Value();
    switch (field.type) {
    case data::FieldType::Text:
        if (text.contains(QChar(0)))
            return refuse(QStringLiteral("%1 holds a NUL character").arg(field.name));
        // A size of zero or less puts no limit on the length; with size 30, a 31-character text is
        // refused.
        if (field.size > 0 && text.size() > field.size)
            return refuse(QStringLiteral("%1 is longer than %2 characters").arg(field.name).arg(field.size));
        return text.isEmpty() ? data::Value() : data::Value(text);
    case data::FieldType::Currency: {
        const std::optional<core::Money> m = core::Money::parse(decimalPoint(text));
        if (!m)
            return refuse(QStringLiteral("%1 \"%2\" is not an amount").arg(field.name, text));
        return data::Value(*m);
    }
    case data::FieldType::Date: {
        const std::optional<core::Date> d = core::Date::parse(text.trimmed(), IsoDate);
        // Whatever the parser accepts, only text equal to the date formatted back passes, so each
        // date has one accepted spelling.
        if (!d || d->format(IsoDate) != text.trimmed())
            return refuse(QStringLiteral("%1 \"%2\" is not a date of the form 2026-12-31").arg(field.name, text));
        return data::Value(*d);
    }
    case data::FieldType::Boolean: {
        const QString t = text.trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("true"))
            return data::Value(true);
        if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false"))
            return data::Value(false);
        return refuse(QStringLiteral("%1 \"%2\" is not 1 or 0").arg(field.name, text));
    }
    case data::FieldType::Float: {
        bool ok = false;
        const double d = decimalPoint(text).toDouble(&ok);
        // Infinities and NaN are refused even when the text converts.
        if (!ok || !std::isfinite(d))
            return refuse(QStringLiteral("%1 \"%2\" is not a number").arg(field.name, text));
        return data::Value(d);
    }
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
    case data::FieldType::AutoInc: {
        bool ok = false;
        const qint64 n = text.trimmed().toLongLong(&ok);
        if (!ok)
            return refuse(QStringLiteral("%1 \"%2\" is not a whole number").arg(field.name, text));
        return data::Value(n);
    }
    default:
        return data::Value(text);
    }
}

bool exportRegister(data::Session& session, Register which, const QString& path, QChar separator, QString* error,
                    const ProgressStep& progress)
{
    CsvFileWriter file(path, separator);
    if (!file.open(error))
        return false;
    try {
        session.addTablePassword(registerTable(which));
        data::Table table(session, registerTable(which));
        table.open();
        file.write(fieldNames(table));
        qint64 done = 0;
        if (!file.writeRows(table, done, progress, error))
            return false;
    } catch (const data::EngineError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return file.commit(error);
}

ImportPreview previewImport(const QString& path, QChar separator, int records, bool guess)
{
    ImportPreview preview;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        preview.error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return preview;
    }
    // The first line is read raw only to guess the separator; seek(0) then rewinds so the reader
    // sees that line again as the header.
    const QString firstLine = QString::fromUtf8(file.readLine());
    preview.separator = guess ? guessSeparator(firstLine, separator) : separator;
    file.seek(0);
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    CsvReader reader(in, preview.separator);
    CsvRecord record;
    if (reader.next(record))
        preview.header = record.fields;
    // At most `records` records after the header; a read error stops the loop and is kept below.
    while (preview.firstRecords.size() < records && reader.next(record))
        preview.firstRecords << record;
    preview.error = reader.error();
    if (preview.header.isEmpty() && preview.error.isEmpty())
        preview.error = QStringLiteral("%1 is empty.").arg(path);
    return preview;
}

QList<int> matchColumns(const QStringList& header, const data::TableDef& table)
{
    QList<int> fieldOfColumn;
    QSet<int> taken;
    // Each column gets the first field with an equal comparable name not taken by an earlier
    // column, so for a header Name, name the second column gets -1.
    for (const QString& name : header) {
        int match = -1;
        for (int i = 0; i < table.fields.size(); ++i)
            if (!taken.contains(i) && comparable(table.fields[i].name) == comparable(name)) {
                match = i;
                break;
            }
        if (match >= 0)
            taken.insert(match);
        fieldOfColumn << match;
    }
    return fieldOfColumn;
}

ImportCheck checkImport(data::Session& session, Register which, const QString& path, QChar separator,
                        const QList<int>& fieldOfColumn, const ProgressStep& progress)
{
    ImportCheck check;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        check.error = QStringLiteral("%1 could not be read: %2").arg(path, file.errorString());
        return check;
    }
    session.addTablePassword(registerTable(which));
    data::Table table(session, registerTable(which));
    table.open();
    const QList<data::FieldDef> fields = table.fieldDefs();
    const int key = table.fieldIndex(keyField(table.structure()));
    // Without the key column no row could pass, so the check stops before reading the file.
    if (!fieldOfColumn.contains(key)) {
        check.error = QStringLiteral("No column is matched with %1, which every row needs.").arg(fields[key].name);
        return check;
    }
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    CsvReader reader(in, separator);
    CsvRecord record;
    reader.next(record);  // the header
    QSet<QString> keysInFile;
    while (reader.next(record)) {
        if (progress && !progress(file.pos())) {
            check.cancelled = true;
            return check;
        }
        if (record.fields.size() == 1 && record.fields.first().isEmpty())
            continue;  // a blank line
        if (record.fields.size() != fieldOfColumn.size()) {
            check.rejected << RejectedLine{record.line,
                                           QStringLiteral("%1 fields where the header has %2")
                                               .arg(record.fields.size())
                                               .arg(fieldOfColumn.size())};
            continue;
        }
        std::vector<data::Value> row(fields.size());
        QString reason;
        // Columns are parsed left to right until the first refusal; unmatched columns (-1) are
        // skipped, and fields with no column stay null in `row`.
        for (int column = 0; column < record.fields.size() && reason.isEmpty(); ++column) {
            const int f = fieldOfColumn[column];
            if (f < 0)
                continue;
            const std::optional<data::Value> v = parseValue(fields[f], record.fields[column], &reason);
            if (v)
                row[f] = *v;
        }
        // Checks run in order and only the first failing one gives the reason: a value refused, an
        // empty key, a key seen earlier in the file, a key already in the table.
        const QString keyText = row[key].toString().trimmed();
        if (reason.isEmpty() && keyText.isEmpty())
            reason = QStringLiteral("%1 is empty").arg(fields[key].name);
        if (reason.isEmpty() && keysInFile.contains(keyText))
            reason = QStringLiteral("%1 %2 is in the file twice").arg(fields[key].name, keyText);
        if (reason.isEmpty() && table.findKey({row[key]}))
            reason = QStringLiteral("%1 %2 is in the register already").arg(fields[key].name, keyText);
        if (!reason.isEmpty()) {
            check.rejected << RejectedLine{record.line, reason};
            continue;
        }
        // Only accepted keys are remembered, so if a key's first line is rejected a later line
        // with that key can still pass.
        keysInFile.insert(keyText);
        check.rows.push_back(std::move(row));
    }
    // An error such as an open quote at the end still keeps the rows and rejections gathered
    // before it.
    check.error = reader.error();
    return check;
}

std::optional<int> importRows(data::Session& session, Register which, const ImportCheck& check,
                              const ProgressStep& progress)
{
    session.addTablePassword(registerTable(which));
    data::Table table(session, registerTable(which));
    table.open();
    // Every append below is inside this transaction, and commit() is reached only when all rows
    // posted and progress never cancelled.
    data::Session::Transaction transaction(session);
    qint64 done = 0;
    for (const std::vector<data::Value>& row : check.rows) {
        table.append();
        // Null values are not set, leaving those fields as append() made them.
        for (int i = 0; i < int(row.size()); ++i)
            if (!row[i].isNull())
                table.setFieldValue(i, row[i]);
        // Throwing here skips commit(), so none of the rows posted so far is committed.
        if (!table.post())
            throw data::EngineError(0, QStringLiteral("A row was refused; nothing was imported."));
        if (progress && !progress(++done))
            return std::nullopt;  // the transaction is rolled back as it goes
    }
    transaction.commit();
    return int(check.rows.size());
}

}  // namespace exchange
