/*
 * TfmPeriod lays out two date boxes above OK and Cancel. Cancel rejects at once. OK goes through
 * btnOkClick, which commits both boxes and checks their order before accepting. askPeriod proposes
 * the first to the last day of the present year, runs the window modally and reads the dates only
 * when it was accepted.
 */
#include "widgets/PeriodDialog.h"

#include "core/Date.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "widgets/DateBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace widgets {

TfmPeriod::TfmPeriod(QWidget* parent, const QString& caption, QDate from, QDate to) : QDialog(parent)
{
    setObjectName(QStringLiteral("fmPeriod"));
    setWindowTitle(caption);
    setMinimumWidth(320);  // room for the caption
    edFrom = new DateBox(this);
    edFrom->setObjectName(QStringLiteral("edFrom"));
    edFrom->setDate(from);
    edTo = new DateBox(this);
    edTo->setObjectName(QStringLiteral("edTo"));
    edTo->setDate(to);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Enter anywhere in the window presses OK and so runs the same checks.
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOk, &QPushButton::clicked, this, &TfmPeriod::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* dates = new QFormLayout;
    dates->addRow(QStringLiteral("From:"), edFrom);
    dates->addRow(QStringLiteral("To:"), edTo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dates);
    layout->addLayout(buttons);
}

void TfmPeriod::btnOkClick()
{
    // A date still being typed is read first; a text that is no date has been told already.
    if (!edFrom->commit() || !edTo->commit())
        return;
    // Equal dates pass, giving a one-day period.
    if (edFrom->date() > edTo->date()) {
        platform::messages().error(QStringLiteral("The first date is after the last one."));
        // The focus goes back to the first date, ready for correction.
        edFrom->setFocus();
        return;
    }
    accept();
}

std::optional<std::pair<QDate, QDate>> askPeriod(QWidget* parent, const QString& caption)
{
    const int year = core::Date::today().year();
    // The window lives on the stack, so its boxes are read after the modal run and before it is
    // destroyed.
    TfmPeriod dialog(parent, caption, QDate(year, 1, 1), QDate(year, 12, 31));
    if (platform::execModal(dialog) != QDialog::Accepted)
        return std::nullopt;
    return std::make_pair(dialog.edFrom->date(), dialog.edTo->date());
}

}  // namespace widgets
