#pragma once

// Where each element landed on a prepared page, for tests.

#include <QList>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace report {

// One element (or band) as it was placed on a prepared page, so tests can check what
// printed where without reading pixels.
struct Placement {
    int page = 0;   // from 1
    QString band;   // the band's name
    QString name;   // the element's name; empty for the band itself
    QString text;   // the printed text; empty for pictures, shapes and bands
    QRectF rectMm;  // from the paper's top-left corner: the text's own extent, else the box
    bool isBand = false;
};

// A page as laid out: its picture, its paper size as drawn (wider than high when
// landscape) and what was placed on it.
struct PreparedPage {
    QPicture picture;
    QSizeF sizeMm;
    QList<Placement> placements;
};

}  // namespace report
