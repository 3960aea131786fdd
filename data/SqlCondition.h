#pragma once

// An SQL condition text with its bound values.

#include "data/Value.h"

#include <QString>

#include <utility>
#include <vector>

namespace data {

// An SQL condition with its values, always bound as parameters ("?" in order).
struct SqlCondition {
    QString sql;
    std::vector<Value> params;

    SqlCondition() = default;
    SqlCondition(QString text, std::vector<Value> values = {}) : sql(std::move(text)), params(std::move(values)) { }
    bool isEmpty() const { return sql.isEmpty(); }

    // This AND other.
    void add(const SqlCondition& other)
    {
        if (other.isEmpty())
            return;
        sql = sql.isEmpty() ? other.sql : sql + QStringLiteral(" AND ") + other.sql;
        params.insert(params.end(), other.params.begin(), other.params.end());
    }
};

}  // namespace data
