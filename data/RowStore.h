#pragma once

// Rows of values packed tightly, for large query results.

#include "data/Value.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace data {

// Rows of values kept packed, a few bytes a value, for result lists of hundreds of
// thousands of rows: a row of ten values takes about as many bytes as its texts plus
// nine a number, where a vector of Values takes several hundred.
class RowStore {
public:
    void clear();
    void append(const std::vector<Value>& row);
    int size() const { return int(m_rows.size()); }
    bool empty() const { return m_rows.empty(); }
    // The values of row `index` (from 0), `columns` of them.
    std::vector<Value> row(int index, int columns) const;
    std::int64_t bytes() const;

private:
    std::vector<QByteArray> m_chunks;   // filled one after the other
    std::vector<std::uint64_t> m_rows;  // chunk << 32 | offset of each row
};

}  // namespace data
