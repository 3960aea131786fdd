/*
 * Sets painters up in picture units and records pages. PictureCanvas opens a fresh PreparedPage on
 * beginPage and draws into its QPicture. On endPage it hands the page and its placements to the
 * callback, so each beginPage needs its endPage.
 */
#include "report/PageCanvas.h"

#include "report/Units.h"

#include <QPaintDevice>

namespace report {

void startPageInUnits(QPainter& painter)
{
    const QPaintDevice& device = *painter.device();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Dots per inch divided by millimetres per inch and units per millimetre gives device dots per
    // unit.
    painter.scale(device.logicalDpiX() / kMmPerInch / kUnitsPerMm, device.logicalDpiY() / kMmPerInch / kUnitsPerMm);
}

QPainter& PictureCanvas::beginPage(const QSizeF& sizeMm)
{
    m_page = std::make_unique<PreparedPage>();
    m_page->sizeMm = sizeMm;
    m_painter.begin(&m_page->picture);
    startPageInUnits(m_painter);
    return m_painter;
}

void PictureCanvas::endPage(QList<Placement>&& placements)
{
    m_painter.end();
    m_page->placements = std::move(placements);
    PreparedPage page = std::move(*m_page);
    m_page.reset();
    m_done(std::move(page));
}

}  // namespace report
