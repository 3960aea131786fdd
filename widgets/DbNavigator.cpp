/*
 * A row of five tool buttons that move a bound data set's cursor or insert a row. Every click goes
 * through press: it asks beforeAction first, acts only when a data set is bound and open, and
 * emits clicked in every case. Until bind is called the buttons run beforeAction and emit clicked
 * but move nothing.
 */
#include "widgets/DbNavigator.h"

#include "data/DataSet.h"
#include "data/Table.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace widgets {

DbNavigator::DbNavigator(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct {
        Button which;
        const char* glyph;
        const char* tip;
        const char* name;
    } buttons[] = {
        {Button::First, "|◀", "First record", "nbFirst"},   {Button::Prior, "◀", "Prior record", "nbPrior"},
        {Button::Next, "▶", "Next record", "nbNext"},       {Button::Last, "▶|", "Last record", "nbLast"},
        {Button::Insert, "+", "Insert record", "nbInsert"},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(this);
        button->setText(QString::fromUtf8(b.glyph));
        button->setToolTip(QString::fromUtf8(b.tip));
        button->setObjectName(QLatin1String(b.name));
        // A click leaves the keyboard focus where it was, for instance in the grid being
        // navigated.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumWidth(28);
        layout->addWidget(button);
        // Each of the five Button values appears once in the table, so this fills every slot that
        // button() indexes by the enum's value.
        m_buttons[int(b.which)] = button;
        const Button which = b.which;
        // The enum value is copied into the lambda because the loop's reference b does not outlive
        // the constructor.
        connect(button, &QToolButton::clicked, this, [this, which] { press(which); });
    }
}

QToolButton* DbNavigator::button(Button which) const { return m_buttons[int(which)]; }

void DbNavigator::press(Button which)
{
    // beforeAction runs even when no data set is bound; returning false skips the action.
    if ((!beforeAction || beforeAction(which)) && m_dataSet && m_dataSet->isOpen()) {
        switch (which) {
        case Button::First:
            m_dataSet->first();
            break;
        case Button::Prior:
            m_dataSet->prior();
            break;
        case Button::Next:
            m_dataSet->next();
            break;
        case Button::Last:
            m_dataSet->last();
            break;
        case Button::Insert:
            // Only a data::Table can insert; for any other data set the Insert button does nothing
            // but emit clicked.
            if (auto* table = dynamic_cast<data::Table*>(m_dataSet))
                table->insert();
            break;
        }
    }
    emit clicked(which);
}

}  // namespace widgets
