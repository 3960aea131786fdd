#pragma once

// The position bar a grid shows in place of its scroll bar over a large table.

#include <QScrollBar>

namespace widgets {

// The vertical scroll bar of a grid that lists only a window of a large table's rows. It shows
// about where the rows shown lie in the whole order (a fraction estimated from their keys),
// since the view's own scroll bar knows only the window. Its arrows, track and the wheel
// scroll the rows through the view's own (hidden) scroll bar; dragging it, or "Top", "Bottom"
// and "Scroll here" of its menu, ask for the rows at a place of the order.
class PositionBar : public QScrollBar {
    Q_OBJECT
public:
    static constexpr int Steps = 1000;

    // `rows` is the view's own scroll bar, which moves the rows.
    PositionBar(QScrollBar* rows, QWidget* parent = nullptr);

    // Shows a place (0 the first row, 1 the last); ignored while the user drags the bar.
    void setPosition(double fraction);
    double position() const { return double(value()) / Steps; }

signals:
    void positionChosen(double fraction);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void action(int action);

    QScrollBar* m_rows;
};

}  // namespace widgets
