#include "registers/ArtUt.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "registers/PrintFile.h"
#include "registers/qrArtUtAllt.h"
#include "registers/qrArtUtForsalj.h"
#include "registers/qrArtUtPris.h"
#include "widgets/DbGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Code = QStringLiteral("Code");
const QString Description = QStringLiteral("Description");

// What the lists print of a product, copied field by field.
const QStringList CopiedFields = {"Code", "Description", "Unit",          "Price",      "Account",
                                  "Qty",  "Total sales", "Periods sales", "Registered", "Last invoice"};

constexpr int PanelWidth = 560;
constexpr int PanelHeight = 100;

}  // namespace

TfmArtut::TfmArtut(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmArtut"));
    setWindowTitle(QStringLiteral("Prints from products database"));
    setHelpTopic(QStringLiteral("IDH_Artut"));
    setHelpContext(1032);
    addBackItem();
    addHelpItem();

    gdArtUt = new widgets::DbGrid(panel());
    gdArtUt->setObjectName(QStringLiteral("gdArtUt"));
    gdArtUt->setMultiSelect(true);
    gdArtUt->setFitColumns(true);
    platform::connectCommand(gdArtUt, &widgets::DbGrid::titleClick, this, &TfmArtut::gdArtUtTitleClick);
    buildPanel();
    FormCreate();
}

TfmArtut::~TfmArtut()
{
    delete gdArtUt;  // its model reads the table
}

void TfmArtut::buildPanel()
{
    pnlPrint = new QWidget(panel());
    pnlPrint->setObjectName(QStringLiteral("pnlPrint"));
    pnlPrint->setFixedSize(PanelWidth, PanelHeight);
    auto* note = new QLabel(QStringLiteral("Mark products for the print (click on them while pressing Ctrl). \n"
                                           "Select print below."),
                            pnlPrint);
    note->setObjectName(QStringLiteral("lbNote"));
    note->setAlignment(Qt::AlignHCenter);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, pnlPrint);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    btnPris = button("btnPris", QStringLiteral("Prices"));
    btnAllt = button("btnAllt", QStringLiteral("All data"));
    btnForsaljning = button("btnForsaljning", QStringLiteral("Sales"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnPris, btnAllt, btnForsaljning})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(pnlPrint);
    layout->addWidget(note);
    layout->addLayout(buttons);
    platform::connectCommand(btnPris, &QPushButton::clicked, this, &TfmArtut::btnPrisClick);
    platform::connectCommand(btnAllt, &QPushButton::clicked, this, &TfmArtut::btnAlltClick);
    platform::connectCommand(btnForsaljning, &QPushButton::clicked, this, &TfmArtut::btnForsaljningClick);
}

void TfmArtut::FormCreate()
{
    const platform::ScreenSize screen = platform::screenSize();
    const int width = std::max(screen.width, PanelWidth);
    const int height = std::max(screen.usableHeight - 60, PanelHeight + 200);
    setClientSize(width, height);
    move(0, 0);
    const int gridHeight = height - PanelHeight - 12;
    gdArtUt->setGeometry(0, 0, width, gridHeight);
    pnlPrint->move((width - PanelWidth) / 2, gridHeight + 6);

    sArtUt = std::make_unique<data::Session>(QStringLiteral("sArtUt"), core::startupValues().dataFolder);
    sArtUt->addTablePassword(QStringLiteral("Products"));
    dbArtUt = std::make_unique<data::Table>(*sArtUt, QStringLiteral("Products"));
    dbArtUt->setIndexName(Code);
    dbArtUt->open();
    Printfil = std::make_unique<PrintFile>(*sArtUt, *dbArtUt);
    gdArtUt->setDataSet(*dbArtUt,
                        {{Code, {}, 100},
                         {Description, {}, 300},
                         {QStringLiteral("Unit"), {}, 60},
                         {QStringLiteral("Price"), {}, 100}});
    gdArtUt->clearRowSelection();  // nothing is chosen until the user clicks
}

void TfmArtut::gdArtUtTitleClick(const QString& field)
{
    dbArtUt->setIndexName(field == Description ? Description : Code);
}

bool TfmArtut::FillPrintTable()
{
    const data::RowSelection chosen = gdArtUt->rowSelection();
    if (dbArtUt->isEmpty() || chosen.isEmpty()) {
        platform::messages().plain(QStringLiteral("Nothing to print"));
        return false;
    }
    Printfil->fill(*dbArtUt, chosen, CopiedFields);
    gdArtUt->clearRowSelection();
    return true;
}

template <class ReportForm>
void TfmArtut::print()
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

void TfmArtut::btnPrisClick() { print<TfmqrArtUtPris>(); }

void TfmArtut::btnAlltClick() { print<TfmqrArtUtAllt>(); }

void TfmArtut::btnForsaljningClick() { print<TfmqrArtUtForsalj>(); }

void TfmArtut::FormClose()
{
    gdArtUt->clearDataSet();
    try {
        Printfil->drop();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    dbArtUt->close();
    sArtUt->removeTablePassword(QStringLiteral("Products"));
}
