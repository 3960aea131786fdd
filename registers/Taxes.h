#pragma once

// The tax register window (TfmTaxes, "Taxes"): the tax rates invoice tax rows are made from.

#include "widgets/Form.h"

#include <memory>

class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets
class TfmqrTaxPrint;

// "Taxes": the register of tax rates that invoice tax rows are made from. Rates are edited
// in place; a rate without a description does not survive the closing of the window. Each
// rate may name its VAT category for e-invoices (empty: S above 0 %, Z at 0 %); a category
// that is none of S, Z, E, AE, O is refused with a message.
class TfmTaxes : public widgets::Form {
    Q_OBJECT
public:
    // The list report is created by the menu command before the register and outlives it.
    explicit TfmTaxes(TfmqrTaxPrint* listReport, QWidget* parent = nullptr);
    ~TfmTaxes() override;

    widgets::DbGrid* gdTaxes;
    widgets::DbEdit* dbedDescription;
    widgets::DbEdit* dbedPercent;
    widgets::DbEdit* dbedCategory;  // VAT category for e-invoices: S, Z, E, AE, O
    widgets::DbEdit* dbedReason;    // why an E, AE or O rate carries no tax
    QPushButton* btnNy;
    QPushButton* btnRadera;

    data::Table& table() { return *m_taxes; }

    void btnNyClick();
    void btnRaderaClick();
    void mnBackClick();
    void mnPrintClick();

    // The category as stored: upper case; false (after a message) for an unknown one.
    static bool checkCategory(data::Table& taxes);

protected:
    void FormClose() override;

private:
    void commitEdits();

    TfmqrTaxPrint* m_listReport;
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_taxes;
};
