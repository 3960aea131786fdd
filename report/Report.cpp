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
    return orientation == Orientation::Landscape ? upright.transposed() : upright;
}

Report::Report() : font(report::font(QStringLiteral("Arial"), 10)), m_printer(std::make_shared<ReportPrinter>())
{
    m_printer->m_report = this;
}

Report::~Report() { m_printer->m_report = nullptr; }

double Report::bandWidth() const
{
    if (bandWidthMm > 0)
        return bandWidthMm;
    return page.sizeMm().width() - page.margins.left - page.margins.right;
}

Band* Report::addBand(BandKind kind, double heightMm, const QString& name)
{
    if (kind != BandKind::GroupHeader && kind != BandKind::SubDetail) {
        if (Band* existing = band(kind)) {
            existing->height = heightMm;
            return existing;
        }
    }
    static const char* const kindNames[] = {"Title", "PageHeader", "ColumnHeader", "GroupHeader",
                                            "Detail", "SubDetail", "Summary", "PageFooter"};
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

bool Report::prepare()
{
    ReportPrinter& pages = *m_printer;
    pages.beginPreparing(title);
    // The status ends as finished also when an event throws out of the run.
    struct Finish {
        ReportPrinter& pages;
        ~Finish() { pages.finishPreparing(); }
    } finish{pages};
    PictureCanvas pictures([&pages](PreparedPage&& page) { pages.appendPage(std::move(page)); });
    ReportRun run(*this, pictures, [&pages](int percent) { pages.setProgress(percent); }, true);
    return run.run();
}

int Report::countPages()
{
    prepare();
    const int count = m_printer->pageCount();
    m_printer->clear();
    return count;
}

bool Report::preview()
{
    prepare();
    PreviewInterface* shown = previewInterface();
    if (!shown)
        return false;
    shown->Show(m_printer);
    return true;
}

bool Report::previewModal()
{
    prepare();
    PreviewInterface* shown = previewInterface();
    if (!shown)
        return false;
    shown->ShowModal(m_printer);
    return true;
}

bool Report::print(QPrinter& printer)
{
    if (printer.docName().isEmpty())
        printer.setDocName(title);
    // The report draws straight onto the printer's pages.
    PageOutput output(printer);
    ReportRun run(*this, output, {}, false);
    if (!run.run() || !output.finish())
        return false;
    if (afterPrint)
        afterPrint(*this);
    return true;
}

bool Report::exportPdf(const QString& path)
{
    if (m_printer->pageCount() == 0)
        prepare();
    return m_printer->exportPdf(path);
}

} // namespace report
