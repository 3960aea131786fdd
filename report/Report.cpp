/*
 * Holds a report's page setup and bands and drives its runs. prepare runs ReportRun onto a
 * PictureCanvas whose pages go into the shared ReportPrinter, telling an optional watch the
 * progress; the watch can stop it. Preview, countPages and exportPdf build on that, while print
 * runs again straight onto a printer and takes the page count from a prepared set. The
 * ReportPrinter points back to the report only while the report lives.
 */
#include "report/Report.h"

#include "report/DataSource.h"
#include "report/PageCanvas.h"
#include "report/PageOutput.h"
#include "report/PreviewInterface.h"
#include "report/ReportPrinter.h"
#include "report/ReportRun.h"

#include <QPrinter>

namespace report {

QSizeF PageSetup::sizeMm() const
{
    QSizeF upright;
    switch (paper) {
    case Paper::A4:
        upright = QSizeF(210, 297);
        break;
    case Paper::Letter:
        upright = QSizeF(215.9, 279.4);
        break;
    case Paper::Custom:
        upright = customSizeMm;
        break;
    }
    // Landscape swaps the sides, e.g. A4 becomes 297 x 210.
    return orientation == Orientation::Landscape ? upright.transposed() : upright;
}

Report::Report() : font(report::font(QStringLiteral("Arial"), 10)), m_printer(std::make_shared<ReportPrinter>())
{
    m_printer->m_report = this;
}

// A preview can keep the shared printer after the report is gone, so the back pointer is cleared
// here.
Report::~Report() { m_printer->m_report = nullptr; }

double Report::bandWidth() const
{
    if (bandWidthMm > 0)
        return bandWidthMm;
    return page.sizeMm().width() - page.margins.left - page.margins.right;
}

Band* Report::addBand(BandKind kind, double heightMm, const QString& name)
{
    // Every other kind has at most one band: adding it again only sets the existing band's height.
    if (kind != BandKind::GroupHeader && kind != BandKind::SubDetail) {
        if (Band* existing = band(kind)) {
            existing->height = heightMm;
            return existing;
        }
    }
    static const char* const kindNames[] = {"Title",  "PageHeader", "ColumnHeader", "GroupHeader",
                                            "Detail", "SubDetail",  "Summary",      "PageFooter"};
    const QString bandName =
        name.isEmpty() ? QString::fromLatin1(kindNames[int(kind)]) + QString::number(m_bands.size() + 1) : name;
    m_bands.push_back(std::make_unique<Band>(*this, kind, bandName, heightMm));
    return m_bands.back().get();
}

Band* Report::band(BandKind kind) const
{
    for (const auto& b : m_bands)
        if (b->kind() == kind)
            return b.get();
    return nullptr;
}

Band* Report::band(const QString& name) const
{
    for (const auto& b : m_bands)
        if (b->name() == name)
            return b.get();
    return nullptr;
}

std::vector<Band*> Report::bands(BandKind kind) const
{
    std::vector<Band*> found;
    for (const auto& b : m_bands)
        if (b->kind() == kind)
            found.push_back(b.get());
    return found;
}

Element* Report::element(const QString& name) const
{
    for (const auto& b : m_bands)
        if (Element* e = b->element(name))
            return e;
    return nullptr;
}

bool Report::hasPageCountText() const
{
    for (const auto& b : m_bands)
        for (const auto& e : b->elements())
            if (e->kind() == ElementKind::SystemData
                && static_cast<const SystemData&>(*e).data == SystemDataKind::PageCount)
                return true;
    return false;
}

bool Report::prepare(PreparationWatch* watch)
{
    bool stopped = false;
    return prepare(watch, stopped);
}

bool Report::prepare(PreparationWatch* watch, bool& stopped)
{
    stopped = false;
    ReportPrinter& pages = *m_printer;
    pages.beginPreparing(title);
    // The status ends as finished also when an event throws out of the run.
    struct Finish {
        ReportPrinter& pages;
        bool stopped = false;
        ~Finish()
        {
            if (stopped)
                pages.clear();  // a stopped preparation keeps no pages
            else
                pages.finishPreparing();
        }
    } finish{pages};
    int percentDone = 0;
    PictureCanvas pictures([&](PreparedPage&& page) {
        pages.appendPage(std::move(page));
        // The watch is asked once per page and not again after it has said stop.
        if (watch && !stopped && !watch->update(pages.pageCount(), percentDone))
            stopped = true;
    });
    ReportRun run(
        *this, pictures,
        [&](int percent) {
            percentDone = percent;
            pages.setProgress(percent);
            if (watch && !stopped && !watch->update(pages.pageCount(), percent))
                stopped = true;
        },
        true);
    run.setStop([&stopped] { return stopped; });
    const bool done = run.run();
    if (stopped) {
        // This makes Finish's destructor clear the pages instead of finishing them.
        finish.stopped = true;
        return false;
    }
    // The total is known only after the last page, so it is filled into the pages already made.
    run.fillPageCount(pages);
    return done;
}

int Report::countPages()
{
    // Prepares in full only to count, then clears the shared printer's pages.
    prepare();
    const int count = m_printer->pageCount();
    m_printer->clear();
    return count;
}

bool Report::prepareForPreview(PreviewInterface& preview)
{
    // A report cancelled by its before-print event shows its empty preview, as always; one
    // the user stopped shows nothing.
    const std::unique_ptr<PreparationWatch> watch = preview.watchPreparation(title);
    // expectedPages may be empty, and then the watch's begin is not called.
    if (watch && expectedPages && !watch->begin(expectedPages()))
        return false;
    bool stopped = false;
    prepare(watch.get(), stopped);
    return !stopped;
}

bool Report::preview()
{
    PreviewInterface* shown = previewInterface();
    // Without a registered preview the pages are still prepared, but false tells that nothing was
    // shown.
    if (!shown) {
        prepare();
        return false;
    }
    if (!prepareForPreview(*shown))
        return false;
    shown->Show(m_printer);
    return true;
}

bool Report::previewModal()
{
    PreviewInterface* shown = previewInterface();
    if (!shown) {
        prepare();
        return false;
    }
    if (!prepareForPreview(*shown))
        return false;
    shown->ShowModal(m_printer);
    return true;
}

bool Report::print(QPrinter& printer)
{
    if (printer.docName().isEmpty())
        printer.setDocName(title);
    // The report draws straight onto the printer's pages; a page count comes from a
    // preparation (the preview's, or one made for it now).
    if (hasPageCountText() && m_printer->pageCount() == 0)
        prepare();
    PageOutput output(printer);
    ReportRun run(*this, output, {}, false);
    run.setKnownPageCount(m_printer->pageCount());
    // When the run fails, finish is skipped, and the PageOutput destructor ends any active
    // painter.
    if (!run.run() || !output.finish())
        return false;
    if (afterPrint)
        afterPrint(*this);
    return true;
}

bool Report::exportPdf(const QString& path)
{
    // Reuses pages already prepared, e.g. by a preview, and prepares only when there are none.
    if (m_printer->pageCount() == 0)
        prepare();
    return m_printer->exportPdf(path);
}

}  // namespace report
