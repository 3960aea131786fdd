#pragma once

// The elements of a report band: labels, data texts, memos, system data, pictures and shapes.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace report {

class Band;
class DataSource;

enum class ElementKind { Label, DataText, Memo, Picture, Shape, SystemData };
enum class Align { Left, Center, Right };

// Lines along the sides of an element's box or of a band.
struct Frame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double widthMm = 0.2;
    QColor color = Qt::black;

    void setAll(bool on) { left = top = right = bottom = on; }
    bool any() const { return left || top || right || bottom; }
};

enum FontStyle : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };
// A report font by family and size in points: font("Arial", 12, Bold | Italic).
QFont font(const QString& family, double pointSize, unsigned style = Regular);

// What the texts of a band read while it prints.
struct PrintContext {
    const DataSource* source = nullptr;  // the band's rows: the report's, or a sub-detail's own
    int pageNumber = 0;
    int recordNumber = 0;
    int pageCount = 0;  // of the whole report when known, else 0
    QDate date;
    QString dateFormat;
    QString title;
};

// Something placed in a band. Position and size are in millimetres from the band's
// top-left corner; a width or height of 0 means "as much as the content needs".
// Print events may change any field; a change lasts until changed again.
class Element {
public:
    virtual ~Element() = default;
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    virtual ElementKind kind() const = 0;
    const QString& name() const { return m_name; }
    Band& band() const { return *m_band; }

    void moveTo(double leftMm, double topMm)
    {
        left = leftMm;
        top = topMm;
    }

    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool enabled = true;  // a switched-off element prints nothing and takes no place
    Frame frame;

protected:
    Element(Band& band, const QString& name) : m_band(&band), m_name(name) { }

private:
    Band* m_band;
    QString m_name;
};

// The elements that print text: labels, data texts, memos and system data.
class TextElement : public Element {
public:
    // The text as it prints at this moment.
    virtual QString printText(const PrintContext& context) const = 0;

    std::optional<QFont> font;  // empty: the report's font
    QColor color = Qt::black;
    QColor background = Qt::transparent;
    Align alignment = Align::Left;
    bool alignToBand = false;  // aligns against the band's edges instead of its own box
    bool wordWrap = false;     // breaks lines at the box width (needs a width)
    bool autoStretch = false;  // the box, and the band with it, grows to hold every line

protected:
    using Element::Element;
};

class Label : public TextElement {
public:
    Label(Band& band, const QString& name) : TextElement(band, name) { }
    ElementKind kind() const override { return ElementKind::Label; }
    QString printText(const PrintContext&) const override { return caption; }

    QString caption;
};

// The value of a field of the band's rows (or of its own source), in the source's display
// text unless a format is given.
class DataText : public TextElement {
public:
    DataText(Band& band, const QString& name) : TextElement(band, name) { }
    ElementKind kind() const override { return ElementKind::DataText; }
    QString printText(const PrintContext& context) const override;

    QString field;
    DataSource* source = nullptr;  // empty: the rows the band prints
    std::function<QString(const QVariant& value)> format;
};

// Lines of text; wraps at its width by default.
class Memo : public TextElement {
public:
    Memo(Band& band, const QString& name) : TextElement(band, name) { wordWrap = true; }
    ElementKind kind() const override { return ElementKind::Memo; }
    QString printText(const PrintContext&) const override { return lines.join(QLatin1Char('\n')); }

    QStringList lines;
};

// PageCount: the number of pages of the whole report ("Page 3 of 12"). It is known only when
// the last page has been laid out, so a preparation fills it in on every page afterwards.
enum class SystemDataKind { Date, Time, DateTime, PageNumber, DetailNumber, ReportTitle, PageCount };

// A text the report knows by itself, after an optional prefix: "Page " + the page number.
class SystemData : public TextElement {
public:
    SystemData(Band& band, const QString& name) : TextElement(band, name) { }
    ElementKind kind() const override { return ElementKind::SystemData; }
    QString printText(const PrintContext& context) const override;

    SystemDataKind data = SystemDataKind::Date;
    QString prefix;
};

// A picture; stretched into its box, or at its own size (its resolution, else 96 dpi)
// from the box's corner, clipped to the box.
class Picture : public Element {
public:
    Picture(Band& band, const QString& name) : Element(band, name) { }
    ElementKind kind() const override { return ElementKind::Picture; }
    // Loads a picture file (BMP, PNG, JPEG); false leaves the picture empty.
    bool load(const QString& path);

    QImage image;
    bool stretch = true;
};

enum class ShapeKind { HorizontalLine, VerticalLine, Rectangle, Ellipse };

// Lines run through the middle of their box; a line of width 0 reaches the band's right
// edge, one of height 0 the band's bottom.
class Shape : public Element {
public:
    Shape(Band& band, const QString& name) : Element(band, name) { }
    ElementKind kind() const override { return ElementKind::Shape; }

    ShapeKind shape = ShapeKind::Rectangle;
    double penWidthMm = 0.2;
    QColor penColor = Qt::black;
    QColor brushColor = Qt::transparent;
};

}  // namespace report
