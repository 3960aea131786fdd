#include "accounting/GetGroup.h"

#include "core/StartupValues.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Commands.h"
#include "platform/Screen.h"
#include "widgets/DbGrid.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TfmGetGroup::TfmGetGroup(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmGetGroup"));
    setWindowTitle(QStringLiteral("Groups"));
    setHelpTopic(QStringLiteral("IDH_EnterTrans"));
    setHelpContext(44);

    m_session = std::make_unique<data::Session>(QStringLiteral("sGetGroup"), core::startupValues().dataFolder);
    dbGrupper4 = std::make_unique<data::Table>(*m_session, QStringLiteral("Groups"));
    dbGrupper4->setIndexName(QString());  // by number
    dbGrupper4->open();

    gdGrupper = new widgets::DbGrid(panel());
    gdGrupper->setObjectName(QStringLiteral("gdGrupper"));
    gdGrupper->setFitColumns(true);
    gdGrupper->setDataSet(*dbGrupper4, {{QStringLiteral("No"), {}, 40}, {QStringLiteral("Name"), {}, 200}});
    platform::connectCommand(gdGrupper, &widgets::DbGrid::dblClick, this, &TfmGetGroup::gdGrupperDblClick);
    gdGrupper->onKeyDown = [this](QKeyEvent* event) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            gdGrupperDblClick();
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        return false;
    };
    auto* layout = new QVBoxLayout(panel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gdGrupper);

    // The lower right corner, a third of the screen wide and half the usable height: over
    // the empty right part of the entry window's grid, below its entry boxes and buttons,
    // which stay in sight while the picker is shown without waiting.
    const platform::ScreenSize screen = platform::screenSize();
    const int width = std::max(screen.width / 3, 280);
    const int height = std::max(screen.usableHeight / 2, 240);
    setGeometry(std::max(screen.width - width, 0), std::max(screen.usableHeight - height, 0), width, height);
}

TfmGetGroup::~TfmGetGroup()
{
    delete gdGrupper;  // its model reads the table
}

void TfmGetGroup::showEvent(QShowEvent* event)
{
    widgets::Form::showEvent(event);
    gdGrupper->setFocus();
}

bool TfmGetGroup::groupExists(int groupNumber)
{
    // A found group becomes the picker's current one; otherwise the cursor stays.
    return dbGrupper4->findKey({data::Value(groupNumber)});
}

void TfmGetGroup::gdGrupperDblClick()
{
    if (m_choiceHandler && !dbGrupper4->isEmpty())
        m_choiceHandler(dbGrupper4->fieldByName(QStringLiteral("No")).asString());
    close();
}
