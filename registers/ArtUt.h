#pragma once

// The product lists window (TfmArtut, "Prints from products database"): printouts of chosen products.

#include "registers/RegisterPrintouts.h"

class QPushButton;

// "Prints from products database": lists of marked products in three forms (prices, all
// data, sales). The user marks products in the grid with Ctrl or Shift and presses a
// button; the marked products are copied into the work table "Printfil" and the form is
// shown in the print preview. The products are only read.
class TfmArtut : public RegisterPrintouts {
    Q_OBJECT
public:
    explicit TfmArtut(QWidget* parent = nullptr);

    widgets::DbGrid* gdArtUt;
    QWidget* pnlPrint;
    QPushButton* btnPris;
    QPushButton* btnAllt;
    QPushButton* btnForsaljning;

    void gdArtUtTitleClick(const QString& field);
    void btnPrisClick();
    void btnAlltClick();
    void btnForsaljningClick();
};
