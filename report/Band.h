#pragma once

// The bands of a banded report and the elements placed in them.

#include "report/Elements.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace report {

class DataSource;
class Report;

// Where a band prints:
//  Title         once, at the top of the first page (under the page header when that prints there)
//  PageHeader    at the top of every page (of the first only when the report says so)
//  ColumnHeader  under the page header and title on every page
//  GroupHeader   before the first record and whenever its expression changes value
//  Detail        once per record of the report's rows (once in all when there are none)
//  SubDetail     once per row of its own source for each record, after the detail
//  Summary       once after the last record
//  PageFooter    at the bottom of every page (of the last only when the report says so)
enum class BandKind { Title, PageHeader, ColumnHeader, GroupHeader, Detail, SubDetail, Summary, PageFooter };

class Band {
public:
    using BeforePrint = std::function<void(Band& band, bool& printBand)>;
    using AfterPrint = std::function<void(Band& band, bool printed)>;

    Band(Report& report, BandKind kind, const QString& name, double heightMm);
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind() const { return m_kind; }
    const QString& name() const { return m_name; }
    Report& report() const { return *m_report; }
    // The band's width: the report's band width.
    double width() const;

    // Elements, by name unique in the report. Positions in mm from the band's corner.
    Label* addLabel(const QString& name, const QString& caption, double left, double top);
    DataText* addDataText(const QString& name, const QString& field, double left, double top);
    Memo* addMemo(const QString& name, double left, double top, double width, double height);
    SystemData* addSystemData(const QString& name, SystemDataKind data, double left, double top);
    Picture* addPicture(const QString& name, double left, double top, double width, double height);
    Shape* addShape(const QString& name, ShapeKind shape, double left, double top, double width, double height);

    Element* element(const QString& name) const;
    const std::vector<std::unique_ptr<Element>>& elements() const { return m_elements; }

    // The group header's value for the current row: the expression when set, else the field.
    QVariant groupValue(const DataSource& rows) const;

    double height;  // mm; grows while printing when a stretching text needs it
    bool enabled = true;
    QColor color = Qt::transparent;
    Frame frame;
    bool forceNewPage = false;  // starts a new page before the band (read after before-print)
    // Summary only: prints on the page of the last detail band. When the last record's detail
    // band and the summary do not both fit in the room left, that detail band starts a new
    // page. Needs rows that know their count.
    bool keepWithLastDetail = false;

    // Before the band prints: may change elements, colour and frame, or say not to print.
    BeforePrint beforePrint;
    AfterPrint afterPrint;

    // Group header: the field (or expression) whose change starts a new group.
    QString expressionField;
    std::function<QVariant(const DataSource& rows)> expression;

    // Sub-detail: its own rows; with link fields, only the rows whose detailField equals
    // the current record's masterField print for that record.
    DataSource* source = nullptr;
    QString masterField;
    QString detailField;

private:
    template <class T>
    T* add(const QString& name, double left, double top, double width, double height);

    Report* m_report;
    BandKind m_kind;
    QString m_name;
    std::vector<std::unique_ptr<Element>> m_elements;
};

}  // namespace report
