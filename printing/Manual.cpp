/*
 * Writes the help HTML as an A4 PDF manual: a drawn cover, a generated contents table that lists
 * each level-2 heading with its page, then the help text split into pages, each with a centred
 * footer. Body and contents are QTextDocuments laid out on the PDF writer itself at 300 dpi, with
 * the page height less the footer, so their page breaks match the printed pages. Every page number
 * is worked out before anything is drawn. The result carries either an error text, or success with
 * the page count and the topics.
 */
#include "printing/Manual.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace printing {

namespace {

constexpr double MarginMm = 20;
constexpr double FooterMm = 10;
constexpr int Resolution = 300;
const QString FontFamily = QStringLiteral("Liberation Sans");

// Example: 20 mm gives 20 * 300 / 25.4 ≈ 236.2 device pixels.
double mm(double millimetres) { return millimetres * Resolution / 25.4; }

// The title and the list of links at the top of the help file: the cover and the printed
// contents take their place.
QString bodyOf(QString html)
{
    static const QRegularExpression title(QStringLiteral("<h1>.*?</h1>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression links(QStringLiteral("<p>\\s*Contents:.*?</p>"),
                                          QRegularExpression::DotMatchesEverythingOption
                                              | QRegularExpression::CaseInsensitiveOption);
    // The patterns are non-greedy, so each match stops at its own closing tag and does not swallow
    // the text between two headings.
    html.remove(title);
    html.remove(links);
    return html;
}

void prepare(QTextDocument& doc, QPaintDevice* device, const QSizeF& pageSize)
{
    // Laying out on the writer gives the same font metrics as the painted pages, so the page
    // breaks agree.
    doc.documentLayout()->setPaintDevice(device);
    doc.setDefaultFont(QFont(FontFamily, 11));
    doc.setPageSize(pageSize);
}

// The page of the document (from 0) that the block's first line is printed on.
int pageOf(const QTextBlock& block, double pageHeight)
{
    const QTextLayout* layout = block.layout();
    // The block's position plus its first line's offset. Example: with a text page about 2917
    // pixels high (257 mm less the 10 mm footer), y 6000 gives page 2.
    const double y = layout->position().y() + (layout->lineCount() > 0 ? layout->lineAt(0).y() : 0);
    return int(y / pageHeight);
}

QString contentsHtml(const QList<ManualTopic>& topics)
{
    QString html = QStringLiteral("<h1>Contents</h1><table width=\"100%\" cellpadding=\"3\">");
    for (const ManualTopic& t : topics)
        html +=
            QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>").arg(t.title.toHtmlEscaped()).arg(t.page);
    return html + QStringLiteral("</table>");
}

void drawDocumentPage(QPainter& painter, QTextDocument& doc, int page)
{
    const QSizeF size = doc.pageSize();
    painter.save();
    // Shifts the chosen page up to the top. The clip keeps the slices of the pages before and
    // after it from being drawn.
    painter.translate(0, -page * size.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, page * size.height(), size.width(), size.height());
    painter.setClipRect(context.clip);
    doc.documentLayout()->draw(&painter, context);
    painter.restore();
}

void drawFooter(QPainter& painter, const QRectF& area, const QString& text)
{
    painter.save();
    painter.setFont(QFont(FontFamily, 9));
    // The footer is centred at the bottom of the strip below the text area.
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, text);
    painter.restore();
}

void drawCover(QPainter& painter, double width, double height, const QString& version)
{
    painter.save();
    painter.setFont(QFont(FontFamily, 36, QFont::Bold));
    // The cover block starts at 28% of the page height, and each following line is placed a fixed
    // number of millimetres below it.
    painter.drawText(QRectF(0, height * 0.28, width, mm(20)), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Zovidu"));
    painter.setFont(QFont(FontFamily, 20));
    painter.drawText(QRectF(0, height * 0.28 + mm(22), width, mm(12)), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Manual"));
    painter.setFont(QFont(FontFamily, 12));
    painter.drawText(QRectF(0, height * 0.28 + mm(40), width, mm(8)), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Invoices, payments and simple books"));
    // With an empty version, the version line is left out.
    if (!version.isEmpty())
        painter.drawText(QRectF(0, height * 0.28 + mm(48), width, mm(8)), Qt::AlignHCenter | Qt::AlignVCenter,
                         QStringLiteral("Version %1").arg(version));
    painter.restore();
}

}  // namespace

ManualResult writeManual(const QString& helpHtml, const QString& pdfPath, const QString& version)
{
    ManualResult result;
    QPdfWriter writer(pdfPath);
    writer.setResolution(Resolution);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
    writer.setTitle(QStringLiteral("Zovidu Manual"));
    writer.setCreator(QStringLiteral("Zovidu"));

    const double width = writer.width();
    // Width and height are the area inside the 20 mm margins, in device pixels.
    const double height = writer.height();
    const QSizeF textPage(width, height - mm(FooterMm));

    QTextDocument body;
    prepare(body, &writer, textPage);
    body.setHtml(bodyOf(helpHtml));
    // Nothing is left once the title and links are removed, so no pages are drawn.
    if (body.isEmpty()) {
        result.error = QStringLiteral("The help file has no text to print.");
        return result;
    }

    // The contents' length does not depend on the page numbers in it: lay it out once with
    // the topics, then number them past the cover and the contents.
    body.documentLayout()->documentSize();  // lays the whole text out: the blocks get their places
    QList<ManualTopic> topics;
    QList<int> bodyPages;
    for (QTextBlock b = body.begin(); b.isValid(); b = b.next()) {
        // Only level-2 headings with some text become topics; their body page is recorded from 0.
        if (b.blockFormat().headingLevel() == 2 && !b.text().trimmed().isEmpty()) {
            topics.append({b.text().trimmed(), 0});
            bodyPages.append(pageOf(b, textPage.height()));
        }
    }
    QTextDocument contents;
    prepare(contents, &writer, textPage);
    contents.setHtml(contentsHtml(topics));
    // Example: the cover is page 1 and a one-page contents is page 2, so body page 0 prints as 2 +
    // 1 + 0 = page 3.
    const int firstBodyPage = 2 + contents.pageCount();
    for (int i = 0; i < topics.size(); ++i)
        topics[i].page = firstBodyPage + bodyPages[i];
    // The second layout replaces the 0 placeholders with the real page numbers.
    contents.setHtml(contentsHtml(topics));

    QPainter painter;
    // begin() fails when the PDF cannot be opened for writing.
    if (!painter.begin(&writer)) {
        result.error =
            QStringLiteral("The manual could not be written to \"%1\".").arg(QFileInfo(pdfPath).absoluteFilePath());
        return result;
    }
    const QRectF footer(0, textPage.height(), width, mm(FooterMm));
    // Counts printed pages from 1 for the cover, which gets no footer.
    int page = 1;
    drawCover(painter, width, height, version);
    auto footerText = [&] { return QStringLiteral("Zovidu Manual · page %1").arg(page); };
    for (int i = 0; i < contents.pageCount(); ++i) {
        // A new page comes before each page drawn, so the cover stays alone on the first page.
        writer.newPage();
        ++page;
        drawDocumentPage(painter, contents, i);
        drawFooter(painter, footer, footerText());
    }
    for (int i = 0; i < body.pageCount(); ++i) {
        writer.newPage();
        ++page;
        drawDocumentPage(painter, body, i);
        drawFooter(painter, footer, footerText());
    }
    // end() reports failures made while the file is finished.
    if (!painter.end()) {
        result.error =
            QStringLiteral("The manual could not be written to \"%1\".").arg(QFileInfo(pdfPath).absoluteFilePath());
        return result;
    }
    result.ok = true;
    // The page count is 1 + the contents pages + the body pages.
    result.pageCount = page;
    result.contents = topics;
    return result;
}

}  // namespace printing
