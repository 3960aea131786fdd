// How a grid draws its cells and sizes its row header: the quick ways must look and measure
// exactly as the style's own.

#include "widgets/GridCellPainter.h"
#include "widgets/GridRowHeader.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Draws each cell the quick way where it can, as the grid's delegate does.
class QuickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Counts the cells paintPlainCell took; it is mutable because paint is const.
    mutable int quick = 0;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        // The copy is filled from the index so that paintPlainCell sees the cell's text, colours
        // and alignment; the fallback is passed the untouched option.
        initStyleOption(&cell, index);
        if (widgets::paintPlainCell(painter, cell))
            ++quick;
        else
            QStyledItemDelegate::paint(painter, option, index);
    }
};

// Pending layout and paint events are processed before the grab, so both images show a settled
// view.
QImage rendered(QTableView& view)
{
    QApplication::processEvents();
    return view.grab().toImage();
}

TEST(GridPaintingTest, PlainCellsLookExactlyAsTheStyleDrawsThem)
{
    QStandardItemModel model(0, 3);
    // The rows hold an empty text, non-ASCII letters, texts wider than the 190-pixel column and
    // right-aligned numbers.
    const QList<QStringList> rows{
        {QStringLiteral("0012345"), QStringLiteral("A0001BB5 Trading Ltd"), QStringLiteral("1 234.50")},
        {QStringLiteral(""), QStringLiteral("Åkesson & Östberg Handelsbolag med en mycket lång firma"),
         QStringLiteral("-0.05")},
        {QStringLiteral("x"), QStringLiteral("Wide WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
         QStringLiteral("99999999.99")},
        {QStringLiteral("0200000"), QStringLiteral("Short"), QStringLiteral("")},
    };
    for (const QStringList& texts : rows) {
        QList<QStandardItem*> items;
        for (const QString& text : texts)
            items << new QStandardItem(text);
        items[2]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        model.appendRow(items);
    }
    // Red text, a yellow background and a centred cell each change how a cell must be drawn.
    model.item(1, 1)->setForeground(QColor(Qt::red));
    model.item(3, 0)->setBackground(QColor(Qt::yellow));
    model.item(0, 1)->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    QTableView view;
    view.setModel(&model);
    // Without word wrap, long texts are elided on one line instead of wrapped.
    view.setWordWrap(false);
    view.resize(520, 200);
    view.setColumnWidth(1, 190);
    view.show();
    // Selected and unselected cells, the current cell (with its focus frame) elsewhere.
    view.selectionModel()->select(model.index(2, 1), QItemSelectionModel::Select);
    view.setCurrentIndex(QModelIndex());

    const QImage byStyle = rendered(view);
    auto* quick = new QuickDelegate(&view);
    view.setItemDelegate(quick);
    // The update makes the viewport repaint with the new delegate before the second grab.
    view.viewport()->update();
    const QImage byQuickWay = rendered(view);

    // More than 8 of the 12 cells must take the quick way.
    EXPECT_GT(quick->quick, 8);  // the plain cells took the quick way
    ASSERT_EQ(byStyle.size(), byQuickWay.size());
    // QImage equality compares every pixel, so the smallest difference in drawing fails.
    EXPECT_TRUE(byStyle == byQuickWay) << "the quick way draws the cells differently";
}

TEST(GridPaintingTest, RowHeaderIsAsWideAsTheStylesMeasureOfEveryLabel)
{
    // The row counts cross the points where labels gain a digit, 9 to 10 and 99 to 100, along with
    // larger counts.
    for (int rows : {1, 9, 10, 99, 100, 264, 4096, 100000}) {
        QStandardItemModel model(rows, 1);
        QTableView view;
        view.setModel(&model);
        // A plain QHeaderView on the same model gives the style's own measure to compare against.
        QHeaderView byStyle(Qt::Vertical);
        byStyle.setModel(&model);
        auto* header = new widgets::GridRowHeader(&view);
        view.setVerticalHeader(header);
        // The widths must match exactly; the failure message names the row count.
        EXPECT_EQ(header->sizeHint().width(), byStyle.sizeHint().width()) << rows << " rows";
    }
}

}  // namespace
