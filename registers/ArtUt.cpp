/*
 * Sets up the product printout window on the shared RegisterPrintouts base, which builds the grid,
 * the button panel and the note. The constructor adds three print buttons and opens the Products
 * register with the fields copied for printing. A title click re-sorts the grid, and each button
 * prints the marked products with one report type through the base's print template.
 */
#include "registers/ArtUt.h"

#include "data/Table.h"
#include "registers/qrArtUtAllt.h"
#include "registers/qrArtUtForsalj.h"
#include "registers/qrArtUtPris.h"

#include <QPushButton>

namespace {

const QString Code = QStringLiteral("Code");
const QString Description = QStringLiteral("Description");

}  // namespace

TfmArtut::TfmArtut(QWidget* parent)
    : RegisterPrintouts(parent,
                        {.name = "fmArtut",
                         .title = QStringLiteral("Prints from products database"),
                         .helpTopic = QStringLiteral("IDH_Artut"),
                         .helpContext = 1032,
                         .gridName = "gdArtUt",
                         .panelWidth = 560,
                         .note = QStringLiteral("Mark products for the print (click on them while pressing Ctrl). \n"
                                                "Select print below.")})
{
    // The base owns the grid and the panel; these pointers only give them the names this window
    // uses.
    gdArtUt = m_grid;
    pnlPrint = m_panel;
    connect(gdArtUt, &widgets::DbGrid::titleClick, this, &TfmArtut::gdArtUtTitleClick);
    btnPris = addListButton("btnPris", QStringLiteral("Prices"), [this] { btnPrisClick(); });
    btnAllt = addListButton("btnAllt", QStringLiteral("All data"), [this] { btnAlltClick(); });
    btnForsaljning = addListButton("btnForsaljning", QStringLiteral("Sales"), [this] { btnForsaljningClick(); });

    // What the lists print of a product, copied field by field.
    openRegister({.table = QStringLiteral("Products"),
                  .sessionName = QStringLiteral("sArtUt"),
                  .index = Code,
                  .copiedFields = {"Code", "Description", "Unit", "Price", "Account", "Qty", "Total sales",
                                   "Periods sales", "Registered", "Last invoice"},
                  .columns = {{Code, {}, 100},
                              {Description, {}, 300},
                              {QStringLiteral("Unit"), {}, 60},
                              {QStringLiteral("Price"), {}, 100}}});
}

void TfmArtut::gdArtUtTitleClick(const QString& field)
{
    // Only Description has its own sort; a click on any other title, such as Unit or Price, falls
    // back to the Code index.
    table().setIndexName(field == Description ? Description : Code);
}

void TfmArtut::btnPrisClick() { print<TfmqrArtUtPris>(); }

void TfmArtut::btnAlltClick() { print<TfmqrArtUtAllt>(); }

void TfmArtut::btnForsaljningClick() { print<TfmqrArtUtForsalj>(); }
