#pragma once

// How a grid draws a cell of plain one-line text.

#include <QStyleOptionViewItem>

class QPainter;

namespace widgets {

// Draws the cell `option` describes (its style option filled from the model) as the style
// draws a view item: the panel with its background or selection, then the text in the
// cell's colour and alignment, elided to fit. The text is shaped once; the style's own way
// lays each cell out two or three times, which was most of a keystroke's time in a search
// over a large register. Returns false, drawing nothing, for what only the style draws: a
// check box, an icon, wrapped or multi-line text, the focus frame, a cell being edited.
bool paintPlainCell(QPainter* painter, const QStyleOptionViewItem& option);

}  // namespace widgets
