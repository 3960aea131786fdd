/*
 * Turns design fonts into fonts sized in picture units, keeps them for a run with the widths of
 * their Latin-1 letters, and breaks text into measured lines. layoutText splits a text at its line
 * breaks and wraps, through QTextLayout, only the paragraphs wider than the wrap width. cutLines
 * then shortens any line that is still too wide. Every width here comes from
 * FontCache::Entry::width, so the widths of lines match the sums of their letters' widths.
 */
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
    // A font given only in pixels is taken at 0.75 point per pixel. Example: 10 pt is about 3.53
    // mm, which is 352.78 units, rounded to a pixel size of 353; the size never drops below 1.
    const double points = designFont.pointSizeF() > 0 ? designFont.pointSizeF() : designFont.pixelSize() * 0.75;
    f.setPixelSize(std::max(1, int(std::lround(mmToUnits(pointsToMm(points))))));
    f.setKerning(false);
    return f;
}

std::array<double, 256> FontCache::Entry::filledWithMinusOne()
{
    std::array<double, 256> widths;
    // -1 marks a letter whose width has not been measured yet.
    widths.fill(-1);
    return widths;
}

double FontCache::Entry::width(const QString& text) const
{
    double sum = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // One character at 256 or above drops the sum so far, and the whole text is measured by
        // the metrics.
        if (code >= 256)
            return metrics.horizontalAdvance(text);  // other scripts are shaped as a whole
        double& known = m_latin1Widths[code];
        if (known < 0)
            known = metrics.horizontalAdvance(c);
        sum += known;
    }
    return sum;
}

const FontCache::Entry& FontCache::get(const QFont& designFont)
{
    // Entries match on the whole design font, compared by value; a font not yet held is converted
    // once and appended.
    for (const Entry& e : m_entries)
        if (e.designFont == designFont)
            return e;
    const QFont f = unitFont(designFont);
    m_entries.emplace_back(designFont, f);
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
        // Blanks at a break are cut before measuring, so a line's width leaves out the space it
        // broke at.
        const QString text = withoutTrailingBlanks(paragraph.mid(line.textStart(), line.textLength()));
        addLine(block, text, font.width(text));
    }
    layout.endLayout();
}

}  // namespace

TextBlock layoutText(const QString& text, const FontCache::Entry& font, std::optional<double> wrapWidthUnits)
{
    TextBlock block;
    QString normalized = text;
    // "\r\n" is replaced first so that it gives one break, not two.
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // An empty text still splits into one empty paragraph, so the block has at least one line.
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        const double width = font.width(paragraph);
        if (wrapWidthUnits && *wrapWidthUnits > 0 && width > *wrapWidthUnits)
            wrapParagraph(block, paragraph, font, *wrapWidthUnits);
        else
            addLine(block, paragraph, width);
    }
    return block;
}

void cutLines(TextBlock& block, const FontCache::Entry& font, double maxWidthUnits)
{
    const QString ellipsis(QChar(0x2026));
    bool cut = false;
    for (qsizetype i = 0; i < block.lines.size(); ++i) {
        if (block.widths[i] <= maxWidthUnits)
            continue;
        QString line = block.lines[i];
        // Example: a 1000-unit room with a 300-unit ellipsis leaves 700 units for the letters;
        // when the ellipsis alone fills the room, the line is emptied instead.
        const double room = maxWidthUnits - font.width(ellipsis);
        // Measured as the page measures, letter by letter, so the cut line surely fits.
        while (!line.isEmpty() && font.width(line) > room)
            line.chop(1);
        line = room > 0 ? line.trimmed() + ellipsis : QString();
        block.lines[i] = line;
        block.widths[i] = font.width(line);
        cut = true;
    }
    if (cut) {
        // maxWidth is rebuilt only after a cut, since only a cut can lower it.
        block.maxWidth = 0;
        for (double w : block.widths)
            block.maxWidth = std::max(block.maxWidth, w);
    }
}

}  // namespace report
