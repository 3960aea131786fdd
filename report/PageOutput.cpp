/*
 * Sends pages to a printer or other paged device as one job. startPage applies a new layout only
 * when the paper size changes, begins the painter on the first page and calls newPage for each
 * later one. add replays a stored picture, while beginPage and endPage let a run draw directly,
 * saving and restoring the painter state around each page. After one failed page, every later page
 * fails and finish returns false.
 */
#include "report/PageOutput.h"

#include "report/ReportPrinter.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPicture>
#include <QPrinter>

#include <algorithm>

namespace report {

QPageLayout pageLayoutFor(const QSizeF& sizeMm)
{
    // The paper is described upright and the orientation carries the turn, e.g. 297 x 210 becomes
    // a 210 x 297 paper in landscape, which FuzzyMatch can match to a standard size.
    const QSizeF upright(std::min(sizeMm.width(), sizeMm.height()), std::max(sizeMm.width(), sizeMm.height()));
    const QPageSize paper(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const auto orientation = sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

PageOutput::PageOutput(QPagedPaintDevice& device) : m_device(device), m_printer(dynamic_cast<QPrinter*>(&device))
{
    // With the full sheet as the drawing area, picture coordinates start at the paper's corner and
    // not at the printable area.
    if (m_printer)
        m_printer->setFullPage(true);
}

PageOutput::~PageOutput()
{
    if (m_scratchPainter.isActive())
        m_scratchPainter.end();
    if (m_painter.isActive())
        m_painter.end();
}

bool PageOutput::startPage(const QSizeF& sizeMm)
{
    if (m_failed)
        return false;
    if (m_pages == 0 || sizeMm != m_lastSizeMm) {
        const QPageLayout layout = pageLayoutFor(sizeMm);
        if (m_printer) {
            // A printer refuses a whole layout whose margins are narrower than its printable
            // area (every zero-margin layout) and keeps its default paper, A4 or letter; the
            // paper and the orientation on their own always reach the print system. The pages
            // are drawn on the full sheet anyway (setFullPage).
            m_printer->setPageSize(layout.pageSize());
            m_printer->setPageOrientation(layout.orientation());
        } else {
            m_device.setPageLayout(layout);
        }
        m_lastSizeMm = sizeMm;
    }
    if (m_pages == 0) {
        if (!m_painter.begin(&m_device)) {
            m_failed = true;
            return false;
        }
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    ++m_pages;
    return true;
}

bool PageOutput::add(const QPicture& page, const QSizeF& sizeMm)
{
    if (!startPage(sizeMm))
        return false;
    playPage(m_painter, page);
    return true;
}

QPainter& PageOutput::beginPage(const QSizeF& sizeMm)
{
    // A run still needs a painter when the page failed, so it draws into a scratch picture that
    // nothing prints.
    QPainter& painter = startPage(sizeMm) ? m_painter : m_scratchPainter;
    if (&painter == &m_scratchPainter)
        m_scratchPainter.begin(&m_scratch);
    painter.save();
    startPageInUnits(painter);
    return painter;
}

void PageOutput::endPage(QList<Placement>&&)
{
    if (m_scratchPainter.isActive()) {
        m_scratchPainter.restore();
        m_scratchPainter.end();
    } else if (m_painter.isActive()) {
        m_painter.restore();
    }
}

bool PageOutput::finish()
{
    // Ending the painter finishes the job, and a failure there counts as a failed output.
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    if (m_printer && m_printer->printerState() == QPrinter::Error)
        m_failed = true;
    return !m_failed && m_pages > 0;
}

}  // namespace report
