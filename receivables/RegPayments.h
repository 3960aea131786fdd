#pragma once

// The payments window (TfmRegpayments, "Register payments"): payments against open invoices.

#include "core/Money.h"
#include "data/DataSet.h"
#include "widgets/Form.h"

#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Register payments": the printed invoices that are still open, and for the chosen one the
// amount paid and the payment date. Registering stores what is left to pay, the payment date
// and the days late in the invoice head, and archives the invoice once nothing is left.
class TfmRegpayments : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmRegpayments(QWidget* parent = nullptr);
    ~TfmRegpayments() override;

    widgets::DbGrid* gdInvH;
    QWidget* pnl2;
    widgets::DbEdit* dbedInvoiceNo;
    QLineEdit* edDate;
    QLineEdit* edDelayed;
    QLineEdit* edAmount;
    QLineEdit* edRest;
    QPushButton* btnRegister;

    // The listed invoice heads (open, printed, not standard), in the order of the grid.
    data::Table& invoiceHeads() { return *m_heads; }

    // Proposes a payment of the whole open amount of the invoice that became current.
    void dbedInvoiceNoChange();
    void edAmountExit();
    void edDateExit();
    void btnRegisterClick();
    void gdInvHTitleClick(const QString& field);
    // Writes the payments registered in a period the user gives into a CSV file.
    void mnCsvExportClick();

    QAction* mnCsvExport;

protected:
    void FormClose() override;

private:
    // The rest the typed amount leaves, to the cent; nothing (and the user held on the
    // amount box, told once) when the amount is no number or the rest is past the range.
    std::optional<core::Money> restAfterAmount();
    void FormCreate();
    void layOut();
    bool hasInvoice() const;

    std::unique_ptr<data::Session> m_session;  // sInvH
    std::unique_ptr<data::Table> m_heads;
    data::DataSet::Subscription m_currentInvoice;
};
