/*
 * Adapts a data::DataSet to a report data source by moving the data set's own cursor. value()
 * returns a typed QVariant chosen by the field's type, and text() returns the display string
 * through the core formats. Both return an empty result past the end, for an unknown field and for
 * a null field.
 */
#include "printing/DataSetSource.h"

#include "core/SystemFormats.h"
#include "data/DataSet.h"

namespace printing {

void DataSetSource::first() { m_dataSet.first(); }

void DataSetSource::next() { m_dataSet.next(); }

// A cursor on a row has rows: only one without a current row asks the table, so a report
// reads each field of a row without a query for it.
bool DataSetSource::eof() const { return m_dataSet.eof() || (!m_dataSet.bookmark().isValid() && m_dataSet.isEmpty()); }

QVariant DataSetSource::value(const QString& field) const
{
    // Reading past the end, or from an empty set, gives an empty value before any field is
    // touched.
    if (eof())
        return {};
    const int index = m_dataSet.fieldIndex(field);
    // An unknown field name gives an empty value, so a report field with a wrong name prints
    // blank.
    if (index < 0)
        return {};
    const data::FieldRef f = m_dataSet.field(index);
    if (f.isNull())
        return {};
    switch (f.def().type) {
    case data::FieldType::Currency:
        // Money is kept as its own type in the variant rather than being turned into a double.
        return QVariant::fromValue(f.asMoney());
    case data::FieldType::Date:
        return f.asDate().toQDate();
    case data::FieldType::Float:
        return f.asDouble();
    case data::FieldType::Boolean:
        return f.asBool();
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
    case data::FieldType::AutoInc:
        // All three integer kinds widen to qint64.
        return qint64(f.asInt());
    default:
        // Strings and any other types come back as the field's string.
        return f.asString();
    }
}

QString DataSetSource::text(const QString& field) const
{
    if (eof())
        return {};
    const int index = m_dataSet.fieldIndex(field);
    if (index < 0)
        return {};
    const data::FieldRef f = m_dataSet.field(index);
    if (f.isNull())
        return {};
    switch (f.def().type) {
    case data::FieldType::Currency:
        // Integers and booleans fall to the default case and print as the field's string.
        return core::formatCurrency(f.asMoney());
    case data::FieldType::Float:
        return core::formatNumber(f.asDouble());
    case data::FieldType::Date:
        return core::formatDate(f.asDate());
    default:
        return f.asString();
    }
}

int DataSetSource::recordCount() const { return m_dataSet.recordCount(); }

}  // namespace printing
