#pragma once

// The base of the program's windows: menu bar, panel, help topic, Enter as Tab, Esc.

#include <QDialog>
#include <QString>

class QMenuBar;
class QAction;

namespace widgets {

// The base of the program's windows: a dialog with an optional menu bar, a panel on which
// controls stand at fixed positions, a help topic and help context, Enter moving on like
// Tab in edit boxes, and one close path (FormCloseQuery, then FormClose) however the
// window is closed.
class Form : public QDialog {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    // The area under the menu bar; controls are placed on it in pixels.
    QWidget* panel() const { return m_panel; }
    QMenuBar* menuBar();
    // Sets the size of the panel (the window's client area below the menu).
    void setClientSize(int width, int height);

    // Menu items every window has: "Back" closes the window (and so does Esc), "Help" opens
    // its topic.
    QAction* addBackItem(const QString& objectName = QStringLiteral("mnBack"));
    QAction* addHelpItem(const QString& objectName = QStringLiteral("mnHelp"));

    void setHelpTopic(const QString& topic) { m_helpTopic = topic; }
    QString helpTopic() const { return m_helpTopic; }
    void setHelpContext(int context) { m_helpContext = context; }
    int helpContext() const { return m_helpContext; }
    // Opens the help file of the program at the window's topic (or at another topic).
    void showHelp(const QString& topic = QString()) const;

    // Enter in an edit box moves the focus on as Tab does (on by default).
    void setEnterAsTab(bool on) { m_enterAsTab = on; }
    // Esc closes the window: off by default, on in a window with a "Back" item.
    void setEscapeCloses(bool on) { m_escapeCloses = on; }

    void done(int result) override;

protected:
    // Asked before the window closes; false keeps it open.
    virtual bool FormCloseQuery() { return true; }
    // Runs once as the window closes, however it is closed.
    virtual void FormClose() { }

    void keyPressEvent(QKeyEvent* event) override;
    // The menu bar gets its mnemonics once all items are there.
    void showEvent(QShowEvent* event) override;

private:
    QWidget* m_panel;
    QMenuBar* m_menuBar = nullptr;
    QString m_helpTopic;
    int m_helpContext = 0;
    bool m_enterAsTab = true;
    bool m_escapeCloses = false;
    bool m_closing = false;
};

// The path of the help file in the help folder.
QString helpFilePath();

}  // namespace widgets
