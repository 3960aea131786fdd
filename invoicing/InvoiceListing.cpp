#include "invoicing/InvoiceListing.h"

#include "data/Table.h"

namespace invoicing {

namespace {

const QString HeadTable = QStringLiteral("Printhead");
const QString RowTable = QStringLiteral("Printrow");

void copyFields(const data::Table& from, data::Table& to, std::initializer_list<const char*> fields)
{
    for (const char* name : fields) {
        const QString field = QLatin1String(name);
        to.fieldByName(field).setValue(from.fieldByName(field).value());
    }
}

}  // namespace

InvoiceListing::InvoiceListing(const QString& dataFolder) : m_session(QStringLiteral("sListing"), dataFolder) { }

void InvoiceListing::clear()
{
    data::Table heads(m_session, HeadTable);
    data::Table rows(m_session, RowTable);
    heads.open();
    rows.open();
    data::Session::Transaction transaction(m_session);
    rows.emptyTable();
    heads.emptyTable();
    transaction.commit();
}

void InvoiceListing::copy(data::Table& heads, data::Table& rows, const std::vector<data::Bookmark>& chosen)
{
    data::Table printHeads(m_session, HeadTable);
    data::Table printRows(m_session, RowTable);
    printHeads.open();
    printRows.open();
    // One commit for the whole listing rather than one per row.
    data::Session::Transaction transaction(m_session);
    for (const data::Bookmark& head : chosen) {
        if (!heads.gotoBookmark(head))
            continue;  // gone since it was chosen
        printHeads.append();
        copyFields(heads, printHeads, {"ID", "Document", "Invoice no", "Invoice date", "Customer", "Total"});
        printHeads.post();
        for (rows.first(); !rows.eof(); rows.next()) {
            printRows.append();
            copyFields(rows, printRows, {"ID", "Item", "Code", "Description", "Qty", "Unit", "Price", "Sum"});
            printRows.post();
        }
    }
    transaction.commit();
}

}  // namespace invoicing
