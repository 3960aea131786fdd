#pragma once

// The customer invoice history window (TfmCustInvoices, "Customers invoices"): one customer's invoices.

#include "widgets/Form.h"

#include <memory>

class QPushButton;
class TfmqrCustInv;

namespace data {
class Query;
class Session;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Customers invoices": every saved invoice head of one customer, by due date, with its
// total, payment date and delay; "Print" prints the list. The customer register creates it
// with its report for the customer it shows.
class TfmCustInvoices : public widgets::Form {
    Q_OBJECT
public:
    // The report is created by the caller and outlives the window.
    explicit TfmCustInvoices(TfmqrCustInv* report, QWidget* parent = nullptr);
    ~TfmCustInvoices() override;

    widgets::DbGrid* gdInvoices;
    QPushButton* btnPrint;

    // The customer whose invoices are listed, handed over before the window is shown: the
    // number selects the invoices, the company name is only printed.
    void setCustomer(const QString& customerNo, const QString& company);
    data::Query& query() { return *m_invoices; }

    void btnPrintClick();

protected:
    void showEvent(QShowEvent* event) override;
    void FormClose() override;

private:
    void FormCreate();
    // Runs the query for the customer (each time the window is shown).
    void FormActivate();

    TfmqrCustInv* m_report;
    QString m_customerNo;
    QString m_company;
    std::unique_ptr<data::Session> sInvoices;
    std::unique_ptr<data::Query> m_invoices;
};
