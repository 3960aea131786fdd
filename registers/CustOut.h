#pragma once

// The customer lists window (TfmCustOut, "Printouts from customer database"): printouts of chosen customers.

#include "registers/RegisterPrintouts.h"

class QPushButton;

// "Printouts from customer database": lists of chosen customers in four layouts (phone
// list, addresses, sales, all data). The user selects customers in the grid with Ctrl and
// presses a button; the chosen customers are copied into the work table "Printfil" and
// the layout is shown in the print preview. The customers are only read.
class TfmCustOut : public RegisterPrintouts {
    Q_OBJECT
public:
    explicit TfmCustOut(QWidget* parent = nullptr);

    widgets::DbGrid* gdCustOut;
    QWidget* pnlPrint;
    QPushButton* btnTelefon;
    QPushButton* btnAdress;
    QPushButton* btnForsaljning;
    QPushButton* btnAllt;

    void gdCustOutTitleClick(const QString& field);
    void btnTelefonClick();
    void btnAdressClick();
    void btnForsaljningClick();
    void btnAlltClick();
};
