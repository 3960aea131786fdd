#pragma once

// The rows a report runs over: the data source interface and a list held in memory.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>

namespace report {

// The rows a report runs over: a current row that moves from the first to past the last.
// A table cursor or a plain list of rows can serve. Field names are matched without
// regard to case, as the tables do.
class DataSource {
public:
    virtual ~DataSource() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The current row's value of a field; an invalid QVariant at eof or for an unknown field.
    virtual QVariant value(const QString& field) const = 0;
    // The field's display text (money in the currency format, dates as short dates, ...).
    // Plain sources show the value's own text.
    virtual QString text(const QString& field) const { return value(field).toString(); }
    // The number of rows when known (for the progress of a preparation), otherwise -1.
    virtual int recordCount() const { return -1; }
};

// A data source over rows held in memory: a list of field names and one list of values per
// row, in field order.
class ListDataSource : public DataSource {
public:
    using TextFormatter = std::function<QString(const QString& field, const QVariant& value)>;

    ListDataSource() = default;
    explicit ListDataSource(const QStringList& fields);

    void setFields(const QStringList& fields);
    const QStringList& fields() const { return m_fields; }
    // Missing trailing values read as invalid; extra values are kept but not reachable.
    void addRow(const QVariantList& values);
    void addRow(std::initializer_list<QVariant> values) { addRow(QVariantList(values)); }
    void clear();
    int rowCount() const { return int(m_rows.size()); }
    // The display text of every field; without one, text() is the value's own text.
    void setTextFormatter(TextFormatter formatter) { m_formatter = std::move(formatter); }

    void first() override { m_row = 0; }
    void next() override;
    bool eof() const override { return m_row >= m_rows.size(); }
    QVariant value(const QString& field) const override;
    QString text(const QString& field) const override;
    int recordCount() const override { return rowCount(); }

    int currentRow() const { return int(m_row); }

private:
    int column(const QString& field) const;

    QStringList m_fields;
    QHash<QString, int> m_columns;  // lower-case name -> column
    QHash<QString, int> m_exact;    // name as given -> column: the common case, without case folding
    QList<QVariantList> m_rows;
    qsizetype m_row = 0;
    TextFormatter m_formatter;
};

}  // namespace report
