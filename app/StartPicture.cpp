/*
 * Paints the start picture into a pixmap. On the left it draws a rounded sheet with a vertical
 * gradient, ruled rows and a thicker total line. On the right it draws the program's name and a
 * subtitle.
 */
#include "app/StartPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace app {

QPixmap startPicture()
{
    QPixmap picture(512, 256);
    // The fill leaves everything outside the sheet and the text see-through; a new QPixmap's
    // content is otherwise undefined.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // A sheet of paper with ruled rows and a total line: what the program makes.
    QLinearGradient sheet(0, 0, 0, 256);
    sheet.setColorAt(0, QColor(250, 250, 246));
    sheet.setColorAt(1, QColor(226, 232, 240));
    p.setPen(QPen(QColor(90, 110, 140), 2));
    p.setBrush(sheet);
    p.drawRoundedRect(QRectF(24, 16, 150, 224), 8, 8);
    p.setPen(QPen(QColor(150, 165, 190), 3, Qt::SolidLine, Qt::RoundCap));
    // Rows at y = 60, 84, 108, 132, 156 and 180: six ruled lines.
    for (int y = 60; y <= 180; y += 24)
        p.drawLine(44, y, 154, y);
    p.setPen(QPen(QColor(30, 90, 160), 4, Qt::SolidLine, Qt::RoundCap));
    // The total covers only the right half of the row width, 104 to 154, at y = 210, below the
    // last ruled row.
    p.drawLine(104, 210, 154, 210);

    QFont title(QStringLiteral("Liberation Sans"), 60, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(30, 70, 130));
    p.drawText(QRectF(190, 40, 320, 110), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zovidu"));
    QFont line(QStringLiteral("Liberation Sans"), 16);
    p.setFont(line);
    p.setPen(QColor(70, 80, 95));
    // The box is 310 wide, so the subtitle wraps instead of running past the pixmap's right edge
    // at 512.
    p.drawText(QRectF(194, 150, 310, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Invoices, payments and simple books"));
    return picture;
}

}  // namespace app
