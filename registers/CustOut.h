#pragma once

// The customer lists window (TfmCustOut, "Printouts from customer database"): printouts of chosen customers.

#include "widgets/Form.h"

#include <memory>

class PrintFile;
class QPushButton;

namespace data {
class Session;
class Table;
}  // namespace data
namespace widgets {
class DbGrid;
}

// "Printouts from customer database": lists of chosen customers in four layouts (phone
// list, addresses, sales, all data). The user selects customers in the grid with Ctrl and
// presses a button; the chosen customers are copied into the work table "Printfil" and
// the layout is shown in the print preview. The customers are only read.
class TfmCustOut : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmCustOut(QWidget* parent = nullptr);
    ~TfmCustOut() override;

    widgets::DbGrid* gdCustOut;
    QWidget* pnlPrint;
    QPushButton* btnTelefon;
    QPushButton* btnAdress;
    QPushButton* btnForsaljning;
    QPushButton* btnAllt;

    data::Table& table() { return *dbCustOut; }

    void gdCustOutTitleClick(const QString& field);
    void btnTelefonClick();
    void btnAdressClick();
    void btnForsaljningClick();
    void btnAlltClick();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void buildPanel();
    // Copies the selected customers into the work table; false, after "Nothing to print",
    // when there is no customer or none is selected.
    bool FillPrintTable();
    // Fills the work table and, when that succeeds, shows the list in the preview.
    template <class ReportForm>
    void print();

    std::unique_ptr<data::Session> sCustOut;
    std::unique_ptr<data::Table> dbCustOut;
    std::unique_ptr<PrintFile> Printfil;
};
