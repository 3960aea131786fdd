/*
 * Packs rows of Values into byte chunks of about 256 KiB and records where each row starts. Each
 * value is a one-byte tag followed by its payload: nothing for null, eight bytes for an integer or
 * a real, and a four-byte length plus UTF-8 bytes for text. A row lookup jumps to the recorded
 * chunk and offset and decodes the given number of values.
 */
#include "data/RowStore.h"

#include <cstring>

namespace data {

namespace {

constexpr qsizetype ChunkBytes = 256 * 1024;

enum Tag : char { Null = 0, Integer = 1, Real = 2, Text = 3 };

template <typename T>
void put(QByteArray& out, T value)
{
    out.append(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

template <typename T>
T take(const char*& in)
{
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

}  // namespace

void RowStore::clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
    m_rows.clear();
    m_rows.shrink_to_fit();
}

void RowStore::append(const std::vector<Value>& row)
{
    // A new chunk starts once the last one reaches ChunkBytes, so a chunk can run past it by one
    // row; a row never spans two chunks.
    if (m_chunks.empty() || m_chunks.back().size() >= ChunkBytes) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(ChunkBytes + 4096);
    }
    QByteArray& chunk = m_chunks.back();
    // The chunk index sits in the upper 32 bits and the byte offset in the lower. A row at offset
    // 180 of chunk 1 is stored as 1 << 32 | 180.
    m_rows.push_back(std::uint64_t(m_chunks.size() - 1) << 32 | std::uint64_t(chunk.size()));
    for (const Value& v : row) {
        switch (v.kind()) {
        case Value::Kind::Null:
            chunk.append(char(Null));
            break;
        case Value::Kind::Integer:
            chunk.append(char(Integer));
            put(chunk, v.toInt64());
            break;
        case Value::Kind::Real:
            chunk.append(char(Real));
            put(chunk, v.toDouble());
            break;
        case Value::Kind::Text: {
            const QByteArray utf8 = v.toString().toUtf8();
            chunk.append(char(Text));
            put(chunk, std::uint32_t(utf8.size()));
            chunk.append(utf8);
            break;
        }
        }
    }
}

std::vector<Value> RowStore::row(int index, int columns) const
{
    const std::uint64_t place = m_rows[std::size_t(index)];
    const char* in = m_chunks[std::size_t(place >> 32)].constData() + (place & 0xffffffffu);
    std::vector<Value> values;
    values.reserve(std::size_t(columns));
    for (int i = 0; i < columns; ++i) {
        // Rows carry no count, so the caller must pass the column count used when appending. Any
        // unknown tag decodes as null.
        switch (*in++) {
        case Integer:
            values.emplace_back(take<std::int64_t>(in));
            break;
        case Real:
            values.emplace_back(take<double>(in));
            break;
        case Text: {
            const auto length = take<std::uint32_t>(in);
            values.emplace_back(QString::fromUtf8(in, qsizetype(length)));
            in += length;
            break;
        }
        default:
            values.emplace_back();
            break;
        }
    }
    return values;
}

std::int64_t RowStore::bytes() const
{
    std::int64_t total = std::int64_t(m_rows.capacity() * sizeof(std::uint64_t));
    for (const QByteArray& chunk : m_chunks)
        total += chunk.capacity();
    return total;
}

}  // namespace data
