#pragma once

#include "data/DataSet.h"

#include <QCheckBox>
#include <QLineEdit>

namespace data {
class Table;
}

namespace widgets {

// An edit box bound to a field of a data set's current row. It shows the field (money in
// the currency format while it is not being edited), puts the table into edit mode at the
// first keystroke, and writes its text into the field when it is left or Enter is pressed.
// A text the field cannot take is refused with the engine's message and the box shows the
// field again. Posting is left to the table: moving to another row, New, or closing posts.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void bind(data::DataSet& dataSet, const QString& fieldName);
    data::DataSet* dataSet() const { return m_dataSet; }
    const QString& fieldName() const { return m_fieldName; }

    // Writes a changed text into the field now; false when the field refused it.
    bool commit();
    // Shows the field's value again.
    void showField();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString displayText(bool editing) const;
    bool isMoneyField() const;

    data::DataSet* m_dataSet = nullptr;
    QString m_fieldName;
    bool m_changed = false;
    bool m_writing = false;
    data::DataSet::Subscription m_subscription;
};

// A check box bound to a boolean field of a data set's current row.
class DbCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DbCheckBox(const QString& caption, QWidget* parent = nullptr);
    void bind(data::DataSet& dataSet, const QString& fieldName);
    void showField();

private:
    void toggledByUser(bool checked);

    data::DataSet* m_dataSet = nullptr;
    QString m_fieldName;
    data::DataSet::Subscription m_subscription;
};

// Puts a table into edit mode when it is browsing (edit on an empty table begins a row).
void beginEditing(data::DataSet& dataSet);

} // namespace widgets
