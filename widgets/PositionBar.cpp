/*
 * A vertical scroll bar over a fixed 0..Steps range that stands for a place in the whole table,
 * not in the listed rows. Single and page steps are passed to the view's own rows scroll bar.
 * Jumps to either end, clicks and the release of a drag emit positionChosen as a fraction from 0
 * to 1. Wheel events go to the rows bar. setPosition moves the handle without emitting anything,
 * and not at all while the user drags it.
 */
#include "widgets/PositionBar.h"

#include <QCoreApplication>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>

namespace widgets {

PositionBar::PositionBar(QScrollBar* rows, QWidget* parent) : QScrollBar(Qt::Vertical, parent), m_rows(rows)
{
    setObjectName(QStringLiteral("positionBar"));
    setRange(0, Steps);
    // A page is a twentieth of the range.
    setPageStep(Steps / 20);
    setSingleStep(1);
    connect(this, &QAbstractSlider::actionTriggered, this, &PositionBar::action);
    connect(this, &QAbstractSlider::sliderReleased, this,
            [this] { emit positionChosen(double(sliderPosition()) / Steps); });
}

void PositionBar::setPosition(double fraction)
{
    if (isSliderDown())
        return;
    const QSignalBlocker quiet(this);
    // Out-of-range fractions are clamped, e.g. 1.2 shows as Steps; the blocker keeps this from
    // emitting positionChosen.
    setValue(qRound(std::clamp(fraction, 0.0, 1.0) * Steps));
}

void PositionBar::action(int action)
{
    switch (action) {
    case SliderSingleStepAdd:
    case SliderSingleStepSub:
    case SliderPageStepAdd:
    case SliderPageStepSub:
        m_rows->triggerAction(SliderAction(action));
        break;
    case SliderToMinimum:
        emit positionChosen(0);
        break;
    case SliderToMaximum:
        emit positionChosen(1);
        break;
    case SliderMove:
        if (isSliderDown())
            return;  // dragging: the place is chosen on release
        emit positionChosen(double(sliderPosition()) / Steps);
        break;
    default:
        return;
    }
    // The bar shows where the rows went (set meanwhile through setPosition), not its own step.
    setSliderPosition(value());
}

// The wheel scrolls the listed rows as the view's own bar would.
void PositionBar::wheelEvent(QWheelEvent* event) { QCoreApplication::sendEvent(m_rows, event); }

}  // namespace widgets
