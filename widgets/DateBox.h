#pragma once

// The program's date box: a whole date typed in the short format or chosen from a calendar.

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace widgets {

// A date box: the date is typed whole, as people type it, in the system's short date format
// (select all and type 29/02/2024), or chosen from the calendar that drops down from its
// button (or Alt+Down, F4). It is read when the box is left or Enter is pressed: a text that
// is no date (31.02., "abc", an empty box) is refused with the window's message, shown once,
// and the box keeps the text, the focus and its last good date until the user mends it or
// Esc brings the date back. With day keys on, "+" and "-" move a whole date a day on or back
// (while a date is still being typed they are typed, as a separator may be).
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // The date shown; while a whole date is typed, that one.
    QDate date() const;
    void setDate(const QDate& date);
    // The message for a text that is no date; "%1" stands for the text.
    void setInvalidMessage(const QString& message) { m_invalidMessage = message; }
    void setDayKeys(bool on) { m_dayKeys = on; }
    // Reads the typed text; false, with the message, when it is no date.
    bool commit();
    void showCalendar();
    QCalendarWidget* calendar() const { return m_calendar; }

signals:
    // The date changed by the user (typed and accepted, chosen, or moved by a day key) or by
    // setDate.
    void dateChanged(const QDate& date);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QString format() const;
    void chosen(const QDate& date);
    void refuse(bool refused);

    QDate m_date;
    QString m_invalidMessage;
    bool m_dayKeys = false;
    bool m_refused = false;
    bool m_told = false;  // the user has been told about the refused text
    QWidget* m_popup = nullptr;
    QCalendarWidget* m_calendar = nullptr;
};

}  // namespace widgets
