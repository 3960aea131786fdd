#pragma once

// The product register window (TfmArtReg, "Products"): products with their prices and sales.

#include "widgets/Form.h"

#include <memory>

class QAction;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Products": the register of the products invoices are written from, with each
// product's sales statistics. The edit boxes work on the current product directly; it is
// stored when the user moves to another, presses New, or closes the window.
class TfmArtReg : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmArtReg(QWidget* parent = nullptr);
    ~TfmArtReg() override;

    widgets::DbGrid* gdArtReg;
    QWidget* pnlEdit;
    widgets::DbEdit* dbedCode;
    widgets::DbEdit* dbedDescription;
    widgets::DbEdit* dbedUnit;
    widgets::DbEdit* dbedPrice;
    widgets::DbEdit* dbedTotalSales;
    widgets::DbEdit* dbedPeriodsSales;
    widgets::DbEdit* dbedRegistered;
    widgets::DbEdit* dbedLastInvoice;
    QPushButton* btnNy;
    QPushButton* btnRadera;
    QAction* mnBack;
    QAction* mnPrint;
    QAction* mnStatistics;
    QAction* mnHelp;

    data::Table& table() { return *dbArtReg; }

    void gdArtRegTitleClick(const QString& field);
    void btnNyClick();
    void btnRaderaClick();
    // Opens the product lists.
    void mnPrintClick();
    void mnStatisticsClick();

protected:
    // Stores the current product first; a product that cannot be stored keeps the window
    // open.
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void FormCreate();
    void buildPanel();
    void commitEdits();

    std::unique_ptr<data::Session> sArtReg;
    std::unique_ptr<data::Table> dbArtReg;
};
