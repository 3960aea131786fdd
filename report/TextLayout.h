#pragma once

// Fonts and text measuring for the report pages, without kerning.

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <optional>

namespace report {

// Fonts as the page pictures use them: sized in picture units (hundredths of a mm), with
// their metrics. Kept for one run of a report, since events may change fonts at any time.
class FontCache {
public:
    struct Entry {
        Entry(const QFont& design, const QFont& unit) : designFont(design), unitFont(unit), metrics(unit) { }

        QFont designFont;
        QFont unitFont;
        QFontMetricsF metrics;
        // The width of a text in picture units. Report texts print without kerning, so a
        // text of Latin-1 letters is as wide as its letters; those widths are kept.
        double width(const QString& text) const;

    private:
        mutable std::array<double, 256> m_latin1Widths = filledWithMinusOne();
        static std::array<double, 256> filledWithMinusOne();
    };
    const Entry& get(const QFont& designFont);

private:
    std::deque<Entry> m_entries;  // a deque keeps handed-out entries in place
};

// The given font with its point size expressed as a pixel size in picture units, and
// without kerning, as the reports of a desktop printer driver print.
QFont unitFont(const QFont& designFont);

// Text broken into lines, measured in picture units.
struct TextBlock {
    QStringList lines;
    QList<double> widths;
    double maxWidth = 0;
};

// Breaks a text at its line breaks and, with a wrap width, at word boundaries (inside a
// word only when the word alone is too wide).
TextBlock layoutText(const QString& text, const FontCache::Entry& font, std::optional<double> wrapWidthUnits);

// Cuts every line wider than the given width to what fits, ending it in an ellipsis, so a
// long value stays inside the room it was given.
void cutLines(TextBlock& block, const FontCache::Entry& font, double maxWidthUnits);

}  // namespace report
