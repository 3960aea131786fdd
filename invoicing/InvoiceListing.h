#pragma once

// The work tables "Printhead" and "Printrow" of an invoice listing.

#include "data/DataSet.h"
#include "data/Session.h"

#include <vector>

namespace data {
class Table;
}

namespace invoicing {

// The work tables of an invoice listing, "Printhead" and "Printrow" of the data folder:
// they hold the invoices of one listing while it is printed and are empty otherwise. They
// are not encrypted and are reached through a session of their own, without a password.
class InvoiceListing {
public:
    explicit InvoiceListing(const QString& dataFolder);

    // Deletes every head and every row of the work tables.
    void clear();
    // Copies the chosen heads, in the order given, each followed by its rows: `rows` is the
    // detail of `heads` and follows it. "Discount" stays behind. All or nothing.
    void copy(data::Table& heads, data::Table& rows, const std::vector<data::Bookmark>& chosen);

private:
    data::Session m_session;
};

}  // namespace invoicing
