/*
 * A dialog whose layout holds a stretching panel and, once asked for, a menu bar above it. Every
 * way of closing ends in done, which checks in order: a box still holding a refused value, then
 * FormCloseQuery, then FormClose before the dialog closes. Key handling adds Enter as Tab in edit
 * boxes, Esc closing only when enabled, and F1 for the help topic.
 */
#include "widgets/Form.h"

#include "core/StartupValues.h"
#include "platform/Help.h"
#include "widgets/Mnemonics.h"
#include "widgets/RefusedValue.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

namespace widgets {

QString helpFilePath() { return core::startupValues().helpFolder + QStringLiteral("/Zovidu.html"); }

Form::Form(QWidget* parent) : QDialog(parent)
{
    // Removes the title bar's context help button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("pnlMain"));
    // Stretch 1 lets the panel take all the room under the menu bar.
    layout->addWidget(m_panel, 1);
}

QMenuBar* Form::menuBar()
{
    // The bar is created on first use, so a window that never asks for one has none.
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        // Keeps the bar inside the window rather than in a platform-wide menu.
        m_menuBar->setNativeMenuBar(false);
        static_cast<QVBoxLayout*>(layout())->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

void Form::setClientSize(int width, int height)
{
    // Equal minimum and maximum fix the panel's size; adjustSize then fits the window around it
    // and the menu bar.
    m_panel->setMinimumSize(width, height);
    m_panel->setMaximumSize(width, height);
    adjustSize();
}

QAction* Form::addBackItem(const QString& objectName)
{
    QAction* back = menuBar()->addAction(QStringLiteral("Back"));
    back->setObjectName(objectName);
    connect(back, &QAction::triggered, this, [this] { close(); });
    // A window with a Back item also closes on Esc.
    m_escapeCloses = true;
    return back;
}

QAction* Form::addHelpItem(const QString& objectName)
{
    QAction* helpItem = menuBar()->addAction(QStringLiteral("Help"));
    helpItem->setObjectName(objectName);
    connect(helpItem, &QAction::triggered, this, [this] { showHelp(); });
    return helpItem;
}

void Form::showHelp(const QString& topic) const
{
    platform::help().showTopic(helpFilePath(), topic.isEmpty() ? m_helpTopic : topic);
}

void Form::done(int result)
{
    // A done reached again while FormClose or QDialog::done is running returns at once, so
    // FormClose runs only once per close.
    if (m_closing)
        return;
    // A box holding a value its field refused keeps the window open, and the user on it.
    if (QWidget* refused = refusedBoxIn(this)) {
        refused->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!FormCloseQuery())
        return;
    m_closing = true;
    FormClose();
    QDialog::done(result);
    // Cleared so that the same window can be shown and closed again.
    m_closing = false;
}

void Form::showEvent(QShowEvent* event)
{
    // Runs at every show; captions already carrying a mark keep it, so a second show changes
    // nothing.
    if (m_menuBar)
        giveMnemonics(m_menuBar->actions());
    QDialog::showEvent(event);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Only plain Enter in a line edit, spin box or combo box moves on; Enter elsewhere reaches
    // QDialog and its default button.
    if (enter && m_enterAsTab && event->modifiers() == Qt::NoModifier
        && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus)
            || qobject_cast<QComboBox*>(focus))) {
        focusNextChild();
        return;
    }
    // QDialog would reject the window on Esc; the ignored key goes to the parent widget instead.
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) {
        event->ignore();
        return;
    }
    // With no topic set, F1 falls through to QDialog's own handling.
    if (event->key() == Qt::Key_F1 && !m_helpTopic.isEmpty()) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace widgets
