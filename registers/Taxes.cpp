/*
 * Implements the window that edits the tax rates table through a grid and four bound edit boxes,
 * in a session of its own. Every command first commits the edit boxes into the table. Posts pass
 * through checkCategory, which normalises the VAT category or rejects the row. Closing posts any
 * pending edit and removes rates without a description.
 */
#include "registers/Taxes.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "einvoice/Codes.h"
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "registers/qrTaxPrint.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

TfmTaxes::TfmTaxes(TfmqrTaxPrint* listReport, QWidget* parent) : widgets::Form(parent), m_listReport(listReport)
{
    setObjectName(QStringLiteral("fmTaxes"));
    setWindowTitle(QStringLiteral("Taxes"));
    setHelpTopic(QStringLiteral("IDH_Taxes"));
    setHelpContext(6);
    QAction* back = menuBar()->addAction(QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("mnBack"));
    platform::connectCommand(back, &QAction::triggered, this, &TfmTaxes::mnBackClick);
    setEscapeCloses(true);  // as "Back" does
    QAction* print = menuBar()->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("mnPrint"));
    platform::connectCommand(print, &QAction::triggered, this, &TfmTaxes::mnPrintClick);
    addHelpItem(QStringLiteral("mnHjalp"));

    m_session = std::make_unique<data::Session>(QStringLiteral("sTaxes"), core::startupValues().dataFolder);
    m_taxes = std::make_unique<data::Table>(*m_session, QStringLiteral("Taxes"));
    m_taxes->setIndexName(QString());
    // A false return from checkCategory is what beforePost receives when a category is rejected.
    m_taxes->beforePost = [](data::Table& t) { return checkCategory(t); };
    m_taxes->open();

    gdTaxes = new widgets::DbGrid(panel());
    gdTaxes->setObjectName(QStringLiteral("gdTaxes"));
    gdTaxes->setFixedHeight(160);
    gdTaxes->setConfirmDelete(true);
    gdTaxes->setFitColumns(true);
    gdTaxes->setDataSet(*m_taxes, {{QStringLiteral("Description"), {}, 560}, {QStringLiteral("Percent"), {}, 80}});

    dbedDescription = new widgets::DbEdit(panel());
    dbedDescription->setObjectName(QStringLiteral("dbedDescription"));
    dbedDescription->setFixedWidth(623);
    dbedDescription->bind(*m_taxes, QStringLiteral("Description"));
    dbedPercent = new widgets::DbEdit(panel());
    dbedPercent->setObjectName(QStringLiteral("dbedPercent"));
    dbedPercent->setFixedWidth(65);
    dbedPercent->bind(*m_taxes, QStringLiteral("Percent"));
    dbedCategory = new widgets::DbEdit(panel());
    dbedCategory->setObjectName(QStringLiteral("dbedCategory"));
    dbedCategory->setFixedWidth(65);
    dbedCategory->setToolTip(
        QStringLiteral("S standard, Z zero rated, E exempt, AE reverse charge, O outside the scope "
                       "of VAT; empty: S above 0 %, Z at 0 %"));
    dbedCategory->bind(*m_taxes, QStringLiteral("Category"));
    dbedReason = new widgets::DbEdit(panel());
    dbedReason->setObjectName(QStringLiteral("dbedReason"));
    dbedReason->setFixedWidth(623);
    dbedReason->setToolTip(QStringLiteral("For E, AE and O: the reason the e-invoice gives for no tax"));
    dbedReason->bind(*m_taxes, QStringLiteral("Exemption reason"));

    btnNy = new QPushButton(QStringLiteral("New post"), panel());
    btnNy->setObjectName(QStringLiteral("btnNy"));
    btnNy->setAutoDefault(false);
    platform::connectCommand(btnNy, &QPushButton::clicked, this, &TfmTaxes::btnNyClick);
    btnRadera = new QPushButton(QStringLiteral("Delete post"), panel());
    btnRadera->setObjectName(QStringLiteral("btnRadera"));
    btnRadera->setAutoDefault(false);
    platform::connectCommand(btnRadera, &QPushButton::clicked, this, &TfmTaxes::btnRaderaClick);

    auto* layout = new QGridLayout(panel());
    layout->addWidget(gdTaxes, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Description"), panel()), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("%"), panel()), 1, 1);
    layout->addWidget(dbedDescription, 2, 0);
    layout->addWidget(dbedPercent, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Exemption reason (e-invoices)"), panel()), 3, 0);
    layout->addWidget(new QLabel(QStringLiteral("VAT category"), panel()), 3, 1);
    layout->addWidget(dbedReason, 4, 0);
    layout->addWidget(dbedCategory, 4, 1);
    layout->addWidget(btnNy, 5, 0, Qt::AlignLeft);
    layout->addWidget(btnRadera, 5, 1);
    layout->addWidget(new QLabel(QStringLiteral("Select post in the list"), panel()), 6, 0, Qt::AlignRight);
    layout->addWidget(new QLabel(QStringLiteral("and change or delete in the edit fields"), panel()), 6, 1, 1, 3);
    layout->setColumnStretch(3, 1);
    resize(715, 363);
}

TfmTaxes::~TfmTaxes()
{
    // The edit boxes are panel children that base-class teardown would delete only after m_taxes
    // is gone, so they are deleted first.
    delete gdTaxes;  // its model reads the table
    delete dbedDescription;
    delete dbedPercent;
    delete dbedCategory;
    delete dbedReason;
}

void TfmTaxes::commitEdits()
{
    // The text typed into each box reaches the table only through commit, so every command starts
    // with this.
    for (widgets::DbEdit* box : {dbedDescription, dbedPercent, dbedCategory, dbedReason})
        box->commit();
}

bool TfmTaxes::checkCategory(data::Table& taxes)
{
    data::Field category = taxes.fieldByName(QStringLiteral("Category"));
    // Accepts the code in any case and with surrounding spaces; " ae" becomes "AE" and is written
    // back as AE.
    const QString code = category.asString().trimmed().toUpper();
    // An empty category is allowed, and anything else must be a code that
    // einvoice::categoryFromCode recognises.
    if (!code.isEmpty() && !einvoice::categoryFromCode(code)) {
        platform::messages().error(QStringLiteral("The VAT category must be S, Z, E, AE or O (or empty)."));
        return false;
    }
    // Writes the field only when normalising changed it, so an unchanged category is left
    // untouched.
    if (code != category.asString())
        category.setString(code);
    return true;
}

void TfmTaxes::btnNyClick()
{
    commitEdits();
    try {
        m_taxes->append();
    } catch (const data::Abort&) {
        return;
    }
    dbedDescription->setFocus();
}

void TfmTaxes::btnRaderaClick()
{
    // An empty table with a new row still being edited passes this check, so that row can be
    // removed.
    if (m_taxes->isEmpty() && !m_taxes->isEditing())
        return;
    m_taxes->remove();
}

void TfmTaxes::mnBackClick()
{
    commitEdits();
    // Posts the current row, whether or not it was being edited, before the window closes.
    if (!m_taxes->isEditing())
        m_taxes->edit();
    m_taxes->post();
    close();
}

void TfmTaxes::mnPrintClick()
{
    commitEdits();
    // Posts pending edits so the preview shows them.
    if (m_taxes->isEditing())
        m_taxes->post();
    // Without a list report, Print only posts.
    if (m_listReport)
        m_listReport->preview(*m_taxes);
}

void TfmTaxes::FormClose()
{
    try {
        commitEdits();
        if (m_taxes->isEditing())
            m_taxes->post();
        // Rates without a description do not stay.
        m_taxes->first();
        // After remove, the loop does not call next(), because it relies on the following row
        // becoming current.
        while (!m_taxes->eof()) {
            if (m_taxes->fieldByName(QStringLiteral("Description")).asString().isEmpty())
                m_taxes->remove();
            else
                m_taxes->next();
        }
    } catch (const data::EngineError& e) {
        // An engine error is reported, and the grid is still detached and the table closed.
        platform::messages().error(e.message());
    }
    gdTaxes->clearDataSet();
    m_taxes->close();
}
