// Every window of the main menu, opened on small and large desktops with a window manager's
// frame around it, lies inside the usable area before and after its main action.
#include "app/Start.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "report/PreviewInterface.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One parameter of the suite: the label that becomes part of the test name and the desktop that
// SetUp hands to platform::setDesktopForTests.
struct DesktopCase {
    const char* name;
    platform::Desktop desktop;
};

// A bottom panel of 28 pixels and a frame with a title bar, as a common desktop has.
const DesktopCase kDesktops[] = {
    {"1024x768", {QRect(0, 0, 1024, 768 - 28), QMargins(4, 26, 4, 4)}},
    {"1280x1024", {QRect(0, 0, 1280, 1024 - 28), QMargins(4, 26, 4, 4)}},
};

// The button that does a window's main work, where pressing it with an empty data folder
// changes what the window shows (another panel, a preview).
const std::pair<const char*, const char*> kMainButtons[] = {
    {"fmDocumentdata", "btnTestPrint"},
    {"fmReminders", "btnPrint"},
    {"fmRegpayments", "btnOk"},
    {"fmFinance", "btnCharge"},
    {"fmAccounting", "btnAdd"},
    {"fmCustreg", "btnNew"},
    {"fmArtReg", "btnNew"},
};

// Builds the failure text with the window's object name, its geometry and its minimum size, so a
// failed expectation shows which window failed and how large it was.
QString describe(const QWidget& w)
{
    const QRect g = w.geometry();
    return QStringLiteral("%1 at %2,%3 size %4x%5 (minimum %6x%7)")
        .arg(w.objectName())
        .arg(g.x())
        .arg(g.y())
        .arg(g.width())
        .arg(g.height())
        .arg(w.minimumWidth())
        .arg(w.minimumHeight());
}

// Each run of each desktop gets a fresh temporary program folder holding an empty data folder, a
// recording message service in scope and the parameter's desktop. TearDown undoes the process-wide
// changes (working directory, simulated desktop, startup values, preview interface) so the next
// run starts from defaults.
class WindowsFitTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override
    {
        // The data folder is filled before it becomes the working directory, and the previous
        // directory is kept so TearDown can return to it.
        data::createDataFolder(folder.path(), {});
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Set last, once the folder is ready. With the 1024x768 case the usable area is 1024x740,
        // because the bottom panel takes 28 pixels.
        platform::setDesktopForTests(GetParam().desktop);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        platform::setDesktopForTests(std::nullopt);
        // Windows opened during the test may change the startup values; resetting them keeps that
        // from carrying into the next test.
        core::startupValues() = core::StartupValues{};
        report::registerPreviewInterface(nullptr);
    }

    // Every top-level window on screen now must fit.
    void expectAllFit(const QString& when)
    {
        // A window fitted while events were handled takes its new place in the next round.
        QApplication::processEvents();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Skipped: hidden widgets, popup menus and the start window itself, which holds the
            // menu rather than being one of the windows under test.
            if (!w->isVisible() || qobject_cast<QMenu*>(w) || w->objectName() == QLatin1String("fmStart"))
                continue;
            // A size below the window's own minimum means the platform shrank the window, so its
            // geometry says nothing about the simulated desktop.
            if (w->width() < w->minimumWidth() || w->height() < w->minimumHeight()) {
                // The offscreen test screen (800x800) is smaller than the desktop simulated here
                // and the platform shrinks a window to it: what must hold is that the window can
                // fit, its minimum size with the frame inside the available area.
                const platform::Desktop d = GetParam().desktop;
                // Worked numbers at 1024x768: the frame adds 4+4 pixels across and 26+4 down, so
                // the minimum size may be at most 1016x710 inside the 1024x740 area.
                EXPECT_LE(w->minimumWidth() + d.frame.left() + d.frame.right(), d.available.width())
                    << when.toStdString() << ": " << describe(*w).toStdString();
                EXPECT_LE(w->minimumHeight() + d.frame.top() + d.frame.bottom(), d.available.height())
                    << when.toStdString() << ": " << describe(*w).toStdString();
                continue;
            }
            // Otherwise the actual geometry is judged against the simulated desktop, which is set
            // for every run.
            EXPECT_TRUE(platform::fitsOnDesktop(*w)) << when.toStdString() << ": " << describe(*w).toStdString();
        }
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    // Declared after messages, so it is built after it and destroyed before it.
    platform::ScopedMessageService scope{messages};
    platform::DesktopKeeper keeper;

private:
    QString m_savedFolder;
};

}  // namespace

// Walks every command of every submenu of the main menu. The dialog that a command opens reaches
// the handler, which checks the fit, presses the dialog's listed main button when there is one,
// checks again and returns Rejected, so the walk goes on to the next command.
TEST_P(WindowsFitTest, EveryMenuWindowFitsBeforeAndAfterItsMainAction)
{
    TfmStart start;
    int windowsSeen = 0;
    for (QAction* heading : start.MainMenu1->actions()) {
        QMenu* menu = heading->menu();
        // Top-level actions without a submenu open nothing to check.
        if (!menu)
            continue;
        for (QAction* command : menu->actions()) {
            const QString name = command->objectName();
            // The help commands open the help viewer or a PDF reader, not a window of ours.
            if (!command->isEnabled() || name == QLatin1String("mnManual") || name == QLatin1String("mnHelptexts")
                || name == QLatin1String("mnFirst"))
                continue;
            // A new handler is installed for each command and lives only for this iteration. It
            // captures name by reference so that each message names the command that opened the
            // window.
            platform::ScopedModalHandler handler([&](QDialog& dialog) {
                ++windowsSeen;
                // Lets the new dialog lay itself out before its first check.
                QApplication::processEvents();
                expectAllFit(name + QStringLiteral(" opened"));
                // Matched by the dialog's object name. A listed button that is missing, hidden or
                // disabled is passed over silently, and then only the "opened" check runs.
                for (const auto& [window, button] : kMainButtons) {
                    if (dialog.objectName() != QLatin1String(window))
                        continue;
                    auto* b = dialog.findChild<QAbstractButton*>(QLatin1String(button));
                    if (b && b->isVisible() && b->isEnabled()) {
                        b->click();
                        QApplication::processEvents();
                        expectAllFit(name + QStringLiteral(" after ") + QLatin1String(button));
                    }
                }
                return int(QDialog::Rejected);
            });
            command->trigger();
        }
    }
    // At least 15 dialogs must reach the handler on each desktop, so a walk that opens nearly
    // nothing cannot pass unnoticed.
    EXPECT_GE(windowsSeen, 15);
}

// The name generator gives tests such as
// Desktops/WindowsFitTest.EveryMenuWindowFitsBeforeAndAfterItsMainAction/at1024x768.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowsFitTest, ::testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string("at") + info.param.name; });

#include <QPushButton>
#include <QTest>

namespace {

// Same folder and message setup as WindowsFitTest, but with no simulated desktop.
class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path(), {});
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        core::startupValues() = core::StartupValues{};
        report::registerPreviewInterface(nullptr);
    }
    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};

private:
    QString m_savedFolder;
};

// The letter a caption marks with "&", lower case; none when it marks none.
QChar mnemonic(const QString& text)
{
    // The first "&" followed by anything but "&" marks the letter. For example, "&Invoicing" gives
    // 'i', and a caption without "&" gives a null QChar. The letter is lowered so that "&File" and
    // "&find" count as the same mnemonic.
    const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
    return at < 0 ? QChar() : text[at + 1].toLower();
}

// True for a child action whose caption, without ampersands, is exactly "Back" (whether or not it
// is visible), or for a visible push button captioned "Close".
bool hasBackOrClose(const QDialog& dialog)
{
    for (const QAction* a : dialog.findChildren<QAction*>())
        if (QString(a->text()).remove(QLatin1Char('&')) == QLatin1String("Back"))
            return true;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        if (QString(b->text()).remove(QLatin1Char('&')) == QLatin1String("Close") && b->isVisible())
            return true;
    return false;
}

}  // namespace

TEST_F(KeyboardTest, MenusHaveDistinctMnemonicsAndAltIOpensInvoicing)
{
    TfmStart start;
    start.show();
    const auto distinct = [](const QList<QAction*>& actions, const QString& where) {
        // Built anew for each call, so clashes count only inside one menu, never across menus.
        QSet<QChar> seen;
        for (const QAction* a : actions) {
            if (a->isSeparator())
                continue;
            const QChar c = mnemonic(a->text());
            EXPECT_FALSE(c.isNull()) << where.toStdString() << ": " << a->text().toStdString();
            // Checked before the insert, so only the second entry with a letter fails, naming that
            // entry's caption.
            EXPECT_FALSE(seen.contains(c)) << where.toStdString() << ": " << a->text().toStdString();
            seen.insert(c);
        }
    };
    distinct(start.MainMenu1->actions(), QStringLiteral("main menu"));
    for (QAction* heading : start.MainMenu1->actions())
        if (heading->menu())
            distinct(heading->menu()->actions(), heading->text());
    // Confirms that "I" really is Invoicing's mnemonic, so the key press below targets it.
    EXPECT_EQ(start.mnInvoicing->menuAction()->text(), QStringLiteral("&Invoicing"));

    // ASSERT rather than EXPECT: a key click on an inactive window would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&start));
    QTest::keyClick(&start, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return start.mnInvoicing->isVisible(); }, 2000));
    // Closes the popup so it does not outlive the start window it belongs to.
    start.mnInvoicing->close();
}

// Each dialog from the menu that has a Back action or a visible Close button must disappear when
// Esc is pressed. Dialogs without either are collected only to explain a failure of the final
// count.
TEST_F(KeyboardTest, EscClosesEveryMenuWindowThatHasABackOrCloseCommand)
{
    TfmStart start;
    QStringList closedByEsc;
    QStringList withoutClose;
    for (QAction* heading : start.MainMenu1->actions()) {
        if (!heading->menu())
            continue;
        for (QAction* command : heading->menu()->actions()) {
            const QString name = command->objectName();
            if (!command->isEnabled() || name == QLatin1String("mnManual") || name == QLatin1String("mnHelptexts")
                || name == QLatin1String("mnFirst"))
                continue;
            platform::ScopedModalHandler handler([&](QDialog& dialog) {
                if (!hasBackOrClose(dialog)) {
                    withoutClose << dialog.objectName();
                    return int(QDialog::Rejected);
                }
                dialog.activateWindow();
                // The key goes to the focused child when there is one, as a real key press would.
                QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
                QTest::keyClick(target, Qt::Key_Escape);
                EXPECT_FALSE(dialog.isVisible()) << dialog.objectName().toStdString() << " stayed open after Esc";
                // The EXPECT above does not stop the handler, so only dialogs that actually closed
                // are counted.
                if (!dialog.isVisible())
                    closedByEsc << dialog.objectName();
                return int(QDialog::Rejected);
            });
            command->trigger();
        }
    }
    // fmExpected must be among the dialogs that closed on Esc.
    EXPECT_TRUE(closedByEsc.contains(QStringLiteral("fmExpected")));
    EXPECT_GE(closedByEsc.size(), 10) << "without a close command: " << withoutClose.join(", ").toStdString();
}
