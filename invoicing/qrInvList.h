#pragma once

// The printed listing of chosen invoices from the invoice register (TfmqrInvList).

#include "report/Report.h"

#include <memory>

namespace data {
class Session;
class Table;
}  // namespace data
namespace printing {
class DataSetSource;
}

// The listing of chosen invoices, "From Invoice database": each head of the work table
// "Printhead" on a line, followed by its rows from "Printrow". The invoice register fills
// the work tables first; the report opens them itself when it is created.
class TfmqrInvList {
public:
    TfmqrInvList();
    ~TfmqrInvList();
    TfmqrInvList(const TfmqrInvList&) = delete;
    TfmqrInvList& operator=(const TfmqrInvList&) = delete;

    report::Report& report() { return m_report; }
    // Shows the listing in the print preview and waits for the preview to close.
    void preview();

private:
    void buildBands();

    report::Report m_report;
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_heads;
    std::unique_ptr<data::Table> m_rows;
    std::unique_ptr<printing::DataSetSource> m_headSource;
    std::unique_ptr<printing::DataSetSource> m_rowSource;
};
