/*
 * Implements what data sets share: field lookup with range checks, typed reads and writes through
 * the converters of FieldValues.h, calculated fields kept after the stored ones, and lists of
 * listeners and writers. FieldRef reads through its RowView, and Field writes through
 * DataSet::setFieldValue, which subclasses implement. Listeners and writers live in shared maps
 * that Subscriptions reach through weak pointers, so a subscription may outlive its data set.
 */
#include "data/DataSet.h"

#include "data/EngineError.h"
#include "data/FieldValues.h"

namespace data {

int RowView::fieldIndex(const QString& fieldName) const
{
    const QList<FieldDef>& defs = fieldDefs();
    // This is a linear search; of two names that differ only in case, the first one wins.
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RowView::requireField(const QString& fieldName) const
{
    const int i = fieldIndex(fieldName);
    if (i < 0)
        throw EngineError(FieldNotFound, QStringLiteral("Field \"%1\" not found in \"%2\"").arg(fieldName, name()));
    return i;
}

FieldRef RowView::fieldByName(const QString& fieldName) const { return FieldRef(*this, requireField(fieldName)); }

FieldRef RowView::field(int index) const
{
    // FieldRef's accessors index fieldDefs() without a check, so this test is what keeps a
    // position in range.
    if (index < 0 || index >= fieldCount())
        throw EngineError(FieldNotFound, QStringLiteral("Field number %1 not found in \"%2\"").arg(index).arg(name()));
    return FieldRef(*this, index);
}

QString FieldRef::asString() const { return convert::toString(def(), value()); }
core::Money FieldRef::asMoney() const { return convert::toMoney(def(), value()); }
core::Date FieldRef::asDate() const { return convert::toDate(def(), value()); }
std::int64_t FieldRef::asInt() const { return convert::toInt(def(), value()); }
double FieldRef::asDouble() const { return convert::toDouble(def(), value()); }
bool FieldRef::asBool() const { return convert::toBool(def(), value()); }

Field::Field(DataSet& dataSet, int index) : FieldRef(dataSet, index), m_dataSet(&dataSet) { }

void Field::setValue(const Value& stored)
{
    m_dataSet->setFieldValue(m_index, convert::fromStored(def(), stored, m_dataSet->name()));
}

void Field::setString(const QString& text)
{
    m_dataSet->setFieldValue(m_index, convert::fromString(def(), text, m_dataSet->name()));
}

void Field::setMoney(core::Money amount) { m_dataSet->setFieldValue(m_index, convert::fromMoney(def(), amount)); }
// Dates and booleans have no converter of their own here, so they are wrapped in a Value and go
// through the stored-value path.
void Field::setDate(core::Date date)
{
    m_dataSet->setFieldValue(m_index, convert::fromStored(def(), Value(date), m_dataSet->name()));
}
void Field::setInt(std::int64_t number) { m_dataSet->setFieldValue(m_index, convert::fromInt(def(), number)); }
void Field::setDouble(double number) { m_dataSet->setFieldValue(m_index, convert::fromDouble(def(), number)); }
void Field::setBool(bool flag)
{
    m_dataSet->setFieldValue(m_index, convert::fromStored(def(), Value(flag), m_dataSet->name()));
}
void Field::clear() { m_dataSet->setFieldValue(m_index, Value()); }

DataSet::DataSet() : m_listeners(std::make_shared<Listeners>()), m_writers(std::make_shared<Writers>()) { }

// Listeners hear Destroyed while every member still exists; after that their subscriptions' weak
// pointers expire and cancelling does nothing.
DataSet::~DataSet() { notify(DataSetEvent::Destroyed); }

Field DataSet::fieldByName(const QString& fieldName) { return Field(*this, requireField(fieldName)); }

Field DataSet::field(int index)
{
    if (index < 0 || index >= fieldCount())
        throw EngineError(FieldNotFound, QStringLiteral("Field number %1 not found in \"%2\"").arg(index).arg(name()));
    return Field(*this, index);
}

void DataSet::addCalculatedField(const QString& fieldName, FieldType type, CalcFunction compute, int size)
{
    FieldDef def;
    def.name = fieldName;
    def.type = type;
    def.size = size;
    def.calculated = true;
    // The definition is also kept in m_calcDefs so that setStoredFields can put it back after the
    // stored fields on open.
    m_calcDefs.append(def);
    m_calcFunctions.push_back(std::move(compute));
    m_fieldDefs.append(def);
}

Value DataSet::calculatedValue(int index, const RowView& row) const
{
    // Calculated fields follow the stored ones: with 5 stored and 2 calculated fields, index 6
    // gives calc 1. An index out of range, or an empty function, gives NULL.
    const int calc = index - storedFieldCount();
    if (calc < 0 || calc >= int(m_calcFunctions.size()) || !m_calcFunctions[calc])
        return Value();
    return m_calcFunctions[calc](row);
}

void DataSet::setStoredFields(const QList<FieldDef>& stored)
{
    m_fieldDefs = stored;
    m_fieldDefs.append(m_calcDefs);
}

void DataSet::notify(DataSetEvent event)
{
    // A listener may subscribe or unsubscribe others while it runs: each is looked up again.
    const std::shared_ptr<Listeners> listeners = m_listeners;
    // The ids are copied first, so listeners that erase or add entries during a call do not break
    // the loop, and listeners added now are not called this round. The local shared_ptr keeps the
    // map alive even if a listener destroys the data set.
    std::vector<int> ids;
    for (const auto& entry : listeners->byId)
        ids.push_back(entry.first);
    for (int id : ids) {
        auto it = listeners->byId.find(id);
        if (it == listeners->byId.end())
            continue;
        // The function is copied so that a listener which unsubscribes itself is not destroyed
        // while it runs.
        const auto fn = it->second;
        fn(event);
    }
}

DataSet::Subscription DataSet::subscribe(std::function<void(DataSetEvent)> listener)
{
    // Ids rise from 1 and are never reused, so a stale cancel cannot remove a later listener.
    const int id = m_listeners->nextId++;
    m_listeners->byId.emplace(id, std::move(listener));
    std::weak_ptr<Listeners> weak = m_listeners;
    return Subscription(
        m_listeners,
        [weak](int which) {
            if (auto l = weak.lock())
                l->byId.erase(which);
        },
        id);
}

DataSet::Subscription::Subscription(std::weak_ptr<void> owner, std::function<void(int)> cancel, int id)
    : m_owner(std::move(owner)), m_cancel(std::move(cancel)), m_id(id)
{ }

DataSet::Subscription::~Subscription() { cancel(); }

DataSet::Subscription::Subscription(Subscription&& other) noexcept
    : m_owner(std::move(other.m_owner)), m_cancel(std::move(other.m_cancel)), m_id(other.m_id)
{
    // A moved-from std::function is not guaranteed to be empty, so it is cleared to keep the
    // source's destructor from cancelling.
    other.m_cancel = nullptr;
}

DataSet::Subscription& DataSet::Subscription::operator=(Subscription&& other) noexcept
{
    if (this != &other) {
        cancel();
        m_owner = std::move(other.m_owner);
        m_cancel = std::move(other.m_cancel);
        m_id = other.m_id;
        other.m_cancel = nullptr;
    }
    return *this;
}

void DataSet::Subscription::cancel()
{
    if (m_cancel && !m_owner.expired())
        m_cancel(m_id);
    // Cleared so that a second cancel, such as the destructor's, does nothing.
    m_cancel = nullptr;
}

Value StoredRowView::value(int index) const
{
    // Indices below the stored count read the row's own values; higher ones are computed from this
    // view. The vector is held by reference and must outlive the view.
    if (index < int(m_values.size()))
        return m_values[index];
    return m_dataSet.calculatedValue(index, *this);
}

DataSet::Subscription DataSet::onUpdateRecord(std::function<void()> writer)
{
    const int id = m_writers->nextId++;
    m_writers->byId.emplace(id, std::move(writer));
    std::weak_ptr<Writers> weak = m_writers;
    return Subscription(
        m_writers,
        [weak](int which) {
            if (auto w = weak.lock())
                w->byId.erase(which);
        },
        id);
}

// Uses the same snapshot pattern as notify; an exception from a writer, such as Abort, ends the
// loop, and the writers after it do not run.
void DataSet::updateRecord()
{
    const std::shared_ptr<Writers> writers = m_writers;
    std::vector<int> ids;
    for (const auto& entry : writers->byId)
        ids.push_back(entry.first);
    for (int id : ids) {
        auto it = writers->byId.find(id);
        if (it == writers->byId.end())
            continue;
        const auto fn = it->second;
        fn();
    }
}

}  // namespace data
