#include "registers/Taxes.h"

#include "core/StartupValues.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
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
    connect(back, &QAction::triggered, this, &TfmTaxes::mnBackClick);
    setEscapeCloses(true);  // as "Back" does
    QAction* print = menuBar()->addAction(QStringLiteral("Print"));
    print->setObjectName(QStringLiteral("mnPrint"));
    connect(print, &QAction::triggered, this, &TfmTaxes::mnPrintClick);
    addHelpItem(QStringLiteral("mnHjalp"));

    m_session = std::make_unique<data::Session>(QStringLiteral("sTaxes"), core::startupValues().dataFolder);
    m_taxes = std::make_unique<data::Table>(*m_session, QStringLiteral("Taxes"));
    m_taxes->setIndexName(QString());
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

    btnNy = new QPushButton(QStringLiteral("New post"), panel());
    btnNy->setObjectName(QStringLiteral("btnNy"));
    btnNy->setAutoDefault(false);
    connect(btnNy, &QPushButton::clicked, this, &TfmTaxes::btnNyClick);
    btnRadera = new QPushButton(QStringLiteral("Delete post"), panel());
    btnRadera->setObjectName(QStringLiteral("btnRadera"));
    btnRadera->setAutoDefault(false);
    connect(btnRadera, &QPushButton::clicked, this, &TfmTaxes::btnRaderaClick);

    auto* layout = new QGridLayout(panel());
    layout->addWidget(gdTaxes, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("Description"), panel()), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("%"), panel()), 1, 1);
    layout->addWidget(dbedDescription, 2, 0);
    layout->addWidget(dbedPercent, 2, 1);
    layout->addWidget(btnNy, 3, 0, Qt::AlignLeft);
    layout->addWidget(btnRadera, 3, 1);
    layout->addWidget(new QLabel(QStringLiteral("Select post in the list"), panel()), 4, 0, Qt::AlignRight);
    layout->addWidget(new QLabel(QStringLiteral("and change or delete in the edit fields"), panel()), 4, 1, 1, 3);
    layout->setColumnStretch(3, 1);
    resize(715, 313);
}

TfmTaxes::~TfmTaxes()
{
    delete gdTaxes;  // its model reads the table
    delete dbedDescription;
    delete dbedPercent;
}

void TfmTaxes::btnNyClick()
{
    dbedDescription->commit();
    dbedPercent->commit();
    try {
        m_taxes->append();
    } catch (const data::Abort&) {
        return;
    }
    dbedDescription->setFocus();
}

void TfmTaxes::btnRaderaClick()
{
    if (m_taxes->isEmpty() && !m_taxes->isEditing())
        return;
    m_taxes->remove();
}

void TfmTaxes::mnBackClick()
{
    dbedDescription->commit();
    dbedPercent->commit();
    if (!m_taxes->isEditing())
        m_taxes->edit();
    m_taxes->post();
    close();
}

void TfmTaxes::mnPrintClick()
{
    dbedDescription->commit();
    dbedPercent->commit();
    if (m_taxes->isEditing())
        m_taxes->post();
    if (m_listReport)
        m_listReport->preview(*m_taxes);
}

void TfmTaxes::FormClose()
{
    try {
        dbedDescription->commit();
        dbedPercent->commit();
        if (m_taxes->isEditing())
            m_taxes->post();
        // Rates without a description do not stay.
        m_taxes->first();
        while (!m_taxes->eof()) {
            if (m_taxes->fieldByName(QStringLiteral("Description")).asString().isEmpty())
                m_taxes->remove();
            else
                m_taxes->next();
        }
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    gdTaxes->clearDataSet();
    m_taxes->close();
}
