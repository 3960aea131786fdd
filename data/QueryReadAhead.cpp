/*
 * Reads an open query's remaining rows from the event loop. A zero-interval timer calls
 * readSlice(), which reads 500-row blocks until 20 ms pass. The timer stops once all rows are
 * read, the query closes or a read fails.
 */
#include "data/QueryReadAhead.h"

#include "data/EngineError.h"
#include "data/Query.h"

#include <QElapsedTimer>
#include <QTimer>

namespace data {

namespace {

constexpr int SliceMilliseconds = 20;
constexpr int RowsBetweenClockReads = 500;

}  // namespace

QueryReadAhead::QueryReadAhead(Query& query, QObject* parent)
    : QObject(parent), m_query(query), m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &QueryReadAhead::readSlice);
}

void QueryReadAhead::start()
{
    if (m_query.isOpen() && !m_query.allRead())
        m_timer->start();
}

void QueryReadAhead::readSlice()
{
    QElapsedTimer clock;
    clock.start();
    try {
        while (m_query.isOpen() && m_query.readMore(RowsBetweenClockReads))
            if (clock.elapsed() >= SliceMilliseconds)
                return;
    } catch (const EngineError& e) {
        // The list ends with the rows read before the failure.
        emit failed(e.message());
    }
    m_timer->stop();
}

}  // namespace data
