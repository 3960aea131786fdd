/*
 * Window for browsing saved invoices: the heads grid above, the current head's rows below, and a
 * button panel in between. One data session holds both tables, with the rows table bound to the
 * current head by ID, so moving in the heads grid changes the rows shown. The radio group sets a
 * filter that is applied by closing and reopening both tables. The buttons archive, delete or
 * print, and the CSV menu and E-invoices button export the heads multi-selected in the grid.
 * Engine errors from these actions are shown as messages.
 */
#include "invoicing/InvRegister.h"

#include "core/Date.h"
#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "exchange/InvoiceCsv.h"
#include "invoicing/EInvoiceFolder.h"
#include "invoicing/InvoiceListing.h"
#include "invoicing/InvoiceState.h"
#include "invoicing/qrInvList.h"
#include "platform/Commands.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "widgets/CsvExportCommand.h"
#include "widgets/DbGrid.h"

#include <QButtonGroup>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Field name of the archive date in IHead. It is set to today to archive and cleared to bring the
// invoice back.
const QString Archived = QStringLiteral("Archived");
const QString InvoiceDate = QStringLiteral("Invoice date");
// Fixed height of the button panel, also subtracted from the rows grid's height in FormCreate.
constexpr int ButtonPanelHeight = 110;

// Bold 12-point title label used above each grid.
QLabel* panelTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setBold(true);
    title->setFont(font);
    return title;
}

}  // namespace

// The CSV menu is added before the help item, so help comes last in the menu bar. buildControls
// must run before FormCreate, which sizes and binds the grids it creates.
TfmInvRegister::TfmInvRegister(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmInvRegister"));
    setWindowTitle(QStringLiteral("Invoices"));
    setHelpTopic(QStringLiteral("IDH_Invoices"));
    setHelpContext(10);
    addBackItem();
    QMenu* csv = menuBar()->addMenu(QStringLiteral("CSV"));
    csv->setObjectName(QStringLiteral("mnCsv"));
    mnCsvExport = csv->addAction(QStringLiteral("Export chosen invoices to CSV…"));
    mnCsvExport->setObjectName(QStringLiteral("mnCsvExport"));
    connect(mnCsvExport, &QAction::triggered, this, &TfmInvRegister::mnCsvExportClick);
    addHelpItem();
    buildControls();
    FormCreate();
}

TfmInvRegister::~TfmInvRegister()
{
    // The grids read the tables; they go first.
    delete gdInvHead;
    delete gdInvRow;
}

// Layout from the top: heads title, heads grid, button panel, rows title, rows grid, then a
// stretch that takes the spare height, since both grids get fixed heights.
void TfmInvRegister::buildControls()
{
    lbInvHead = panelTitle(QStringLiteral("Invoices"), panel());
    lbInvHead->setObjectName(QStringLiteral("lbInvHead"));
    gdInvHead = new widgets::DbGrid(panel());
    gdInvHead->setObjectName(QStringLiteral("gdInvHead"));
    gdInvHead->setMultiSelect(true);
    gdInvHead->setFitColumns(true);
    platform::connectCommand(gdInvHead, &widgets::DbGrid::titleClick, this, &TfmInvRegister::gdInvHeadTitleClick);

    pnlButtons = new QWidget(panel());
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(ButtonPanelHeight);
    auto* colours = new QLabel(QStringLiteral("Blue = unprinted, gray = archived (settled)"), pnlButtons);
    colours->setAlignment(Qt::AlignHCenter);
    auto* sorting = new QLabel(QStringLiteral("(Click on the column title to sort)"), pnlButtons);
    sorting->setAlignment(Qt::AlignHCenter);

    rgFakturor = new QGroupBox(QStringLiteral("Show invoices"), pnlButtons);
    rgFakturor->setObjectName(QStringLiteral("rgFakturor"));
    m_showItems = new QButtonGroup(this);
    // Each button's id in the group is its ShowItem value, which is what lets shownItem cast
    // checkedId back to the enum.
    auto item = [this](const char* name, const QString& caption, ShowItem id) {
        auto* button = new QRadioButton(caption, rgFakturor);
        button->setObjectName(QLatin1String(name));
        m_showItems->addButton(button, id);
        return button;
    };
    rbAll = item("rbAll", QStringLiteral("All"), ShowAll);
    rbNotInArchive = item("rbNotInArchive", QStringLiteral("Not in archive"), ShowNotInArchive);
    rbOnlyInArchive = item("rbOnlyInArchive", QStringLiteral("Only in archive"), ShowOnlyInArchive);
    rbUnprinted = item("rbUnprinted", QStringLiteral("Unprinted"), ShowUnprinted);
    // Matches the fallback in shownItem, so the first filter is "Not in archive" either way.
    rbNotInArchive->setChecked(true);
    // Two columns, filled column by column.
    auto* itemsLayout = new QGridLayout(rgFakturor);
    itemsLayout->setContentsMargins(8, 2, 8, 2);
    itemsLayout->setVerticalSpacing(0);
    itemsLayout->addWidget(rbAll, 0, 0);
    itemsLayout->addWidget(rbNotInArchive, 1, 0);
    itemsLayout->addWidget(rbOnlyInArchive, 0, 1);
    itemsLayout->addWidget(rbUnprinted, 1, 1);
    platform::connectCommand(m_showItems, &QButtonGroup::idClicked, this, [this] { rgFakturorClick(); });

    btnArkivera = new QPushButton(QStringLiteral("Invoice To/From archive"), pnlButtons);
    btnArkivera->setObjectName(QStringLiteral("btnArkivera"));
    btnRadera = new QPushButton(QStringLiteral("Delete invoice"), pnlButtons);
    btnRadera->setObjectName(QStringLiteral("btnRadera"));
    btnSkrivUtFaktura = new QPushButton(QStringLiteral("Print"), pnlButtons);
    btnSkrivUtFaktura->setObjectName(QStringLiteral("btnSkrivUtFaktura"));
    btnEInvoices = new QPushButton(QStringLiteral("E-invoices…"), pnlButtons);
    btnEInvoices->setObjectName(QStringLiteral("btnEInvoices"));
    btnEInvoices->setToolTip(QStringLiteral("Save the chosen printed invoices in a folder as e-invoices (PDF)"));
    // With auto-default off, focusing a button does not make it the default, so Return does not
    // press one by accident.
    for (QPushButton* b : {btnArkivera, btnRadera, btnSkrivUtFaktura, btnEInvoices})
        b->setAutoDefault(false);
    platform::connectCommand(btnArkivera, &QPushButton::clicked, this, &TfmInvRegister::btnArkiveraClick);
    platform::connectCommand(btnRadera, &QPushButton::clicked, this, &TfmInvRegister::btnRaderaClick);
    platform::connectCommand(btnSkrivUtFaktura, &QPushButton::clicked, this, &TfmInvRegister::btnSkrivUtFakturaClick);
    platform::connectCommand(btnEInvoices, &QPushButton::clicked, this, &TfmInvRegister::btnEInvoicesClick);

    auto* controls = new QHBoxLayout;
    controls->setSpacing(6);  // not the panel's spacing of 0, which it would take over
    controls->addStretch(1);
    controls->addWidget(rgFakturor);
    controls->addSpacing(24);
    controls->addWidget(btnArkivera, 0, Qt::AlignVCenter);
    controls->addWidget(btnRadera, 0, Qt::AlignVCenter);
    controls->addWidget(btnSkrivUtFaktura, 0, Qt::AlignVCenter);
    controls->addWidget(btnEInvoices, 0, Qt::AlignVCenter);
    controls->addStretch(1);
    auto* buttonsLayout = new QVBoxLayout(pnlButtons);
    buttonsLayout->setContentsMargins(4, 2, 4, 2);
    buttonsLayout->setSpacing(0);
    buttonsLayout->addWidget(colours);
    buttonsLayout->addWidget(sorting);
    buttonsLayout->addLayout(controls, 1);

    lbInvRow = panelTitle(QStringLiteral("Invoice rows"), panel());
    lbInvRow->setObjectName(QStringLiteral("lbInvRow"));
    gdInvRow = new widgets::DbGrid(panel());
    gdInvRow->setObjectName(QStringLiteral("gdInvRow"));
    gdInvRow->setFitColumns(true);

    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(lbInvHead);
    layout->addWidget(gdInvHead);
    layout->addWidget(pnlButtons);
    layout->addWidget(lbInvRow);
    layout->addWidget(gdInvRow);
    layout->addStretch(1);
}

void TfmInvRegister::FormCreate()
{
    const platform::ScreenSize screen = platform::screenSize();
    // Heads take half the usable height, and rows take a third less the button panel, at least 60.
    // E.g. 900 gives 450 and 190, while 480 gives 240 and 60, because 160 less 110 is 50.
    gdInvHead->setFixedHeight(screen.usableHeight / 2);
    gdInvRow->setFixedHeight(std::max(screen.usableHeight / 3 - ButtonPanelHeight, 60));
    move(0, 0);
    // Width is at least 800 pixels. The height follows the fixed grids and panel through sizeHint,
    // so it must come after the heights are set.
    resize(std::max(screen.width, 800), sizeHint().height());

    const QString dataFolder = core::startupValues().dataFolder;
    // One session for heads and rows, so an invoice and its rows are deleted all or nothing.
    m_session = std::make_unique<data::Session>(QStringLiteral("sInvHead"), dataFolder);
    m_session->addTablePassword(QStringLiteral("IHead"));
    m_session->addTablePassword(QStringLiteral("IRow"));
    m_heads = std::make_unique<data::Table>(*m_session, QStringLiteral("IHead"));
    m_heads->setIndexName(InvoiceDate);
    m_rows = std::make_unique<data::Table>(*m_session, QStringLiteral("IRow"));
    m_rows->setIndexName(QStringLiteral("ID"));
    // The rows table shows only rows whose ID matches the current head's ID. btnRaderaClick relies
    // on this to delete just that invoice's rows.
    m_rows->setMaster(*m_heads, QStringLiteral("ID"), QStringLiteral("ID"));
    // Opens with the filter of the checked item before the grids are bound below.
    openTables();

    // "Document" a little wider than the default, so that "Credit invoice" fits.
    gdInvHead->setDataSet(*m_heads,
                          {{QStringLiteral("Document"), {}, 80},
                           {QStringLiteral("Invoice no")},
                           {InvoiceDate},
                           {QStringLiteral("Total"), {}, 72},
                           {QStringLiteral("Customer"), {}, 497}});
    // Each head row's text colour comes from its state, by the same rule the invoice picker uses.
    gdInvHead->tableModel()->setRowForeground([](const data::RowView& head) { return invoicing::stateColour(head); });
    gdInvRow->setDataSet(*m_rows,
                         {{QStringLiteral("Item"), {}, 40},
                          {QStringLiteral("Code"), {}, 110},
                          {QStringLiteral("Description"), {}, 330},
                          {QStringLiteral("Qty"), {}, 60},
                          {QStringLiteral("Unit"), {}, 40},
                          {QStringLiteral("Price"), {}, 80},
                          {QStringLiteral("Sum"), {}, 90}});
}

QString TfmInvRegister::filterFor(ShowItem item)
{
    // Day zero in "Archived" means not archived, as an empty field does.
    switch (item) {
    case ShowAll:
        return {};
    case ShowNotInArchive:
        return QStringLiteral("Archived = NULL OR Archived = 0");
    case ShowOnlyInArchive:
        return QStringLiteral("Archived <> NULL AND Archived <> 0");
    case ShowUnprinted:
        return QStringLiteral("Printed = False");
    }
    // Reached only for an int outside the enum, which then shows all heads.
    return {};
}

TfmInvRegister::ShowItem TfmInvRegister::shownItem() const
{
    const int id = m_showItems->checkedId();
    // checkedId is -1 when no button is checked; that counts as the default item.
    return id < 0 ? ShowNotInArchive : ShowItem(id);
}

void TfmInvRegister::openTables()
{
    // The filter is set before open so that it applies to the open. The rows open after their
    // master heads.
    m_heads->setFilter(filterFor(shownItem()));
    m_heads->open();
    m_rows->open();
}

void TfmInvRegister::closeTables()
{
    // Closed in reverse: the detail rows before their master.
    m_rows->close();
    m_heads->close();
}

void TfmInvRegister::rgFakturorClick()
{
    try {
        // A filter change is applied by reopening both tables.
        closeTables();
        openTables();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void TfmInvRegister::gdInvHeadTitleClick(const QString& field)
{
    // Any title other than these two, e.g. "Total", sorts by invoice date.
    const bool ownOrder = field == QLatin1String("Invoice no") || field == QLatin1String("Customer");
    try {
        m_heads->setIndexName(ownOrder ? field : InvoiceDate);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void TfmInvRegister::btnArkiveraClick()
{
    try {
        if (m_heads->isEmpty())
            return;
        // Toggles the archive state: an archived head is cleared, and any other head gets today's
        // date.
        const bool archived = invoicing::isArchived(*m_heads);
        m_heads->edit();
        if (archived)
            m_heads->fieldByName(Archived).clear();
        else
            m_heads->fieldByName(Archived).setDate(core::Date::today());
        m_heads->post();  // the filter stays live: the head may leave the view
    } catch (const data::EngineError& e) {
        // Discards the pending edit, so the head is not left in edit state after a failed post.
        m_heads->cancel();
        platform::messages().error(e.message());
    }
}

void TfmInvRegister::btnRaderaClick()
{
    try {
        if (m_heads->isEmpty())
            return;
        if (!platform::messages().confirm(QStringLiteral("Delete the invoice?")))
            return;
        // Rows and head are deleted within one transaction of the shared session.
        data::Session::Transaction transaction(*m_session);
        // The rows first: no row may outlive its head.
        while (!m_rows->isEmpty())
            m_rows->remove();
        // Commit is reached only when removing the head reports success; a false return or an
        // exception skips it.
        if (m_heads->remove())
            transaction.commit();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

std::vector<data::Bookmark> TfmInvRegister::selectedHeads() const
{
    std::vector<data::Bookmark> heads;
    if (!gdInvHead->selectionModel() || !gdInvHead->tableModel())
        return heads;
    // selectedRows follows the order of selection, not of the rows. Sorting by row gives the
    // grid's order; e.g. rows picked 5, 2, 9 come out as 2, 5, 9.
    QModelIndexList rows = gdInvHead->selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        const data::Bookmark head = gdInvHead->tableModel()->bookmarkAt(row.row());
        // Rows without a valid bookmark are left out.
        if (head.isValid())
            heads.push_back(head);
    }
    return heads;
}

void TfmInvRegister::btnSkrivUtFakturaClick()
{
    const std::vector<data::Bookmark> chosen = selectedHeads();
    if (chosen.empty())
        return;
    try {
        invoicing::InvoiceListing listing(core::startupValues().dataFolder);
        // The work tables are emptied first, so nothing from an earlier listing is mixed in.
        listing.clear();
        listing.copy(*m_heads, *m_rows, chosen);
        // The selection is cleared and the heads are re-read once the chosen heads are copied,
        // before the preview opens.
        gdInvHead->clearRowSelection();
        m_heads->refresh();
        try {
            TfmqrInvList list;
            list.preview();
        } catch (...) {
            listing.clear();  // the work tables are empty between listings, whatever happened
            throw;
        }
        listing.clear();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void TfmInvRegister::btnEInvoicesClick()
{
    const std::vector<data::Bookmark> chosen = selectedHeads();
    if (chosen.empty()) {
        platform::messages().plain(QStringLiteral("Choose the invoices to send in the list first."));
        return;
    }
    const std::optional<QString> folder =
        platform::askExistingFolder(this, QStringLiteral("Folder for the e-invoices"), QDir::homePath());
    // A cancelled folder dialog ends the command.
    if (!folder)
        return;
    QStringList numbers;
    try {
        for (const data::Value& number : chosenHeadValues(chosen, QStringLiteral("Invoice no")))
            numbers << number.toString();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return;
    }
    const invoicing::FolderExport result =
        invoicing::exportInvoicesToFolder(core::startupValues().dataFolder, numbers, *folder);
    const QString message = invoicing::folderExportMessage(result, *folder);
    // Only a failure is shown as an error. A cancelled run has no failure and is reported as a
    // plain message.
    if (result.failure.isEmpty())
        platform::messages().plain(message);
    else
        platform::messages().error(message);
}

std::vector<data::Value> TfmInvRegister::chosenHeadValues(const std::vector<data::Bookmark>& chosen,
                                                          const QString& field) const
{
    // Read without moving the cursor: a move would leave only the current head chosen.
    const int column = m_heads->requireField(field);
    std::vector<data::Value> values;
    for (data::DataSet::StoredRow& row : m_heads->readRows(chosen))  // in the order chosen
        values.push_back(std::move(row.values[std::size_t(column)]));
    return values;
}

void TfmInvRegister::mnCsvExportClick()
{
    const std::vector<data::Bookmark> chosen = selectedHeads();
    if (chosen.empty()) {
        platform::messages().plain(QStringLiteral("Choose the invoices to export in the list first."));
        return;
    }
    QList<qint64> ids;
    try {
        for (const data::Value& id : chosenHeadValues(chosen, QStringLiteral("ID")))
            ids << id.toInt64();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
        return;
    }
    // The number of ids is passed along with the writer, which exports through the register's own
    // session.
    widgets::exportCsv(this, QStringLiteral("invoices"), QStringLiteral("Invoices.csv"), ids.size(),
                       [&](const QString& path, QChar separator, QString* error, const exchange::ProgressStep& step) {
                           return exchange::exportInvoices(*m_session, ids, path, separator, error, step);
                       });
}

void TfmInvRegister::FormClose()
{
    // The grids are unbound before the tables close. Then the table passwords added in FormCreate
    // are withdrawn.
    gdInvHead->clearDataSet();
    gdInvRow->clearDataSet();
    closeTables();
    m_session->removeTablePassword(QStringLiteral("IHead"));
    m_session->removeTablePassword(QStringLiteral("IRow"));
}
