#pragma once

// A table or query as a report's data source.

#include "report/DataSource.h"

namespace data {
class DataSet;
}

namespace printing {

// The rows of a table or query as a report's data source. It moves the data set itself,
// so a report prints the rows in the data set's order, range and filter. Texts are the
// fields' display texts: money in the currency format, numbers in the general number
// format, dates as short dates, nothing for an empty field.
class DataSetSource : public report::DataSource {
public:
    explicit DataSetSource(data::DataSet& dataSet) : m_dataSet(dataSet) { }

    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString& field) const override;
    QString text(const QString& field) const override;
    int recordCount() const override;

private:
    data::DataSet& m_dataSet;
};

}  // namespace printing
