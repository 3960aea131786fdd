#pragma once

// What the customer and product list printouts share.

#include "report/Report.h"

#include <QString>

#include <span>

namespace data {
class DataSet;
}

// What the list printouts of the registers (customers, products) share.
namespace documents {

// The page of a register list: portrait, margins 25 mm left and 10 mm right, top and bottom
// from the printing settings, 175 mm bands, Arial 10, printed also when empty; the title band
// of the lists (ListPage.h, the company name at 6.4 mm) on the first page and
// a page footer of `footerHeightMm` with the page number against the right edge at 4.2 mm
// ("qrsdPageNumber") on every page. The paper is the caller's to choose.
void setUpRegisterList(report::Report& report, const QString& heading, double footerHeightMm);

// One caption and the field printed beside it in a detail band, at (left, top) in mm. The
// caption is "qrlb<name>" in Arial 8 italic (bold with `bold`), the value "qrdb<name>".
// An entry without a caption prints only the value.
struct ListEntry {
    const char* name;
    const char* caption;
    double captionLeft;
    double captionTop;
    const char* field;
    double valueLeft;
    double valueTop;
    bool bold = false;
};
void addEntries(report::Band& detail, std::span<const ListEntry> entries);

// A list report form: created for one printout over the work table, shown in the preview.
class RegisterListForm {
public:
    virtual ~RegisterListForm() = default;
    report::Report& report() { return m_report; }
    // Shows the rows of the data set in the print preview and waits for it to close.
    void preview(data::DataSet& rows);
    // Points the report at the rows (for tests that lay it out without a preview).
    void setRows(report::DataSource& rows) { m_report.source = &rows; }

protected:
    report::Report m_report;
};

}  // namespace documents
