#include "registers/CustOut.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "registers/PrintFile.h"
#include "registers/qrCustOutAddress.h"
#include "registers/qrCustOutAll.h"
#include "registers/qrCustOutPhone.h"
#include "registers/qrCustOutSales.h"
#include "widgets/DbGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString CustNo = QStringLiteral("Cust. no");
const QString Company = QStringLiteral("Company");
const QString Reference = QStringLiteral("Reference");

// What the lists print of a customer, copied field by field.
const QStringList CopiedFields = {"Cust. no",     "Company", "Reference",   "Address line 1", "Address line 2",
                                  "City",         "Zip",     "State",       "Phone",          "Fax",
                                  "Mobile",       "E-mail",  "Total sales", "Periods sales",  "Registered",
                                  "Last invoice", "Warning", "Discount",    "Note",           "E-invoice"};

constexpr int PanelWidth = 640;
constexpr int PanelHeight = 100;

}  // namespace

TfmCustOut::TfmCustOut(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmCustOut"));
    setWindowTitle(QStringLiteral("Printouts from customer database"));
    setHelpTopic(QStringLiteral("IDH_Custprints"));
    setHelpContext(14);
    addBackItem();
    addHelpItem();

    gdCustOut = new widgets::DbGrid(panel());
    gdCustOut->setObjectName(QStringLiteral("gdCustOut"));
    gdCustOut->setToolTip(QStringLiteral("Click on the title to sort"));
    gdCustOut->setMultiSelect(true);
    gdCustOut->setFitColumns(true);
    platform::connectCommand(gdCustOut, &widgets::DbGrid::titleClick, this, &TfmCustOut::gdCustOutTitleClick);
    buildPanel();
    FormCreate();
}

TfmCustOut::~TfmCustOut()
{
    delete gdCustOut;  // its model reads the table
}

void TfmCustOut::buildPanel()
{
    pnlPrint = new QWidget(panel());
    pnlPrint->setObjectName(QStringLiteral("pnlPrint"));
    pnlPrint->setFixedSize(PanelWidth, PanelHeight);
    auto* note = new QLabel(QStringLiteral("Select customers by clicking on them while pressing the Ctrl key.\n"
                                           "Start printing with a button."),
                            pnlPrint);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setAlignment(Qt::AlignHCenter);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlPrint);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnTelefon = button("btnTelefon", QStringLiteral("Phone list"));
    btnAdress = button("btnAdress", QStringLiteral("Address list"));
    btnForsaljning = button("btnForsaljning", QStringLiteral("Sales"));
    btnAllt = button("btnAllt", QStringLiteral("All data"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnTelefon, btnAdress, btnForsaljning, btnAllt})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(pnlPrint);
    layout->addWidget(note);
    layout->addLayout(buttons);
    platform::connectCommand(btnTelefon, &QPushButton::clicked, this, &TfmCustOut::btnTelefonClick);
    platform::connectCommand(btnAdress, &QPushButton::clicked, this, &TfmCustOut::btnAdressClick);
    platform::connectCommand(btnForsaljning, &QPushButton::clicked, this, &TfmCustOut::btnForsaljningClick);
    platform::connectCommand(btnAllt, &QPushButton::clicked, this, &TfmCustOut::btnAlltClick);
}

void TfmCustOut::FormCreate()
{
    const platform::ScreenSize screen = platform::screenSize();
    const int width = std::max(screen.width, PanelWidth);
    const int height = std::max(screen.usableHeight - 60, PanelHeight + 200);
    setClientSize(width, height);
    move(0, 0);
    const int gridHeight = height - PanelHeight - 12;
    gdCustOut->setGeometry(0, 0, width, gridHeight);
    pnlPrint->move((width - PanelWidth) / 2, gridHeight + 6);

    sCustOut = std::make_unique<data::Session>(QStringLiteral("sCustOut"), core::startupValues().dataFolder);
    sCustOut->addTablePassword(QStringLiteral("Customers"));
    dbCustOut = std::make_unique<data::Table>(*sCustOut, QStringLiteral("Customers"));
    dbCustOut->setIndexName(Company);
    dbCustOut->open();
    Printfil = std::make_unique<PrintFile>(*sCustOut, *dbCustOut);
    gdCustOut->setDataSet(*dbCustOut, {{CustNo, {}, 100}, {Company, {}, 300}, {Reference, {}, 200}});
    gdCustOut->clearRowSelection();  // nothing is chosen until the user clicks
}

void TfmCustOut::gdCustOutTitleClick(const QString& field)
{
    if (field == CustNo || field == Company || field == Reference)
        dbCustOut->setIndexName(field);
}

bool TfmCustOut::FillPrintTable()
{
    const data::RowSelection chosen = gdCustOut->rowSelection();
    if (dbCustOut->isEmpty() || chosen.isEmpty()) {
        platform::messages().plain(QStringLiteral("Nothing to print"));
        return false;
    }
    // In the grid's order, whatever the order of the clicks.
    Printfil->fill(*dbCustOut, chosen, CopiedFields);
    gdCustOut->clearRowSelection();
    return true;
}

template <class ReportForm>
void TfmCustOut::print()
{
    try {
        if (!FillPrintTable())
            return;
        ReportForm report;
        report.preview(Printfil->table());
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void TfmCustOut::btnTelefonClick() { print<TfmqrCustOutPhone>(); }

void TfmCustOut::btnAdressClick() { print<TfmqrCustOutAddress>(); }

void TfmCustOut::btnForsaljningClick() { print<TfmqrCustOutSales>(); }

void TfmCustOut::btnAlltClick() { print<TfmqrCustOutAll>(); }

void TfmCustOut::FormClose()
{
    gdCustOut->clearDataSet();
    try {
        Printfil->drop();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    dbCustOut->close();
    sCustOut->removeTablePassword(QStringLiteral("Customers"));
}
