#pragma once

// The product lists window (TfmArtut, "Prints from products database"): printouts of chosen products.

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

// "Prints from products database": lists of marked products in three forms (prices, all
// data, sales). The user marks products in the grid with Ctrl or Shift and presses a
// button; the marked products are copied into the work table "Printfil" and the form is
// shown in the print preview. The products are only read.
class TfmArtut : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmArtut(QWidget* parent = nullptr);
    ~TfmArtut() override;

    widgets::DbGrid* gdArtUt;
    QWidget* pnlPrint;
    QPushButton* btnPris;
    QPushButton* btnAllt;
    QPushButton* btnForsaljning;

    data::Table& table() { return *dbArtUt; }

    void gdArtUtTitleClick(const QString& field);
    void btnPrisClick();
    void btnAlltClick();
    void btnForsaljningClick();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void buildPanel();
    // Copies the marked products into the work table; false, after "Nothing to print",
    // when there is no product or none is marked.
    bool FillPrintTable();
    // Fills the work table and, when that succeeds, shows the list in the preview.
    template <class ReportForm>
    void print();

    std::unique_ptr<data::Session> sArtUt;
    std::unique_ptr<data::Table> dbArtUt;
    std::unique_ptr<PrintFile> Printfil;
};
