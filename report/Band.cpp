/*
 * Implements the band side of the report model. A band keeps a back pointer to its report and owns
 * the elements created through its add functions. Each add builds the element with the band and a
 * name, sets its position and size, and returns a pointer the caller uses to style it. element
 * searches by name, and groupValue gives a group header's value for the current row.
 */
#include "report/Band.h"

#include "report/DataSource.h"
#include "report/Report.h"

namespace report {

Band::Band(Report& report, BandKind kind, const QString& name, double heightMm)
    : height(heightMm), m_report(&report), m_kind(kind), m_name(name)
{ }

// Asks the report on each call, so the band always follows the report's current band width.
double Band::width() const { return m_report->bandWidth(); }

template <class T>
T* Band::add(const QString& name, double left, double top, double width, double height)
{
    // The band owns the element; the pointer returned stays valid when the vector grows, because
    // only the unique_ptrs move.
    auto element = std::make_unique<T>(*this, name);
    element->left = left;
    element->top = top;
    element->width = width;
    element->height = height;
    T* added = element.get();
    m_elements.push_back(std::move(element));
    return added;
}

Label* Band::addLabel(const QString& name, const QString& caption, double left, double top)
{
    // Labels, data texts and system data start with a width and height of 0, whereas memos,
    // pictures and shapes take their sizes from the caller.
    Label* label = add<Label>(name, left, top, 0, 0);
    label->caption = caption;
    return label;
}

DataText* Band::addDataText(const QString& name, const QString& field, double left, double top)
{
    DataText* text = add<DataText>(name, left, top, 0, 0);
    text->field = field;
    return text;
}

Memo* Band::addMemo(const QString& name, double left, double top, double width, double height)
{
    return add<Memo>(name, left, top, width, height);
}

SystemData* Band::addSystemData(const QString& name, SystemDataKind data, double left, double top)
{
    SystemData* system = add<SystemData>(name, left, top, 0, 0);
    system->data = data;
    return system;
}

Picture* Band::addPicture(const QString& name, double left, double top, double width, double height)
{
    return add<Picture>(name, left, top, width, height);
}

Shape* Band::addShape(const QString& name, ShapeKind shape, double left, double top, double width, double height)
{
    Shape* added = add<Shape>(name, left, top, width, height);
    added->shape = shape;
    return added;
}

Element* Band::element(const QString& name) const
{
    // Searches only this band's elements, in the order they were added, and returns the first name
    // that matches, or null when none does.
    for (const auto& e : m_elements)
        if (e->name() == name)
            return e.get();
    return nullptr;
}

QVariant Band::groupValue(const DataSource& rows) const
{
    // When both are set, the expression wins and expressionField is ignored; with neither set, the
    // value of an empty field name is read.
    return expression ? expression(rows) : rows.value(expressionField);
}

}  // namespace report
