/*
 * Keeps a report's prepared pages as pictures, each with its paper size and the placements
 * recorded on it, and sends them to a painter, a printer, a PDF writer or a page file. The report
 * fills it in order: beginPreparing clears it, appendPage adds each laid-out page, and
 * finishPreparing sets progress to 100 and status to finished. After that, overdrawPage and
 * setPlacement can patch finished pages. Overdrawings are kept as a separate overlay and merged
 * into the page by the const page() through mutable fields. m_firstPlacement holds each page's
 * starting index into m_placements, so a lookup by page scans only that page's slice.
 */
#include "report/ReportPrinter.h"

#include "report/PageCanvas.h"
#include "report/PageFile.h"
#include "report/PageOutput.h"
#include "report/Report.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

namespace report {

// The save and restore around the replay leave the caller's painter state as it was, so pages can
// be played one after another on the same painter.
void playPage(QPainter& painter, const QPicture& page)
{
    painter.save();
    painter.setPen(QPen(Qt::black));
    painter.setBrush(Qt::NoBrush);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setFont(QFont());
    painter.drawPicture(0, 0, page);
    painter.restore();
}

ReportPrinter::ReportPrinter(QObject* parent) : QObject(parent) { }

ReportPrinter::~ReportPrinter() = default;

const QPicture& ReportPrinter::page(int pageNumber) const
{
    Q_ASSERT(pageNumber >= 1 && pageNumber <= pageCount());
    const StoredPage& stored = m_pages[std::size_t(pageNumber - 1)];
    // The first use of an overlaid page merges the overlay into one picture and drops it, so later
    // calls return the merged picture without replaying twice.
    if (stored.overlaid) {
        QPicture merged;
        QPainter painter(&merged);
        playPage(painter, stored.picture);
        playPage(painter, stored.overlay);
        painter.end();
        stored.picture = std::move(merged);
        stored.overlay = QPicture();
        stored.overlaid = false;
    }
    return stored.picture;
}

QSizeF ReportPrinter::pageSizeMm(int pageNumber) const
{
    if (pageNumber < 1 || pageNumber > pageCount())
        return {};
    return m_pages[std::size_t(pageNumber - 1)].sizeMm;
}

QList<Placement> ReportPrinter::placementsOnPage(int pageNumber) const
{
    QList<Placement> found;
    for (const Placement& p : placementRange(pageNumber))
        if (p.page == pageNumber)
            found.append(p);
    return found;
}

std::span<const Placement> ReportPrinter::placementRange(int pageNumber) const
{
    if (pageNumber < 1 || std::size_t(pageNumber) > m_firstPlacement.size())
        return {};
    // The page's slice runs from its own start to the next page's start, or to the end for the
    // last page. For example, pages with 3 and 2 placements have starts {0, 3}, so page 2 spans
    // indices 3 to 5. Pages read by loadPages have no starts, so the span is empty.
    const qsizetype first = m_firstPlacement[std::size_t(pageNumber - 1)];
    const qsizetype end = std::size_t(pageNumber) < m_firstPlacement.size() ? m_firstPlacement[std::size_t(pageNumber)]
                                                                            : m_placements.size();
    return std::span<const Placement>(m_placements.constData() + first, std::size_t(end - first));
}

QList<Placement> ReportPrinter::placementsNamed(const QString& elementName) const
{
    QList<Placement> found;
    for (const Placement& p : m_placements)
        if (!p.isBand && p.name == elementName)
            found.append(p);
    return found;
}

std::optional<Placement> ReportPrinter::placement(int pageNumber, const QString& elementName) const
{
    for (const Placement& p : placementRange(pageNumber))
        if (p.page == pageNumber && !p.isBand && p.name == elementName)
            return p;
    return std::nullopt;
}

void ReportPrinter::renderPage(QPainter& painter, int pageNumber) const
{
    if (pageNumber >= 1 && pageNumber <= pageCount())
        playPage(painter, page(pageNumber));
}

bool ReportPrinter::printPages(QPrinter& printer, int from, int to) const
{
    // A negative or too large `to` means the last page, and `from` is raised to 1. With 5 pages,
    // from 3 and to -1 give pages 3 to 5. With no pages, `from` is greater than `to` and nothing
    // prints.
    if (to < 0 || to > pageCount())
        to = pageCount();
    from = std::max(from, 1);
    if (from > to)
        return false;
    PageOutput output(printer);
    for (int n = from; n <= to; ++n)
        if (!output.add(page(n), pageSizeMm(n)))
            break;
    return output.finish();
}

bool ReportPrinter::printReport(QPrinter& printer) { return m_report ? m_report->print(printer) : printPages(printer); }

bool ReportPrinter::exportPdf(const QString& path) const
{
    if (pageCount() == 0)
        return false;
    QPdfWriter writer(path);
    writer.setTitle(m_title);
    writer.setCreator(QCoreApplication::applicationName());
    // The PDF is written at 1200 dots per inch, and the title comes from the preparation or
    // setTitle.
    writer.setResolution(1200);
    PageOutput output(writer);
    for (int n = 1; n <= pageCount(); ++n)
        if (!output.add(page(n), pageSizeMm(n)))
            break;
    return output.finish();
}

bool ReportPrinter::savePages(const QString& path, int from, int to) const
{
    if (to < 0 || to > pageCount())
        to = pageCount();
    from = std::max(from, 1);
    PageFileWriter writer;
    // The header's page count is the size of the clamped range, never below 0.
    if (!writer.open(path, std::max(0, to - from + 1)))
        return false;
    for (int n = from; n <= to; ++n) {
        const QPicture& picture = page(n);
        writer.writePage(pageSizeMm(n), QByteArray(picture.data(), picture.size()));
    }
    return writer.commit();
}

bool ReportPrinter::loadPages(const QString& path)
{
    PageFileReader reader;
    if (!reader.open(path))
        return false;
    // Pages are read into a local vector, so a failed or empty page leaves the pages already held
    // unchanged.
    std::vector<StoredPage> pages;
    pages.reserve(std::size_t(reader.pageCount()));
    for (int n = 0; n < reader.pageCount(); ++n) {
        QSizeF size;
        QByteArray data;
        if (!reader.readPage(size, data))
            return false;
        if (data.isEmpty())
            return false;
        StoredPage stored;
        stored.sizeMm = size;
        stored.picture.setData(data.constData(), uint(data.size()));
        pages.push_back(std::move(stored));
    }
    m_pages = std::move(pages);
    // Loaded pages carry no placements, so the placement lists and page starts are emptied
    // together with the pages.
    m_placements.clear();
    m_firstPlacement.clear();
    m_progress = 0;
    setStatus(Status::Finished);
    return true;
}

void ReportPrinter::previewClosed() { emit closed(); }

void ReportPrinter::beginPreparing(const QString& title)
{
    m_pages.clear();
    m_placements.clear();
    m_firstPlacement.clear();
    m_title = title;
    m_progress = 0;
    setStatus(Status::Busy);
}

void ReportPrinter::appendPage(PreparedPage&& page)
{
    // The current size is pushed before the page's placements are appended, so it is the index of
    // this page's first placement.
    m_firstPlacement.push_back(m_placements.size());
    m_placements.append(std::move(page.placements));
    StoredPage stored;
    stored.picture = std::move(page.picture);
    stored.sizeMm = page.sizeMm;
    m_pages.push_back(std::move(stored));
    // The signal carries the new count, which is the number of the page just added.
    emit pageAvailable(pageCount());
    // Long preparations let the window system repaint now and then.
    if (pageCount() % 50 == 0 && QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void ReportPrinter::setProgress(int percent)
{
    // Progress and status signals fire only on a change, so repeated equal values stay silent.
    if (percent == m_progress)
        return;
    m_progress = percent;
    emit progressChanged(percent);
}

void ReportPrinter::finishPreparing()
{
    setProgress(100);
    setStatus(Status::Finished);
}

void ReportPrinter::overdrawPage(int pageNumber, const std::function<void(QPainter& painter)>& draw)
{
    if (pageNumber < 1 || pageNumber > pageCount())
        return;
    StoredPage& stored = m_pages[std::size_t(pageNumber - 1)];
    QPicture overlay;
    QPainter painter(&overlay);
    // An earlier overlay is replayed into the new one, so successive overdrawings of a page
    // accumulate instead of replacing each other.
    if (stored.overlaid)
        playPage(painter, stored.overlay);
    // The painter is put into the same picture units the page was laid out in, so the callback
    // draws with the page's coordinates.
    startPageInUnits(painter);
    draw(painter);
    painter.end();
    stored.overlay = std::move(overlay);
    stored.overlaid = true;
}

void ReportPrinter::setPlacement(int pageNumber, const QString& elementName, const QString& text, const QRectF& rectMm)
{
    if (pageNumber < 1 || std::size_t(pageNumber) > m_firstPlacement.size())
        return;
    const qsizetype end = std::size_t(pageNumber) < m_firstPlacement.size() ? m_firstPlacement[std::size_t(pageNumber)]
                                                                            : m_placements.size();
    // Every placement of that name on the page is updated, not only the first one.
    for (qsizetype i = m_firstPlacement[std::size_t(pageNumber - 1)]; i < end; ++i) {
        Placement& p = m_placements[i];
        if (p.page == pageNumber && !p.isBand && p.name == elementName) {
            p.text = text;
            p.rectMm = rectMm;
        }
    }
}

void ReportPrinter::clear()
{
    m_pages.clear();
    m_placements.clear();
    m_firstPlacement.clear();
    m_progress = 0;
    setStatus(Status::Idle);
}

void ReportPrinter::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged(status);
}

}  // namespace report
