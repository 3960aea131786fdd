#pragma once

#include <QDate>
#include <QDialog>

#include <optional>
#include <utility>

class QPushButton;

namespace widgets {

class DateBox;

// A small window that asks for the first and last date of a period, as the exports of the
// payments and of the cash book do. OK takes two dates of which the first is not after the
// second; otherwise the window says what is wrong and stays.
class TfmPeriod : public QDialog {
    Q_OBJECT
public:
    TfmPeriod(QWidget* parent, const QString& caption, QDate from, QDate to);

    DateBox* edFrom;
    DateBox* edTo;
    QPushButton* btnOk;
    QPushButton* btnCancel;

    void btnOkClick();
};

// Shows the window modally; nothing when the user cancels. The present year is proposed.
std::optional<std::pair<QDate, QDate>> askPeriod(QWidget* parent, const QString& caption);

}  // namespace widgets
