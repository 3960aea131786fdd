#pragma once

// The data set: what a table cursor and a query share (navigation, bookmarks, fields, change events).

#include "data/Definitions.h"
#include "data/Value.h"

#include "core/Date.h"
#include "core/Money.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace data {

class DataSet;
class FieldRef;

// Thrown when an operation that must first post the row being edited could not post it
// because the post was abandoned (a beforePost handler or onPostError said so). The
// window has already told the user, so handlers end silently.
class Abort : public std::runtime_error {
public:
    Abort() : std::runtime_error("operation abandoned") { }
};

// A row that a cursor can return to. Valid while the row exists.
struct Bookmark {
    std::int64_t id = 0;
    bool valid = false;

    static Bookmark of(std::int64_t id) { return Bookmark{id, true}; }
    bool isValid() const { return valid; }
    bool operator==(const Bookmark&) const = default;
};

// The rows chosen in a list: the rows marked, or every row but the rows marked (so "all"
// of a million rows costs nothing to hold).
struct RowSelection {
    bool allRows = false;
    std::vector<Bookmark> marked;  // in the order they were marked

    bool isEmpty() const { return !allRows && marked.empty(); }
};

// Read access to one row's fields by name or position: the stored fields in their order,
// then the calculated ones.
class RowView {
public:
    virtual ~RowView() = default;
    virtual const QList<FieldDef>& fieldDefs() const = 0;
    virtual Value value(int index) const = 0;
    virtual QString name() const = 0;  // the table or query, for messages

    int fieldCount() const { return int(fieldDefs().size()); }
    int fieldIndex(const QString& fieldName) const;    // case-insensitive; -1 when absent
    int requireField(const QString& fieldName) const;  // throws EngineError(FieldNotFound)
    FieldRef fieldByName(const QString& fieldName) const;
    FieldRef field(int index) const;
};

// A field of a row, read in the type the caller asks for (see FieldValues.h).
class FieldRef {
public:
    FieldRef(const RowView& row, int index) : m_row(&row), m_index(index) { }
    const FieldDef& def() const { return m_row->fieldDefs()[m_index]; }
    const QString& name() const { return def().name; }
    int index() const { return m_index; }

    Value value() const { return m_row->value(m_index); }
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    core::Money asMoney() const;
    core::Date asDate() const;
    std::int64_t asInt() const;
    double asDouble() const;
    bool asBool() const;

protected:
    const RowView* m_row;
    int m_index;
};

// A field of the current row of a data set that may be written while it is in edit or
// insert state (EngineError(NotEditing) otherwise). Texts are cut to the field's size; an
// empty text, like clear(), leaves the field empty (NULL).
class Field : public FieldRef {
public:
    Field(DataSet& dataSet, int index);
    void setValue(const Value& stored);  // the stored form: Money and Date convert implicitly
    void setString(const QString& text);
    void setMoney(core::Money amount);
    void setDate(core::Date date);
    void setInt(std::int64_t number);
    void setDouble(double number);
    void setBool(bool flag);
    void clear();

private:
    DataSet* m_dataSet;
};

enum class DataSetEvent {
    Opened,
    Closed,
    Scrolled,       // another row became current
    DataChanged,    // rows were added, changed or removed, or the order, range or filter changed
    RecordChanged,  // a field of the row being edited changed
    StateChanged,   // browse, edit or insert began
    Destroyed,      // the data set is going away: drop every reference to it
};

using CalcFunction = std::function<Value(const RowView& row)>;

// What tables and query results have in common: a current row with typed fields,
// navigation, bookmarks, calculated fields and change notification. Grids work on this.
class DataSet : public RowView {
public:
    enum class State { Inactive, Browse, Edit, Insert };

    DataSet();
    ~DataSet() override;
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    using RowView::field;
    using RowView::fieldByName;
    Field fieldByName(const QString& fieldName);
    Field field(int index);

    virtual State state() const = 0;
    bool isOpen() const { return state() != State::Inactive; }
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
    // Writes a field of the row being edited; the value is converted to the field's type.
    virtual void setFieldValue(int index, const Value& value) = 0;

    virtual void first() = 0;
    virtual void last() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool bof() const = 0;
    virtual bool eof() const = 0;
    virtual bool isEmpty() = 0;
    virtual int recordCount() = 0;
    virtual int recNo() = 0;  // 1-based position of the current row; 0 without one

    virtual Bookmark bookmark() const = 0;                    // invalid without a current row
    virtual bool gotoBookmark(const Bookmark& bookmark) = 0;  // false when the row is gone or hidden
    virtual bool bookmarkValid(const Bookmark& bookmark) = 0;

    // For grids: the bookmarks of up to `count` rows after `after` in the current order
    // (from the first row when `after` is invalid), and the stored values of given rows.
    struct StoredRow {
        Bookmark bookmark;
        std::vector<Value> values;  // the stored fields, without the calculated ones
    };
    virtual std::vector<Bookmark> bookmarksAfter(const Bookmark& after, int count) = 0;
    // Up to `count` rows before `before`, in the order (the nearest last); before an invalid
    // bookmark, the last `count` rows.
    virtual std::vector<Bookmark> bookmarksBefore(const Bookmark& before, int count) = 0;
    virtual std::vector<StoredRow> readRows(const std::vector<Bookmark>& bookmarks) = 0;

    // For scroll bars: about where a row lies in the current order, from 0 (the first row) to
    // 1 (the last), found without counting rows; and moving the cursor to about such a place
    // (posting a row being edited, as any move does). False when there is no row.
    virtual double estimatedPosition(const Bookmark& bookmark) = 0;
    virtual bool gotoPosition(double fraction) = 0;

    // Calculated fields, added before opening: computed from the row each time they are read.
    void addCalculatedField(const QString& fieldName, FieldType type, CalcFunction compute, int size = 0);
    int storedFieldCount() const { return fieldCount() - int(m_calcFunctions.size()); }
    Value calculatedValue(int index, const RowView& row) const;

    const QList<FieldDef>& fieldDefs() const override { return m_fieldDefs; }

    // Listeners of changes, for grids and detail tables. The subscription ends when the
    // returned object is destroyed; it may outlive the data set.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(std::weak_ptr<void> owner, std::function<void(int)> cancel, int id);
        ~Subscription();
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        void cancel();
        std::weak_ptr<void> m_owner;
        std::function<void(int)> m_cancel;
        int m_id = 0;
    };
    [[nodiscard]] Subscription subscribe(std::function<void(DataSetEvent)> listener);

    // Controls that hold a value typed but not yet written (an edit box the user is in) write
    // it when the row being edited is about to be posted or left. A control whose value the
    // field refuses throws data::Abort (after telling the user): the post or move is then
    // abandoned and the row stays as it is.
    [[nodiscard]] Subscription onUpdateRecord(std::function<void()> writer);
    // Runs those writers; data::Abort passes on to the caller.
    void updateRecord();

protected:
    void notify(DataSetEvent event);
    // Sets the stored fields (on open) and appends the calculated ones after them.
    void setStoredFields(const QList<FieldDef>& stored);

private:
    struct Listeners {
        std::map<int, std::function<void(DataSetEvent)>> byId;
        int nextId = 1;
    };
    QList<FieldDef> m_fieldDefs;
    QList<FieldDef> m_calcDefs;
    std::vector<CalcFunction> m_calcFunctions;
    std::shared_ptr<Listeners> m_listeners;
    struct Writers {
        std::map<int, std::function<void()>> byId;
        int nextId = 1;
    };
    std::shared_ptr<Writers> m_writers;
};

// A stored row of a data set seen as a row: for calculated fields and row hooks of grids.
class StoredRowView : public RowView {
public:
    StoredRowView(const DataSet& dataSet, const std::vector<Value>& values) : m_dataSet(dataSet), m_values(values) { }
    const QList<FieldDef>& fieldDefs() const override { return m_dataSet.fieldDefs(); }
    Value value(int index) const override;
    QString name() const override { return m_dataSet.name(); }

private:
    const DataSet& m_dataSet;
    const std::vector<Value>& m_values;
};

}  // namespace data
