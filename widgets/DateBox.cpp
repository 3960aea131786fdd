/*
 * Keeps a line edit and a drop-down calendar on one date: m_date is the last accepted date, while
 * the text may hold anything typed. commit parses the text with core::parseDate and either stores
 * and reformats it through setDate or marks it refused, showing the message once until the next
 * edit resets m_told. Leaving the box, Tab and Enter all go through commit and stay on a refused
 * text; the calendar and the day keys set the date directly through setDate.
 */
#include "widgets/DateBox.h"

#include "core/Date.h"
#include "core/SystemFormats.h"
#include "platform/Messages.h"
#include "widgets/DbEdit.h"
#include "widgets/RefusedValue.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace widgets {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent), m_invalidMessage(QStringLiteral("'%1' is not a valid date"))
{
    setValidator(plainTextValidator(this));
    setMaxLength(32);
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("actCalendar"));
    drop->setToolTip(QStringLiteral("Calendar"));
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
    // Each edit makes a new text, so its refusal is told anew.
    connect(this, &QLineEdit::textEdited, this, [this] { m_told = false; });

    // A child with the Qt::Popup flag is its own window, closed when the user clicks elsewhere,
    // and deleted with the box.
    m_popup = new QWidget(this, Qt::Popup);
    auto* layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setObjectName(QStringLiteral("calDropDown"));
    layout->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::chosen);
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::chosen);
}

QString DateBox::format() const { return core::systemFormats().shortDateFormat; }

QDate DateBox::date() const
{
    // A text that parses wins over m_date, so a whole date being typed is returned before it is
    // committed.
    if (const auto typed = core::parseDate(text()))
        return typed->toQDate();
    return m_date;
}

void DateBox::setDate(const QDate& date)
{
    refuse(false);
    m_told = false;
    // Compared before storing: setText always runs, but dateChanged is emitted only for a new
    // date.
    const bool changed = date != m_date;
    m_date = date;
    setText(date.isValid() ? core::formatDate(core::Date::fromQDate(date)) : QString());
    if (changed)
        emit dateChanged(date);
}

void DateBox::chosen(const QDate& date)
{
    m_popup->hide();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
}

void DateBox::showCalendar()
{
    m_calendar->setSelectedDate(date().isValid() ? date() : core::Date::today().toQDate());
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateBox::refuse(bool refused)
{
    m_refused = refused;
    if (refused)
        holdOnRefused(this);
    else
        releaseRefused(this);
}

bool DateBox::commit()
{
    const auto typed = core::parseDate(text());
    if (!typed) {
        refuse(true);
        // One message for one slip, however many steps and tries meet the same text.
        if (!m_told) {
            m_told = true;
            platform::messages().error(m_invalidMessage.arg(text()));
        }
        return false;
    }
    setDate(typed->toQDate());  // shown again in the format, e.g. with leading zeros
    return true;
}

void DateBox::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    // Opening the calendar or a message box moves the focus with these reasons, which do not count
    // as leaving the box.
    const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
    if (left && !commit())
        refocusLater(this);
    QLineEdit::focusOutEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    if (!commit())
        return true;
    return QLineEdit::focusNextPrevChild(next);
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!commit()) {
            event->accept();
            return;
        }
    } else if (key == Qt::Key_Escape
               && (m_refused || core::parseDate(text()) != std::optional(core::Date::fromQDate(m_date)))) {
        setDate(m_date);
        return;
    } else if ((key == Qt::Key_Down && event->modifiers() == Qt::AltModifier) || key == Qt::Key_F4) {
        showCalendar();
        return;
    } else if (m_dayKeys && (event->text() == QLatin1String("+") || event->text() == QLatin1String("-"))) {
        if (const auto typed = core::parseDate(text())) {
            setDate(typed->toQDate().addDays(event->text() == QLatin1String("+") ? 1 : -1));
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace widgets
