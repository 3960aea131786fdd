#pragma once

// The invoice register window (TfmInvRegister, "Invoices"): saved invoices, archive, listing, export.

#include "data/DataSet.h"
#include "widgets/Form.h"

#include <memory>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Invoices": the saved invoice heads with the rows of the current one. The user chooses
// which heads to see (all, current, archived, unprinted), moves an invoice into or out of
// the archive, deletes an invoice with its rows, and prints a listing of the heads chosen
// in the grid. Heads are coloured by state as in the invoice picker.
class TfmInvRegister : public widgets::Form {
    Q_OBJECT
public:
    // The items of "Show invoices", in their order.
    enum ShowItem { ShowAll, ShowNotInArchive, ShowOnlyInArchive, ShowUnprinted };

    explicit TfmInvRegister(QWidget* parent = nullptr);
    ~TfmInvRegister() override;

    QLabel* lbInvHead;
    widgets::DbGrid* gdInvHead;
    QWidget* pnlButtons;
    QGroupBox* rgFakturor;
    QRadioButton* rbAll;
    QRadioButton* rbNotInArchive;
    QRadioButton* rbOnlyInArchive;
    QRadioButton* rbUnprinted;
    QPushButton* btnArkivera;
    QPushButton* btnRadera;
    QPushButton* btnSkrivUtFaktura;
    QPushButton* btnEInvoices;
    QLabel* lbInvRow;
    widgets::DbGrid* gdInvRow;
    QAction* mnCsvExport;

    data::Table& heads() { return *m_heads; }
    data::Table& rows() { return *m_rows; }
    ShowItem shownItem() const;
    // The filter on the heads for an item of "Show invoices".
    static QString filterFor(ShowItem item);

    void gdInvHeadTitleClick(const QString& field);
    void rgFakturorClick();
    void btnArkiveraClick();
    void btnRaderaClick();
    void btnSkrivUtFakturaClick();
    // Writes the chosen printed invoices into a folder as e-invoices (hybrid PDFs).
    void btnEInvoicesClick();
    // Writes the chosen invoices with their rows into a CSV file the user names.
    void mnCsvExportClick();

protected:
    void FormClose() override;

private:
    void buildControls();
    void FormCreate();
    void openTables();
    void closeTables();
    // The heads selected in the grid, in the grid's order.
    std::vector<data::Bookmark> selectedHeads() const;
    // A field's stored values of the chosen heads, in their order, the cursor left where it is.
    std::vector<data::Value> chosenHeadValues(const std::vector<data::Bookmark>& chosen, const QString& field) const;

    QButtonGroup* m_showItems;
    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_heads;
    std::unique_ptr<data::Table> m_rows;
};
