#include "report/TextLayout.h"

#include "report/Units.h"

#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace report {

QFont unitFont(const QFont& designFont)
{
    QFont f(designFont);
    const double points = designFont.pointSizeF() > 0 ? designFont.pointSizeF() : designFont.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(mmToUnits(pointsToMm(points))))));
    return f;
}

const FontCache::Entry& FontCache::get(const QFont& designFont)
{
    for (const Entry& e : m_entries)
        if (e.designFont == designFont)
            return e;
    const QFont f = unitFont(designFont);
    m_entries.push_back(Entry{designFont, f, QFontMetricsF(f)});
    return m_entries.back();
}

namespace {

QString withoutTrailingBlanks(const QString& s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1].isSpace())
        --end;
    return s.left(end);
}

void addLine(TextBlock& block, const QString& line, double width)
{
    block.lines.append(line);
    block.widths.append(width);
    block.maxWidth = std::max(block.maxWidth, width);
}

void wrapParagraph(TextBlock& block, const QString& paragraph, const FontCache::Entry& font, double wrapWidth)
{
    if (paragraph.isEmpty()) {
        addLine(block, QString(), 0);
        return;
    }
    QTextLayout layout(paragraph, font.unitFont);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        const QString text = withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        addLine(block, text, font.metrics.horizontalAdvance(text));
    }
    layout.endLayout();
}

} // namespace

TextBlock layoutText(const QString& text, const FontCache::Entry& font, std::optional<double> wrapWidthUnits)
{
    TextBlock block;
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (wrapWidthUnits && *wrapWidthUnits > 0 && font.metrics.horizontalAdvance(paragraph) > *wrapWidthUnits)
            wrapParagraph(block, paragraph, font, *wrapWidthUnits);
        else
            addLine(block, paragraph, paragraph.isEmpty() ? 0 : font.metrics.horizontalAdvance(paragraph));
    }
    return block;
}

} // namespace report
