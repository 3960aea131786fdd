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
    const QSizeF upright(std::min(sizeMm.width(), sizeMm.height()), std::max(sizeMm.width(), sizeMm.height()));
    const QPageSize paper(upright, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    const auto orientation = sizeMm.width() > sizeMm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    QPageLayout layout(paper, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

PageOutput::PageOutput(QPagedPaintDevice& device) : m_device(device), m_printer(dynamic_cast<QPrinter*>(&device))
{
    if (m_printer)
        m_printer->setFullPage(true);
}

PageOutput::~PageOutput()
{
    if (m_painter.isActive())
        m_painter.end();
}

bool PageOutput::add(const QPicture& page, const QSizeF& sizeMm)
{
    if (m_failed)
        return false;
    m_device.setPageLayout(pageLayoutFor(sizeMm));
    if (m_pages == 0) {
        if (!m_painter.begin(&m_device)) {
            m_failed = true;
            return false;
        }
    } else if (!m_device.newPage()) {
        m_failed = true;
        return false;
    }
    playPage(m_painter, page);
    ++m_pages;
    return true;
}

bool PageOutput::finish()
{
    if (m_painter.isActive() && !m_painter.end())
        m_failed = true;
    if (m_printer && m_printer->printerState() == QPrinter::Error)
        m_failed = true;
    return !m_failed && m_pages > 0;
}

} // namespace report
