#include "widgets/DbEdit.h"

#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "widgets/RefusedValue.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

namespace widgets {

void beginEditing(data::DataSet& dataSet)
{
    if (dataSet.state() != data::DataSet::State::Browse)
        return;
    if (auto* table = dynamic_cast<data::Table*>(&dataSet))
        table->edit();
}

int maxInputLength(const data::FieldDef& field)
{
    switch (field.type) {
    case data::FieldType::Text:
    case data::FieldType::Untyped:
        return field.size > 0 ? field.size : 32767;
    case data::FieldType::Currency:
        return 32;  // a signed 15-digit amount, 4 decimals, separators
    case data::FieldType::Float:
        return 32;
    case data::FieldType::Date:
        return 32;
    case data::FieldType::Boolean:
        return 8;
    case data::FieldType::Integer:
    case data::FieldType::SmallInt:
    case data::FieldType::AutoInc:
        return 24;
    }
    return 32767;
}

QValidator* plainTextValidator(QObject* parent)
{
    static const QRegularExpression noControls(QStringLiteral("[^\\x{0}-\\x{1f}\\x{7f}]*"));
    return new QRegularExpressionValidator(noControls, parent);
}

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(plainTextValidator(this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_told = false;  // another text: its refusal is told anew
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
            m_writer = {};
            setRefused(false);
            return;
        }
        if (event == data::DataSetEvent::Opened)
            limitToField();
        if (m_writing)
            return;
        // The row changed under the box (a move, a cancel, a refresh): what the user typed
        // was written before the row could be left, or is dropped with the row's changes.
        if (event != data::DataSetEvent::RecordChanged || !m_changed)
            showField();
    });
    // What is typed is written before the row is posted or left; a refused text keeps the row.
    m_writer = dataSet.onUpdateRecord([this] {
        if (!commit())
            throw data::Abort();
    });
    limitToField();
    showField();
}

void DbEdit::limitToField()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return;
    const int i = m_dataSet->fieldIndex(m_fieldName);
    if (i >= 0)
        setMaxLength(maxInputLength(m_dataSet->fieldDefs()[i]));
}

void DbEdit::setRefused(bool refused)
{
    m_refused = refused;
    if (refused)
        holdOnRefused(this);
    else
        releaseRefused(this);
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
        return editing ? core::formatFixed(f.asMoney()) : core::formatCurrency(f.asMoney());
    return f.asString();
}

void DbEdit::showField()
{
    m_changed = false;
    m_told = false;
    setRefused(false);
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
        setRefused(true);
        // One message for one slip: the focus leaving, the window's own check, the post and
        // the user's further tries meet the same text and say nothing more.
        if (!m_told) {
            m_told = true;
            platform::messages().error(e.message());
        }
        return false;
    }
    m_writing = false;
    m_changed = false;
    m_told = false;
    setRefused(false);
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
    // A message box or a menu taking the focus for a moment is no leaving of the box.
    const Qt::FocusReason reason = event->reason();
    const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (left && !commit()) {
        QLineEdit::focusOutEvent(event);
        refocusLater(this);  // the user stays on the refused text
        return;
    }
    if (!m_changed)
        setText(displayText(false));
    QLineEdit::focusOutEvent(event);
}

bool DbEdit::focusNextPrevChild(bool next)
{
    if (!commit())
        return true;  // Tab stays on a refused text
    return QLineEdit::focusNextPrevChild(next);
}

void DbEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!commit()) {
            event->accept();  // Enter does not move on from a refused text
            return;
        }
    }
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

}  // namespace widgets
