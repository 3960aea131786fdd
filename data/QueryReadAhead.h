#pragma once

// Reading the rest of a query's rows in slices between a window's events.

#include <QObject>
#include <QString>

class QTimer;

namespace data {

class Query;

// Reads the rest of an open query's rows in short slices between the window's events, so a
// long list shows its first rows at once, stays responsive, and lets go of the tables' read
// lock soon after. Owned by the window that shows the list; start() again after each open.
// A read that fails ends the list with the rows read before it and reports `failed`, which
// the window shows.
class QueryReadAhead : public QObject {
    Q_OBJECT
public:
    QueryReadAhead(Query& query, QObject* parent);
    void start();

signals:
    void failed(const QString& message);

private:
    void readSlice();

    Query& m_query;
    QTimer* m_timer;
};

}  // namespace data
