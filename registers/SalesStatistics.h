#pragma once

// "Reset statistics" of the customer and product registers.

namespace data {
class Session;
}

namespace registers {

enum class SalesRegister { Customers, Products };

// "Reset statistics" of a register: every row's "Periods sales" is added to its "Total
// sales" and set to 0, in one statement (all or nothing). It stores each row as a post
// would, so a row without a registration date gets today's. On a large register it shows a
// progress dialog; Cancel there leaves every row as it was, and the result is false.
bool resetSalesStatistics(data::Session& session, SalesRegister which);

}  // namespace registers
