/*
 * Sets up the customer printouts window on the shared register-printouts base. The base supplies
 * the grid and the print panel, and opens the Customers table in its own session ordered by
 * Company, with the fields the lists copy and three grid columns. Four buttons each print one
 * report layout through the base's print template. A title click re-sorts the grid, but only by
 * one of the three shown columns.
 */
#include "registers/CustOut.h"

#include "data/Table.h"
#include "registers/qrCustOutAddress.h"
#include "registers/qrCustOutAll.h"
#include "registers/qrCustOutPhone.h"
#include "registers/qrCustOutSales.h"

#include <QPushButton>

namespace {

const QString CustNo = QStringLiteral("Cust. no");
const QString Company = QStringLiteral("Company");
const QString Reference = QStringLiteral("Reference");

}  // namespace

TfmCustOut::TfmCustOut(QWidget* parent)
    : RegisterPrintouts(parent,
                        {.name = "fmCustOut",
                         .title = QStringLiteral("Printouts from customer database"),
                         .helpTopic = QStringLiteral("IDH_Custprints"),
                         .helpContext = 14,
                         .gridName = "gdCustOut",
                         .panelWidth = 640,
                         .note = QStringLiteral("Select customers by clicking on them while pressing the Ctrl key.\n"
                                                "Start printing with a button.")})
{
    // The base creates the grid and the panel; these public members only point at them.
    gdCustOut = m_grid;
    pnlPrint = m_panel;
    gdCustOut->setToolTip(QStringLiteral("Click on the title to sort"));
    connect(gdCustOut, &widgets::DbGrid::titleClick, this, &TfmCustOut::gdCustOutTitleClick);
    // Each button is added to the base's panel and calls its handler through a lambda; they appear
    // in the order added.
    btnTelefon = addListButton("btnTelefon", QStringLiteral("Phone list"), [this] { btnTelefonClick(); });
    btnAdress = addListButton("btnAdress", QStringLiteral("Address list"), [this] { btnAdressClick(); });
    btnForsaljning = addListButton("btnForsaljning", QStringLiteral("Sales"), [this] { btnForsaljningClick(); });
    btnAllt = addListButton("btnAllt", QStringLiteral("All data"), [this] { btnAlltClick(); });

    // What the lists print of a customer, copied field by field.
    openRegister({.table = QStringLiteral("Customers"),
                  .sessionName = QStringLiteral("sCustOut"),
                  .index = Company,
                  .copiedFields = {"Cust. no",     "Company", "Reference",   "Address line 1", "Address line 2",
                                   "City",         "Zip",     "State",       "Phone",          "Fax",
                                   "Mobile",       "E-mail",  "Total sales", "Periods sales",  "Registered",
                                   "Last invoice", "Warning", "Discount",    "Note",           "E-invoice"},
                  .columns = {{CustNo, {}, 100}, {Company, {}, 300}, {Reference, {}, 200}}});
}

void TfmCustOut::gdCustOutTitleClick(const QString& field)
{
    // Only the three shown columns change the order; a click on any other title is ignored.
    if (field == CustNo || field == Company || field == Reference)
        table().setIndexName(field);
}

// Each handler prints one layout; the report type is the only thing that differs between them.
void TfmCustOut::btnTelefonClick() { print<TfmqrCustOutPhone>(); }

void TfmCustOut::btnAdressClick() { print<TfmqrCustOutAddress>(); }

void TfmCustOut::btnForsaljningClick() { print<TfmqrCustOutSales>(); }

void TfmCustOut::btnAlltClick() { print<TfmqrCustOutAll>(); }
