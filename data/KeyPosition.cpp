#include "data/KeyPosition.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace data::keyposition {

namespace {

constexpr int Slots = 129;      // the ASCII codes, then one slot for every other character
constexpr int MaxDecoded = 24;  // characters of an interpolated text at most

// The kinds of character. Those the ends of a scale hold share it; the others get next to
// nothing, so that keys of digits only, or names, spread over the whole scale.
enum Kind : unsigned { Control = 0, Digit = 1, Letter = 2, Blank = 4, Sign = 8, Foreign = 16 };

unsigned kindOf(int slot)
{
    if (slot < 32)
        return Control;
    if (slot == ' ')
        return Blank;
    if (slot >= '0' && slot <= '9')
        return Digit;
    if ((slot >= 'a' && slot <= 'z') || (slot >= 'A' && slot <= 'Z'))
        return Letter;
    return slot == 128 ? Foreign : Sign;
}

int slotOf(QChar c) { return c.unicode() < 128 ? int(c.unicode()) : 128; }

unsigned kindsOf(const QString& text, qsizetype from)
{
    unsigned kinds = 0;
    for (qsizetype i = from; i < text.size(); ++i)
        kinds |= kindOf(slotOf(text[i]));
    return kinds;
}

// The share of the scale each character gets. In a case-insensitive order the capitals are
// folded away and get no share of their own; control codes get none either.
struct Alphabet {
    std::array<double, Slots + 1> start{};  // where each slot's share begins; the last is the total
    std::array<double, Slots> weight{};

    Alphabet(bool caseInsensitive, unsigned kinds)
    {
        for (int s = 0; s < Slots; ++s) {
            const unsigned kind = kindOf(s);
            double w = kind == Blank ? 0.5 : kind == Sign ? 0.2 : 1;
            if (kind == Control || (caseInsensitive && s >= 'A' && s <= 'Z'))
                w = 0;
            else if (!(kinds & kind))
                w = 0.001;
            weight[size_t(s)] = w;
            start[size_t(s) + 1] = start[size_t(s)] + w;
        }
    }
    double total() const { return start[Slots]; }
};

QString folded(const QString& text, bool caseInsensitive)
{
    if (!caseInsensitive)
        return text;
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return out;
}

// Characters beyond ASCII share the last slot in the order of their codes.
constexpr double ForeignCodes = 0x10000 - 0x80;

// The text from `from` on as a number in [0, 1): each character narrows the interval to its
// share, so texts keep their order (an arithmetic code).
double encode(const QString& text, qsizetype from, const Alphabet& a)
{
    double low = 0, width = 1;
    for (qsizetype i = from; i < text.size() && width > 1e-15; ++i) {
        const size_t s = size_t(slotOf(text[i]));
        double start = a.start[s], share = a.weight[s];
        if (s == 128) {
            share /= ForeignCodes;
            start += share * (text[i].unicode() - 0x80);
        }
        low += width * start / a.total();
        width *= share / a.total();
    }
    return low;
}

// A text whose code is at most x and less than `precision` below it (or MaxDecoded long).
QString decode(double x, double precision, const Alphabet& a)
{
    QString out;
    double low = 0, width = 1;
    for (int n = 0; n < MaxDecoded && width > precision; ++n) {
        const double t = (x - low) / width * a.total();
        if (t <= 0)
            break;
        const auto after = std::upper_bound(a.start.begin(), a.start.end(), t);
        const int s = std::clamp(int(after - a.start.begin()) - 1, 0, Slots - 1);
        double start = a.start[size_t(s)], share = a.weight[size_t(s)];
        if (s == 128) {
            share /= ForeignCodes;
            char16_t code = char16_t(0x80 + std::clamp((t - start) / share, 0.0, ForeignCodes - 1));
            if (code >= 0xD800 && code <= 0xDFFF)
                code = 0xD7FF;  // no halves of surrogate pairs
            start += share * (code - 0x80);
            out += QChar(code);
        } else {
            out += QChar(char16_t(s));
        }
        low += width * start / a.total();
        width *= share / a.total();
    }
    return out;
}

qsizetype commonPrefix(const QString& a, const QString& b)
{
    qsizetype n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// The ends of a text scale as the order compares them, the beginning they share, and the
// codes of what follows it.
struct TextEnds {
    QString low, high;
    qsizetype shared;
    Alphabet alphabet;
    double lo, hi;

    explicit TextEnds(const KeyScale& scale)
        : low(folded(scale.low.toString(), scale.caseInsensitive))
        , high(folded(scale.high.toString(), scale.caseInsensitive))
        , shared(commonPrefix(low, high))
        , alphabet(scale.caseInsensitive, kindsOf(low, shared) | kindsOf(high, shared))
        , lo(encode(low, shared, alphabet))
        , hi(encode(high, shared, alphabet))
    { }
};

bool isNumber(const Value& v) { return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Real; }

bool isText(const Value& v) { return v.kind() == Value::Kind::Text; }

bool sameKey(const Value& a, const Value& b, bool caseInsensitive)
{
    if (caseInsensitive && isText(a) && isText(b))
        return folded(a.toString(), true) == folded(b.toString(), true);
    return a == b;
}

}  // namespace

KeyScale scaleBetween(const std::vector<Value>& first, const std::vector<Value>& last,
                      const std::vector<bool>& caseInsensitive)
{
    KeyScale scale;
    const size_t n = std::min(first.size(), last.size());
    for (size_t level = 0; level < n; ++level) {
        const bool ci = level < caseInsensitive.size() && caseInsensitive[level];
        if (!sameKey(first[level], last[level], ci)) {
            scale.level = int(level);
            scale.low = first[level];
            scale.high = last[level];
            scale.caseInsensitive = ci;
            break;
        }
    }
    return scale;
}

double fractionOf(const KeyScale& scale, const Value& value)
{
    if (scale.level < 0 || value.isNull() || scale.low.isNull())
        return 0;
    double f = 0.5;  // ends of different kinds: nothing to interpolate
    if (isNumber(scale.low) && isNumber(scale.high) && isNumber(value)) {
        const double lo = scale.low.toDouble(), hi = scale.high.toDouble();
        f = hi > lo ? (value.toDouble() - lo) / (hi - lo) : 0;
    } else if (isText(scale.low) && isText(scale.high)) {
        const TextEnds ends(scale);
        const QString key = folded(value.toString(), scale.caseInsensitive);
        if (QStringView(key).left(ends.shared) != QStringView(ends.low).left(ends.shared))
            return key < ends.low ? 0 : 1;
        f = ends.hi > ends.lo ? (encode(key, ends.shared, ends.alphabet) - ends.lo) / (ends.hi - ends.lo) : 0;
    }
    return std::clamp(f, 0.0, 1.0);
}

Value valueAt(const KeyScale& scale, double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (scale.level < 0 || scale.low.isNull())
        return scale.low;
    if (scale.low.kind() == Value::Kind::Integer && scale.high.kind() == Value::Kind::Integer) {
        const double lo = double(scale.low.toInt64()), hi = double(scale.high.toInt64());
        return Value(std::int64_t(std::llround(lo + fraction * (hi - lo))));
    }
    if (isNumber(scale.low) && isNumber(scale.high))
        return Value(scale.low.toDouble() + fraction * (scale.high.toDouble() - scale.low.toDouble()));
    if (isText(scale.low) && isText(scale.high)) {
        const TextEnds ends(scale);
        return Value(ends.low.left(ends.shared)
                     + decode(ends.lo + fraction * (ends.hi - ends.lo), (ends.hi - ends.lo) * 1e-9, ends.alphabet));
    }
    return scale.low;
}

}  // namespace data::keyposition
