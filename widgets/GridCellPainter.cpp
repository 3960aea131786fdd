/*
 * Draws a view item cell without the style's text layout when the cell holds a single line of
 * plain text and no check box, icon, wrapping, focus or editing. Otherwise it returns false and
 * draws nothing. The style still draws the panel with its background or selection. The text is
 * then measured once, elided if too wide, placed by its alignment and drawn in the palette colour
 * that matches the cell's state.
 */
#include "widgets/GridCellPainter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace widgets {

namespace {

// Any kind of line break counts, because one drawText at a point draws a single line.
bool isPlainLine(const QString& text)
{
    for (QChar c : text)
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

}  // namespace

bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option)
{
    constexpr auto Special =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    // A focused or edited cell is refused before anything is painted, leaving the focus frame and
    // editor to the style.
    if ((option.features & Special) || (option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        || !isPlainLine(option.text))
        return false;

    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    // An empty cell gets only its panel and still counts as drawn.
    if (option.text.isEmpty())
        return true;

    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // An enabled cell in a window that is not active uses the Inactive colours.
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const QPalette::ColorRole role = option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;

    // The style's margins: the focus frame's on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
    // A cell narrower than its two margins keeps its panel and shows no text.
    if (box.width() <= 0)
        return true;
    // Widths as fractions of a pixel, as the style's text layout places them.
    const QFontMetricsF metrics(option.font);
    QString text = option.text;
    qreal width = metrics.horizontalAdvance(text);
    // After eliding, the width is measured again so alignment uses the shorter text; e.g. a
    // 130-pixel text in a 100-pixel box is elided to at most 100 and, right-aligned, starts at
    // left + 100 - new width.
    if (width > box.width()) {
        text = metrics.elidedText(text, option.textElideMode, box.width());
        width = metrics.horizontalAdvance(text);
    }
    const Qt::Alignment alignment = QStyle::visualAlignment(option.direction, option.displayAlignment);
    qreal x = box.left();
    if (alignment & Qt::AlignRight)
        x += box.width() - width;
    else if (alignment & Qt::AlignHCenter)
        x += (box.width() - width) / 2;
    const QFontMetrics lines(option.font);
    int y = box.top() + (box.height() - lines.height()) / 2;  // centred, as a row's text is
    if (alignment & Qt::AlignTop)
        y = box.top();
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() + 1 - lines.height();

    // Saving and restoring keeps the clip, font and pen from leaking into the caller's painting.
    painter->save();
    // A glyph reaching past the cell is cut at its edge instead of spilling into a neighbour.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    painter->setFont(option.font);
    painter->setPen(option.palette.color(group, role));
    // drawText at a point takes the baseline, so the ascent is added to the line's top.
    painter->drawText(QPointF(x, y + lines.ascent()), text);
    painter->restore();
    return true;
}

}  // namespace widgets
