#include "widgets/DbEdit.h"

#include "data/EngineError.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "platform/SystemFormats.h"

#include <QKeyEvent>

namespace widgets {

void beginEditing(data::DataSet& dataSet)
{
    if (dataSet.state() != data::DataSet::State::Browse)
        return;
    if (auto* table = dynamic_cast<data::Table*>(&dataSet))
        table->edit();
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_dataSet || !m_dataSet->isOpen())
            return;
        // The row going into edit mode must not show the field again over the key typed.
        m_writing = true;
        try {
            beginEditing(*m_dataSet);
        } catch (...) {
            m_writing = false;
            throw;
        }
        m_writing = false;
        m_changed = true;
    });
}

void DbEdit::bind(data::DataSet& dataSet, const QString& fieldName)
{
    m_dataSet = &dataSet;
    m_fieldName = fieldName;
    m_subscription = dataSet.subscribe([this](data::DataSetEvent event) {
        if (event == data::DataSetEvent::Destroyed) {
            m_dataSet = nullptr;  // the box outlives its data set: it shows nothing more
            return;
        }
        if (m_writing)
            return;
        // The row changed under the box: what the user typed belongs to the old row and
        // was written when the box was left.
        if (event != data::DataSetEvent::RecordChanged || !m_changed)
            showField();
    });
    showField();
}

bool DbEdit::isMoneyField() const
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return false;
    const int i = m_dataSet->fieldIndex(m_fieldName);
    return i >= 0 && m_dataSet->fieldDefs()[i].type == data::FieldType::Currency;
}

QString DbEdit::displayText(bool editing) const
{
    if (!m_dataSet || !m_dataSet->isOpen() || (m_dataSet->isEmpty() && !m_dataSet->isEditing()))
        return QString();
    const data::FieldRef f = m_dataSet->fieldByName(m_fieldName);
    if (f.isNull())
        return QString();
    if (isMoneyField())
        return editing ? platform::formatFixed(f.asMoney()) : platform::formatCurrency(f.asMoney());
    return f.asString();
}

void DbEdit::showField()
{
    m_changed = false;
    setText(displayText(hasFocus()));
}

bool DbEdit::commit()
{
    if (!m_changed || !m_dataSet)
        return true;
    m_writing = true;
    try {
        beginEditing(*m_dataSet);
        m_dataSet->fieldByName(m_fieldName).setString(text());
    } catch (const data::EngineError& e) {
        m_writing = false;
        platform::messages().error(e.message());
        showField();
        return false;
    }
    m_writing = false;
    m_changed = false;
    return true;
}

void DbEdit::focusInEvent(QFocusEvent* event)
{
    if (!m_changed && isMoneyField())
        setText(displayText(true));
    QLineEdit::focusInEvent(event);
}

void DbEdit::focusOutEvent(QFocusEvent* event)
{
    commit();
    if (!m_changed)
        setText(displayText(false));
    QLineEdit::focusOutEvent(event);
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        commit();
    if (event->key() == Qt::Key_Escape && m_changed) {
        showField();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

DbCheckBox::DbCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::toggledByUser);
}

void DbCheckBox::bind(data::DataSet& dataSet, const QString& fieldName)
{
    m_dataSet = &dataSet;
    m_fieldName = fieldName;
    m_subscription = dataSet.subscribe([this](data::DataSetEvent event) {
        if (event == data::DataSetEvent::Destroyed)
            m_dataSet = nullptr;
        else
            showField();
    });
    showField();
}

void DbCheckBox::showField()
{
    const bool hasRow = m_dataSet && m_dataSet->isOpen() && (!m_dataSet->isEmpty() || m_dataSet->isEditing());
    setChecked(hasRow && m_dataSet->fieldByName(m_fieldName).asBool());
}

void DbCheckBox::toggledByUser(bool checked)
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return;
    beginEditing(*m_dataSet);
    m_dataSet->fieldByName(m_fieldName).setBool(checked);
}

} // namespace widgets
