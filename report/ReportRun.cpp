/*
 * Lays a Report out onto a PageCanvas one page at a time. run() fires the report's before-print
 * event, then walks the rows, printing changed group headers, the detail and the sub-details for
 * each record, and finally the summary. Every band goes through printBand: the band's before-print
 * event, layBand (which measures its elements into Laid items and returns the band's height), a
 * page-break check, and drawBand, which paints the band and records placements. beginPage and
 * finishPage bracket each page with headers, title, column header and footer; m_y is the writing
 * position and m_bottom the limit above the footer. Page-count texts are deferred while the count
 * is unknown and drawn later by fillPageCount into the finished ReportPrinter.
 */
#include "report/ReportRun.h"

#include "core/Date.h"
#include "report/Band.h"
#include "report/DataSource.h"
#include "report/PageCanvas.h"
#include "report/Report.h"
#include "report/ReportPrinter.h"
#include "report/Units.h"

#include <QPen>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

// This tolerance keeps a band whose bottom meets the limit only by floating-point rounding from
// being pushed to the next page.
constexpr double kEpsilonMm = 1e-6;

QRectF toUnits(const QRectF& mm)
{
    return QRectF(mmToUnits(mm.left()), mmToUnits(mm.top()), mmToUnits(mm.width()), mmToUnits(mm.height()));
}

QPointF toUnits(double xMm, double yMm) { return QPointF(mmToUnits(xMm), mmToUnits(yMm)); }

bool isHeaderBand(BandKind kind) { return kind == BandKind::PageHeader || kind == BandKind::ColumnHeader; }

// For a 50 mm box and a 30 mm line, centred text is offset by 10 mm and right-aligned text by 20
// mm. A line wider than its box gets a negative offset.
double alignedOffset(Align alignment, double boxWidth, double textWidth)
{
    switch (alignment) {
    case Align::Left:
        return 0;
    case Align::Center:
        return (boxWidth - textWidth) / 2;
    case Align::Right:
        return boxWidth - textWidth;
    }
    return 0;
}

// The picture's own size in mm: by its resolution, else at 96 dots per inch.
QSizeF naturalSizeMm(const QImage& image)
{
    // 96 dots per inch is 96 / 0.0254, about 3779.5 dots per metre, so an image 378 pixels wide
    // measures about 100 mm.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return QSizeF(image.width() / dpmX * 1000, image.height() / dpmY * 1000);
}

}  // namespace

ReportRun::ReportRun(Report& report, PageCanvas& canvas, Progress progress, bool recordPlacements)
    : m_report(report), m_canvas(canvas), m_progress(std::move(progress)), m_recordPlacements(recordPlacements)
{ }

ReportRun::~ReportRun() = default;

bool ReportRun::run()
{
    Report& r = m_report;
    // The page and record numbers are reset before the event runs, so it sees the report as at the
    // start of a run.
    r.m_pageNumber = 0;
    r.m_recordNumber = 0;
    bool go = true;
    if (r.beforePrint)
        r.beforePrint(r, go);
    if (!go)
        return false;

    m_pageSize = r.page.sizeMm();
    m_date = r.printDate.isValid() ? r.printDate : core::Date::today().toQDate();
    DataSource* rows = r.source;
    if (rows)
        rows->first();
    // An empty source with printIfEmpty off ends the run as a success without beginning any page.
    if (rows && rows->eof() && !r.printIfEmpty)
        return true;

    beginPage();
    // Without a source, the detail and sub-details print once, as record 1.
    if (!rows) {
        r.m_recordNumber = 1;
        printRecord();
    } else {
        const std::vector<Band*> groups = r.bands(BandKind::GroupHeader);
        m_groupValues.assign(groups.size(), QVariant());
        bool firstRecord = true;
        while (!rows->eof()) {
            ++r.m_recordNumber;
            // A change in an outer group starts every inner group again.
            std::size_t changed = groups.size();
            // `changed` becomes the first group whose value differs from the previous record's
            // (every group on the first record). For example, with two groups where the outer
            // value stays the same and the inner one changes, only the inner header prints. All
            // stored values are updated either way.
            for (std::size_t i = 0; i < groups.size(); ++i) {
                const QVariant value = groups[i]->groupValue(*rows);
                if (changed == groups.size() && (firstRecord || value != m_groupValues[i]))
                    changed = i;
                m_groupValues[i] = value;
            }
            for (std::size_t i = changed; i < groups.size(); ++i)
                printBand(groups[i], rows);
            firstRecord = false;
            printRecord();
            rows->next();
            reportProgress();
            // The stop check runs after each whole record, so a stop never cuts a record in half,
            // and it skips the summary.
            if (m_stop && m_stop())
                return true;
        }
    }
    printBand(r.band(BandKind::Summary), rows);
    // Passing true marks the last page, so lastPageFooter decides whether its footer prints.
    finishPage(true);
    return true;
}

void ReportRun::reportProgress()
{
    if (!m_progress)
        return;
    const DataSource* rows = m_report.source;
    // The record count is asked for once and cached; -1 without a source. A count of 0 or less
    // means no progress is reported.
    if (!m_sourceCount)
        m_sourceCount = rows ? rows->recordCount() : -1;
    const int count = *m_sourceCount;
    if (count <= 0)
        return;
    // The product is taken in 64 bits to avoid overflow. For example, record 5 of 250 gives 2 %.
    // Only a changed percentage is passed on.
    const int percent = std::min(100, int(qint64(m_report.m_recordNumber) * 100 / count));
    if (percent != m_lastPercent) {
        m_lastPercent = percent;
        m_progress(percent);
    }
}

void ReportRun::printRecord()
{
    // The room kept free is the summary's height on the last record, so that record moves to a new
    // page together with the summary instead of leaving the summary alone.
    printBand(m_report.band(BandKind::Detail), m_report.source, true, roomForSummary());
    printSubDetails();
}

double ReportRun::roomForSummary()
{
    const Band* summary = m_report.band(BandKind::Summary);
    const DataSource* rows = m_report.source;
    // Room is kept only when the summary is enabled, asks to stay with the last detail, and the
    // current record number equals the source's record count.
    if (!summary || !summary->enabled || !summary->keepWithLastDetail || !rows
        || rows->recordCount() != m_report.m_recordNumber)
        return 0;
    // The summary is laid out into a throwaway list only to learn its height.
    std::vector<Laid> laid;
    return layBand(*summary, rows, laid);
}

void ReportRun::printSubDetails()
{
    const DataSource* master = m_report.source;
    for (Band* sub : m_report.bands(BandKind::SubDetail)) {
        DataSource* rows = sub->source;
        if (!sub->enabled || !rows)
            continue;
        // A sub-detail is linked only when both field names are set. Each one rewinds its own
        // source and scans all of its rows; an unlinked sub-detail prints every row.
        const bool linked = !sub->masterField.isEmpty() && !sub->detailField.isEmpty();
        const QVariant key = linked && master ? master->value(sub->masterField) : QVariant();
        for (rows->first(); !rows->eof(); rows->next()) {
            if (!linked || rows->value(sub->detailField) == key)
                printBand(sub, rows);
        }
    }
}

void ReportRun::beginPage()
{
    Report& r = m_report;
    ++m_pageNumber;
    r.m_pageNumber = m_pageNumber;
    m_placements.clear();
    m_painter = &m_canvas.beginPage(m_pageSize);
    // Each page is a fresh painter, so the cached font and pen are forgotten and are set again on
    // first use.
    m_currentFont = nullptr;
    m_textPen.reset();

    m_y = r.page.margins.top;
    m_bodyPrinted = false;
    const Band* footer = r.band(BandKind::PageFooter);
    // The footer's design height is reserved above the bottom margin. For example, A4 at 297 mm
    // with a 10 mm margin and a 15 mm footer gives a limit of 272 mm.
    m_bottom = m_pageSize.height() - r.page.margins.bottom - (footer && footer->enabled ? footer->height : 0);

    // The header bands are printed with breaks disabled, so they never start a page of their own.
    // The title prints only on page 1, below the page header.
    if (m_pageNumber > 1 || r.firstPageHeader)
        printBand(r.band(BandKind::PageHeader), r.source, false);
    if (m_pageNumber == 1)
        printBand(r.band(BandKind::Title), r.source, false);
    printBand(r.band(BandKind::ColumnHeader), r.source, false);
}

void ReportRun::finishPage(bool lastPage)
{
    Report& r = m_report;
    Band* footer = r.band(BandKind::PageFooter);
    if (footer && footer->enabled && (!lastPage || r.lastPageFooter)) {
        bool print = true;
        if (footer->beforePrint)
            footer->beforePrint(*footer, print);
        if (print) {
            std::vector<Laid> laid;
            const double height = layBand(*footer, r.source, laid);
            // The footer is anchored to the bottom margin by its laid-out height, which may exceed
            // its design height, rather than drawn at m_y.
            drawBand(*footer, m_pageSize.height() - r.page.margins.bottom - height, height, laid);
        }
        if (footer->afterPrint)
            footer->afterPrint(*footer, print);
    }
    m_painter = nullptr;
    // The page's placements go to the canvas with the page, and the painter pointer is dropped
    // because the canvas ends that page's painter.
    m_canvas.endPage(std::move(m_placements));
    m_placements.clear();
}

void ReportRun::newPage()
{
    finishPage(false);
    beginPage();
}

bool ReportRun::printBand(Band* band, const DataSource* rows, bool mayBreakPage, double keepRoomMm)
{
    // A missing or disabled band fires no event.
    if (!band || !band->enabled)
        return false;
    bool print = true;
    if (band->beforePrint)
        band->beforePrint(*band, print);
    if (!print) {
        // A band cancelled by its before-print event still gets its after-print event, with false.
        if (band->afterPrint)
            band->afterPrint(*band, false);
        return false;
    }
    std::vector<Laid> laid;
    double height = layBand(*band, rows, laid);
    // A band that does not fit goes to the next page, unless the page holds nothing but
    // its headers: then it prints where it is rather than on page after empty page.
    if (mayBreakPage && m_bodyPrinted && (band->forceNewPage || m_y + height + keepRoomMm > m_bottom + kEpsilonMm)) {
        newPage();
        laid.clear();
        // The band is laid out again because the page number in its context has changed.
        height = layBand(*band, rows, laid);  // its texts may show the new page number
    }
    drawBand(*band, m_y, height, laid);
    m_y += height;
    // Headers never count as body, so a page holding only headers is treated as empty by the break
    // check.
    if (!isHeaderBand(band->kind()))
        m_bodyPrinted = true;
    if (band->afterPrint)
        band->afterPrint(*band, true);
    return true;
}

double ReportRun::layBand(const Band& band, const DataSource* rows, std::vector<Laid>& laid)
{
    // The context is rebuilt for each band, so texts see the current page and record numbers and
    // the page count as known to this run.
    m_context = PrintContext{rows,   m_pageNumber,        m_report.m_recordNumber, m_knownPageCount,
                             m_date, m_report.dateFormat, m_report.title};
    double height = band.height;
    for (const auto& element : band.elements()) {
        if (!element->enabled)
            continue;
        Laid item{element.get(), {}, {}, nullptr, 0, 0, {}};
        switch (element->kind()) {
        case ElementKind::Label:
        case ElementKind::DataText:
        case ElementKind::Memo:
        case ElementKind::SystemData: {
            layText(item, band);
            const auto& text = static_cast<const TextElement&>(*element);
            if (text.autoStretch) {
                const double designHeight = text.height > 0 ? text.height : unitsToMm(item.font->metrics.height());
                // The band grows by however much a stretching text's box exceeds its design
                // height. For example, an 8 mm band, a 5 mm text and a 12 mm box give 8 + 12 - 5 =
                // 15 mm.
                height = std::max(height, band.height + item.box.height() - designHeight);
            }
            break;
        }
        case ElementKind::Picture: {
            const auto& picture = static_cast<const Picture&>(*element);
            QSizeF size(picture.width, picture.height);
            // A picture without a positive width and height takes its image's natural size.
            if ((size.width() <= 0 || size.height() <= 0) && !picture.image.isNull())
                size = naturalSizeMm(picture.image);
            item.box = QRectF(QPointF(picture.left, picture.top), size);
            break;
        }
        case ElementKind::Shape: {
            const auto& shape = static_cast<const Shape&>(*element);
            // A shape without a width reaches the band's right edge, and one without a height
            // reaches the band's bottom. A horizontal line keeps its own height, and a vertical
            // line its own width.
            const double width = shape.width > 0 ? shape.width : band.width() - shape.left;
            const double heightMm =
                shape.height > 0 || shape.shape == ShapeKind::HorizontalLine ? shape.height : band.height - shape.top;
            item.box =
                QRectF(shape.left, shape.top, shape.shape == ShapeKind::VerticalLine ? shape.width : width, heightMm);
            break;
        }
        }
        laid.push_back(std::move(item));
    }
    return height;
}

void ReportRun::fillPageCount(ReportPrinter& pages)
{
    // The last layout context is reused with the final page count filled in.
    PrintContext context = m_context;
    context.pageCount = pages.pageCount();
    for (const LateText& late : m_lateTexts) {
        const QString printed = late.element->printText(context);
        const TextBlock text = layoutText(printed, *late.font, std::nullopt);
        const double ascent = unitsToMm(late.font->metrics.ascent());
        const double width = text.widths.empty() ? 0 : unitsToMm(text.widths.front());
        const double x = late.box.left() + alignedOffset(late.element->alignment, late.box.width(), width);
        // The overlay starts from a fresh painter, so font and pen are set explicitly. Only the
        // text's first line is drawn.
        pages.overdrawPage(late.page, [&](QPainter& painter) {
            painter.setFont(late.font->unitFont);
            painter.setPen(QPen(late.element->color));
            if (!text.lines.isEmpty())
                painter.drawText(toUnits(x, late.box.top() + ascent), text.lines.front());
        });
        // This replaces the zero-width placement recorded when the text was deferred with the
        // printed text and its real extent.
        pages.setPlacement(late.page, late.element->name(), printed,
                           QRectF(x, late.box.top(), width, unitsToMm(late.font->metrics.height())));
    }
    // Clearing the list means a second call draws nothing twice.
    m_lateTexts.clear();
}

void ReportRun::layText(Laid& item, const Band& band)
{
    const auto& text = static_cast<const TextElement&>(*item.element);
    const FontCache::Entry& font = m_fonts.get(text.font ? *text.font : m_report.font);
    item.font = &font;
    item.printedText = text.printText(m_context);

    const double boxLeft = text.alignToBand ? 0 : text.left;
    double boxWidth = text.alignToBand ? band.width() : text.width;
    std::optional<double> wrapWidth;
    if (text.wordWrap && boxWidth > 0)
        wrapWidth = mmToUnits(boxWidth);
    item.text = layoutText(item.printedText, font, wrapWidth);
    // No text runs past the band's edges, however long the value: what does not fit in the
    // room between its box and the edge it grows towards is cut.
    const double bandWidth = band.width();
    // A left-aligned text grows to the right, so its room is the distance to the band's right
    // edge. A right-aligned text grows to the left, so its room reaches the band's left edge.
    double room = bandWidth - boxLeft;
    if (boxWidth > 0 && text.alignment == Align::Right)
        room = boxLeft + boxWidth;
    else if (boxWidth > 0 && text.alignment == Align::Center)
        room = 2 * std::min(boxLeft + boxWidth / 2, bandWidth - boxLeft - boxWidth / 2);
    if (room > 0 && mmToUnits(room) < item.text.maxWidth)
        cutLines(item.text, font, mmToUnits(room));
    // A box without a width is as wide as the widest line that remains after cutting.
    if (boxWidth <= 0)
        boxWidth = unitsToMm(item.text.maxWidth);

    item.lineHeightMm = unitsToMm(font.metrics.lineSpacing());
    const double oneLine = unitsToMm(font.metrics.height());
    const int lines = int(item.text.lines.size());
    // The content is one full line height plus one line spacing for each further line.
    const double contentHeight = (lines - 1) * item.lineHeightMm + oneLine;
    double boxHeight = text.height > 0 ? text.height : contentHeight;
    if (text.autoStretch)
        boxHeight = std::max(boxHeight, contentHeight);
    item.visibleLines = lines;
    if (text.height > 0 && !text.autoStretch) {
        // A box of fixed height shows the lines that fit, and at least the first.
        const int fit = 1 + int(std::floor((boxHeight - oneLine) / item.lineHeightMm + 1e-9));
        item.visibleLines = std::clamp(fit, 1, lines);
    }
    item.box = QRectF(boxLeft, text.top, boxWidth, boxHeight);
}

void ReportRun::drawBand(const Band& band, double topMm, double heightMm, const std::vector<Laid>& laid)
{
    const double left = m_report.page.margins.left;
    const QRectF rect(left, topMm, band.width(), heightMm);
    if (band.color.alpha() > 0)
        m_painter->fillRect(toUnits(rect), band.color);
    drawFrame(band.frame, rect);
    place(band.name(), QString(), QString(), rect, true);
    for (const Laid& item : laid)
        drawElement(item, left, topMm, band.name());
}

void ReportRun::drawElement(const Laid& item, double bandLeftMm, double bandTopMm, const QString& bandName)
{
    const Element& element = *item.element;
    const QRectF box = item.box.translated(bandLeftMm, bandTopMm);
    switch (element.kind()) {
    case ElementKind::Label:
    case ElementKind::DataText:
    case ElementKind::Memo:
    case ElementKind::SystemData: {
        const auto& text = static_cast<const TextElement&>(element);
        // While the page count is unknown, only the background and frame of a page-count text are
        // drawn. Its text is queued for fillPageCount, and a zero-width placement holds its spot.
        if (m_knownPageCount == 0 && element.kind() == ElementKind::SystemData
            && static_cast<const SystemData&>(element).data == SystemDataKind::PageCount) {
            if (text.background.alpha() > 0)
                m_painter->fillRect(toUnits(box), text.background);
            drawFrame(text.frame, box);
            m_lateTexts.push_back(LateText{m_pageNumber, &text, item.font, box});
            place(bandName, element.name(), QString(), QRectF(box.topLeft(), QSizeF(0, box.height())), false);
            break;
        }
        if (text.background.alpha() > 0)
            m_painter->fillRect(toUnits(box), text.background);
        if (m_currentFont != item.font) {
            m_painter->setFont(item.font->unitFont);
            m_currentFont = item.font;
        }
        // A pen only when it changes: each one is a command of the page, kept and played again.
        if (m_textPen != text.color) {
            m_painter->setPen(QPen(text.color));
            m_textPen = text.color;
        }
        const double ascent = unitsToMm(item.font->metrics.ascent());
        const double oneLine = unitsToMm(item.font->metrics.height());
        // The extent starts inverted so that the first visible line sets both edges. If it stays
        // inverted, it collapses to zero width at the left.
        double extentLeft = box.right();
        double extentRight = box.left();
        for (int i = 0; i < item.visibleLines; ++i) {
            const double width = unitsToMm(item.text.widths[i]);
            const double x = box.left() + alignedOffset(text.alignment, box.width(), width);
            const double y = box.top() + i * item.lineHeightMm;
            // Each line is drawn on its baseline, one ascent below the line's top.
            if (!item.text.lines[i].isEmpty())
                m_painter->drawText(toUnits(x, y + ascent), item.text.lines[i]);
            extentLeft = std::min(extentLeft, x);
            extentRight = std::max(extentRight, x + width);
        }
        if (extentRight < extentLeft)
            extentRight = extentLeft;
        // For texts the frame is drawn after the lines, on top of them.
        drawFrame(text.frame, box);
        const double extentHeight = (item.visibleLines - 1) * item.lineHeightMm + oneLine;
        place(bandName, element.name(), item.printedText,
              QRectF(extentLeft, box.top(), extentRight - extentLeft, extentHeight), false);
        break;
    }
    case ElementKind::Picture: {
        const auto& picture = static_cast<const Picture&>(element);
        if (!picture.image.isNull()) {
            if (picture.stretch) {
                m_painter->drawImage(toUnits(box), picture.image);
            } else {
                // An unstretched image is drawn at its natural size and clipped to its box. Saving
                // and restoring removes the clip afterwards.
                m_painter->save();
                m_painter->setClipRect(toUnits(box));
                m_painter->drawImage(toUnits(QRectF(box.topLeft(), naturalSizeMm(picture.image))), picture.image);
                m_painter->restore();
            }
        }
        drawFrame(picture.frame, box);
        place(bandName, element.name(), QString(), box, false);
        break;
    }
    case ElementKind::Shape: {
        const auto& shape = static_cast<const Shape&>(element);
        QPen pen(shape.penColor, mmToUnits(shape.penWidthMm));
        // A flat cap makes a line end exactly at the box's edges. Changing the pen invalidates the
        // cached text pen.
        pen.setCapStyle(Qt::FlatCap);
        m_painter->setPen(pen);
        m_textPen.reset();
        m_painter->setBrush(shape.brushColor.alpha() > 0 ? QBrush(shape.brushColor) : QBrush(Qt::NoBrush));
        switch (shape.shape) {
        case ShapeKind::HorizontalLine: {
            const double y = box.center().y();
            m_painter->drawLine(toUnits(box.left(), y), toUnits(box.right(), y));
            break;
        }
        case ShapeKind::VerticalLine: {
            const double x = box.center().x();
            m_painter->drawLine(toUnits(x, box.top()), toUnits(x, box.bottom()));
            break;
        }
        case ShapeKind::Rectangle:
            m_painter->drawRect(toUnits(box));
            break;
        case ShapeKind::Ellipse:
            m_painter->drawEllipse(toUnits(box));
            break;
        }
        // The brush is cleared again so that frames and later drawing are not filled.
        m_painter->setBrush(Qt::NoBrush);
        drawFrame(shape.frame, box);
        place(bandName, element.name(), QString(), box, false);
        break;
    }
    }
}

void ReportRun::drawFrame(const Frame& frame, const QRectF& rectMm)
{
    if (!frame.any())
        return;
    QPen pen(frame.color, mmToUnits(frame.widthMm));
    // A square cap lets the frame's sides meet fully at the corners.
    pen.setCapStyle(Qt::SquareCap);
    m_painter->setPen(pen);
    m_textPen.reset();
    const QRectF r = toUnits(rectMm);
    if (frame.top)
        m_painter->drawLine(r.topLeft(), r.topRight());
    if (frame.bottom)
        m_painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.left)
        m_painter->drawLine(r.topLeft(), r.bottomLeft());
    if (frame.right)
        m_painter->drawLine(r.topRight(), r.bottomRight());
}

void ReportRun::place(const QString& band, const QString& name, const QString& text, const QRectF& rectMm, bool isBand)
{
    // Placements are only kept when the run was created with recording on.
    if (m_recordPlacements)
        m_placements.append(Placement{m_pageNumber, band, name, text, rectMm, isBand});
}

}  // namespace report
