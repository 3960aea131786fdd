#pragma once

// The customer register window (TfmCustreg, "Customers"): customers with their addresses and sales.

#include "widgets/Form.h"

#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace settings {
class IniFile;
}
namespace widgets {
class DbCheckBox;
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Customers": the customer register. The grid lists the customers; the edit panel below
// works on the current one directly, so a changed customer is stored when the user moves
// to another, presses New, or closes the window. With automatic customer numbers New
// numbers the customer from a counter that reaches the settings file only at closing.
class TfmCustreg : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmCustreg(QWidget* parent = nullptr);
    ~TfmCustreg() override;

    widgets::DbGrid* gdCustreg;
    QWidget* pnlEdit;
    widgets::DbEdit* DBEdit1;  // "Cust. no"
    widgets::DbEdit* DBEdit2;  // "Company"
    widgets::DbEdit* DBEdit3;  // "Reference"
    widgets::DbEdit* DBEdit4;  // "Address line 1"
    widgets::DbEdit* dbedAddressLine2;
    widgets::DbEdit* dbedState;
    widgets::DbEdit* dbedZip;
    widgets::DbEdit* DBEdit8;  // "City"
    widgets::DbEdit* dbedPhone;
    widgets::DbEdit* DBEdit10;  // "Fax"
    widgets::DbEdit* DBEdit11;  // "Mobile"
    widgets::DbEdit* DBEdit12;  // "E-mail"
    widgets::DbEdit* DBEdit13;  // "Total sales"
    widgets::DbEdit* DBEdit14;  // "Periods sales"
    widgets::DbEdit* DBEdit15;  // "Registered"
    widgets::DbEdit* DBEdit16;  // "Last invoice"
    widgets::DbEdit* dbedNote;
    widgets::DbEdit* dbedVatNo;        // "VAT no", for e-invoices
    widgets::DbEdit* dbedCountryCode;  // "Country code": empty is the company's own country
    widgets::DbCheckBox* cbEmail;
    QLabel* lbAddressLine2;
    QLabel* lbState;
    QLabel* lbZip;
    QLabel* lbCity;
    QLabel* lbEmail;
    QPushButton* btnNew;
    QPushButton* btnDelete;
    QPushButton* btnShow;
    QAction* mnBack;
    QAction* mnPrint;
    QAction* Resetstatistics1;
    QAction* mnHelp;

    data::Table& table() { return *dbCustReg; }
    // The last automatic customer number given (only kept with automatic numbers).
    int customerCounter() const { return m_counter; }

    void btnNewClick();
    void btnDeleteClick();
    // Opens the invoice history of the customer shown.
    void btnShowClick();
    // Opens the customer lists.
    void mnPrintClick();
    void Resetstatistics1Click();
    void gdCustregTitleClick(const QString& field);

protected:
    // Stores the current customer first; a customer that cannot be stored keeps the
    // window open.
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void FormCreate();
    void buildPanel();
    void layOutPanel(const QString& countryCode);
    bool dbCustRegBeforePost(data::Table& table);
    void DeleteEmptyCustomers();
    // Writes what the edit boxes hold into the current customer.
    void commitEdits();
    QList<widgets::DbEdit*> edits() const;

    std::unique_ptr<data::Session> sCustReg;
    std::unique_ptr<data::Table> dbCustReg;
    std::unique_ptr<settings::IniFile> m_settings;
    bool m_autoCust = false;
    int m_counter = 0;
    bool m_numberGiven = false;         // New has numbered a customer
    bool m_closingNewCustomer = false;  // the customer stored at closing was begun by New
};
