#pragma once

// Edit boxes and check boxes bound to a field of a data set's current row.

#include "data/DataSet.h"

#include <QCheckBox>
#include <QLineEdit>

class QValidator;

namespace data {
class Table;
}

namespace widgets {

// An edit box bound to a field of a data set's current row. It shows the field (money in
// the currency format while it is not being edited), puts the table into edit mode at the
// first keystroke, and writes its text into the field when it is left, when Enter is pressed
// and when the row is about to be posted. Posting is left to the table: moving to another
// row, New, or closing posts.
//
// It takes no more than the field holds: a text field's size in characters, typed or pasted,
// and no control characters. A text the field cannot take is refused with the engine's
// message, shown once; the box keeps the text and the focus, and the row may neither be
// posted nor left (the move is abandoned with data::Abort), so nothing else of it is stored
// and no other row receives what is typed next. Esc gives the box the field's value again.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(QWidget* parent = nullptr);

    void bind(data::DataSet& dataSet, const QString& fieldName);
    data::DataSet* dataSet() const { return m_dataSet; }
    const QString& fieldName() const { return m_fieldName; }

    // Writes a changed text into the field now; false when the field refused it (its
    // message shown once for the text typed, the box keeping it and holding the user).
    bool commit();
    // Shows the field's value again (and lets go of a refused text).
    void showField();
    // The box holds a text its field refused.
    bool holdsRefused() const { return m_refused; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString displayText(bool editing) const;
    bool isMoneyField() const;
    // The most a value of the field can take in characters, and the characters it refuses.
    void limitToField();
    void setRefused(bool refused);

    data::DataSet* m_dataSet = nullptr;
    QString m_fieldName;
    bool m_changed = false;
    bool m_writing = false;
    bool m_refused = false;
    bool m_told = false;  // the user has been told about the refused text
    data::DataSet::Subscription m_subscription;
    data::DataSet::Subscription m_writer;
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

// The number of characters a box for the field takes: a text field's size, and for the
// other types room enough for any value they hold (a pasted megabyte is not a number).
int maxInputLength(const data::FieldDef& field);
// A validator that keeps control characters (NUL, tabs, line breaks) out of a one-line box.
QValidator* plainTextValidator(QObject* parent);

}  // namespace widgets
