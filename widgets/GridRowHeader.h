#pragma once

// The row header at the left of a grid.

#include <QHeaderView>

namespace widgets {

// The numbers before a grid's rows. Qt sizes a row header by measuring up to 200 of its
// labels each time the rows are read anew, a fifth of a keystroke in a search over a large
// register; the labels are numbers, so the widest is the last one and two are measured.
class GridRowHeader : public QHeaderView {
public:
    explicit GridRowHeader(QWidget* parent = nullptr) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);  // as a table view's own row header
        setHighlightSections(true);
    }

    QSize sizeHint() const override;
};

}  // namespace widgets
