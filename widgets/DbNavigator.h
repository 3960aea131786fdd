#pragma once

// The navigator buttons (first, prior, next, last, insert) of a data set.

#include <QWidget>

#include <functional>

class QToolButton;

namespace data {
class DataSet;
}

namespace widgets {

// The navigator: first, prior, next, last and insert, on a data set.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert };

    explicit DbNavigator(QWidget* parent = nullptr);
    void bind(data::DataSet& dataSet) { m_dataSet = &dataSet; }

    QToolButton* button(Button which) const;
    // Runs before a button's own action; returning false skips that action.
    std::function<bool(Button)> beforeAction;
    void press(Button which);

signals:
    // After a button's action (or after beforeAction skipped it).
    void clicked(widgets::DbNavigator::Button which);

private:
    data::DataSet* m_dataSet = nullptr;
    QToolButton* m_buttons[5];
};

}  // namespace widgets
