/*
 * Tests the platform layer that the windows go through. It covers a recording message service
 * installed for one scope, screen size and desktop overrides with window fitting, program
 * launching, a stack of handlers that stand in for modal dialogs, message box width, a progress
 * dialog that appears only after a delay, and commands whose errors are caught and shown instead
 * of closing the window.
 */
#include "platform/Commands.h"
#include "platform/Messages.h"
#include "platform/Screen.h"

#include <gtest/gtest.h>

TEST(Messages, RecordingServiceRecordsAndAnswersInOrder)
{
    platform::RecordingMessageService recorder;
    // Answers are used in order and then defaultAnswer, so the third confirm gets false.
    recorder.answers = {false, true};
    recorder.defaultAnswer = false;
    {
        platform::ScopedMessageService scope(recorder);
        EXPECT_FALSE(platform::messages().confirm(QStringLiteral("Exit program?")));
        EXPECT_TRUE(platform::messages().confirm(QStringLiteral("Again?")));
        EXPECT_FALSE(platform::messages().confirm(QStringLiteral("Third?")));
        platform::messages().plain(QStringLiteral("plain"));
        platform::messages().beep();
    }
    // Leaving the scope puts the previous service back.
    EXPECT_NE(&platform::messages(), &recorder);  // restored after the scope
    // Four entries: three confirmations and the plain message; the beep is only counted.
    ASSERT_EQ(recorder.shown.size(), 4);
    EXPECT_EQ(recorder.shown[0].kind, platform::MessageKind::Confirmation);
    EXPECT_EQ(recorder.shown[3].kind, platform::MessageKind::Plain);
    EXPECT_EQ(recorder.texts().last(), QStringLiteral("plain"));
    EXPECT_EQ(recorder.beeps, 1);
}

TEST(Screen, TestSizeOverridesTheWindowSystem)
{
    platform::setScreenSizeForTests(platform::ScreenSize{799, 560});
    EXPECT_EQ(platform::screenSize().width, 799);
    EXPECT_EQ(platform::screenSize().usableHeight, 560);
    // nullopt goes back to the real screen, which is the offscreen one in tests.
    platform::setScreenSizeForTests(std::nullopt);
    EXPECT_GT(platform::screenSize().width, 0);  // the offscreen screen
}

#include <QCoreApplication>
#include <QWidget>

TEST(Screen, WindowsAreFittedInsideTheAvailableAreaFrameIncluded)
{
    // A top panel of 20 pixels, a bottom one of 28, and a frame with a title bar.
    platform::setDesktopForTests(platform::Desktop{QRect(0, 20, 1024, 720), QMargins(4, 26, 4, 4)});
    EXPECT_EQ(platform::screenSize().width, 1016);
    EXPECT_EQ(platform::screenSize().usableHeight, 690);
    // Stays alive while the windows are shown and resized, so the later growth is fitted as well.
    platform::DesktopKeeper keeper;
    struct Case {
        const char* what;
        QRect asked;
        QRect fitted;
    };
    const Case cases[] = {
        {"the whole screen", QRect(0, 0, 1024, 768), QRect(4, 46, 1016, 690)},
        {"off to the right and below", QRect(900, 700, 300, 200), QRect(720, 536, 300, 200)},
        {"fits already", QRect(100, 100, 300, 200), QRect(100, 100, 300, 200)},
    };
    for (const Case& c : cases) {
        QWidget window;
        window.setGeometry(c.asked);
        window.show();
        EXPECT_EQ(window.geometry(), c.fitted) << c.what;
        EXPECT_TRUE(platform::fitsOnDesktop(window)) << c.what;
        window.resize(2000, 2000);  // a window that grows later is fitted again
        // The refit after resize arrives through events, so they are handled before the check.
        QCoreApplication::processEvents();
        EXPECT_TRUE(platform::fitsOnDesktop(window)) << c.what;
    }
    platform::setDesktopForTests(std::nullopt);
}

#include "platform/Launcher.h"

TEST(Launcher, AProgramThatEndsWithAFailureCountsAsNotStarted)
{
    // Only exit code 0 counts as started; exit 4 and a missing program both give false.
    EXPECT_TRUE(
        platform::startProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, QString()));
    EXPECT_FALSE(
        platform::startProgram(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")}, QString()));
    EXPECT_FALSE(platform::startProgram(QStringLiteral("no-such-program-here"), {}, QString()));
}

#include "platform/Modal.h"

#include <QDialog>

TEST(Modal, TestHandlersDriveNestedDialogs)
{
    QDialog outer, inner;
    outer.setObjectName(QStringLiteral("outer"));
    QStringList seen;
    // The newest live handler answers; once second goes out of scope, first takes over.
    platform::ScopedModalHandler first([&](QDialog&) {
        seen << QStringLiteral("first");
        return int(QDialog::Rejected);
    });
    {
        platform::ScopedModalHandler second([&](QDialog& d) {
            // Records the name and visibility: outer is visible while handled, and inner, which
            // has no name, gives ":1".
            seen << d.objectName() + QStringLiteral(":%1").arg(d.isVisible());
            if (&d == &outer) {
                // The nested dialog goes to the same innermost handler, which rejects it.
                EXPECT_EQ(platform::execModal(inner), QDialog::Rejected);  // a dialog opened meanwhile
            }
            return int(&d == &outer ? QDialog::Accepted : QDialog::Rejected);
        });
        EXPECT_EQ(platform::execModal(outer), QDialog::Accepted);
    }
    EXPECT_EQ(platform::execModal(outer), QDialog::Rejected);
    EXPECT_EQ(seen, (QStringList{"outer:1", ":1", "first"}));
    // The dialog is hidden again once execModal returns.
    EXPECT_FALSE(outer.isVisible());
}

#include "platform/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>

TEST(Messages, AShortMessageStillShowsItsWholeTitle)
{
    for (const QString& caption :
         {QStringLiteral("Confirm"), QStringLiteral("A rather long caption of a message box")}) {
        const auto box = platform::makeMessageBox(QMessageBox::Question, caption, QStringLiteral("Exit?"),
                                                  QMessageBox::Yes | QMessageBox::No);
        box->show();
        QApplication::processEvents();
        // The box must be wide enough for the caption plus the title-bar buttons, or the title
        // would be cut.
        EXPECT_GE(box->width(),
                  QFontMetrics(QApplication::font()).horizontalAdvance(caption) + platform::TitleBarButtonsWidth)
            << caption.toStdString();
        box->hide();
    }
}

#include "platform/Progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QThread>

// The real dialog stays hidden for quick work and appears once work has lasted 100 ms, also
// as a busy bar without a total.
TEST(Progress, TheDialogAppearsOnlyAfterAMomentAlsoWithoutATotal)
{
    // Counts visible progress dialogs among the top-level widgets.
    auto shownDialogs = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                ++shown;
        return shown;
    };
    // A total of 0 gives a busy bar without an end; 500 gives a normal bar.
    for (const qint64 total : {qint64(0), qint64(500)}) {
        platform::Progress progress(QStringLiteral("Counting"), total);
        EXPECT_TRUE(progress.step(0));
        EXPECT_EQ(shownDialogs(), 0) << total;
        // 130 ms is past the 100 ms delay, so the next step shows the dialog.
        QThread::msleep(130);
        EXPECT_TRUE(progress.step(total / 2));
        EXPECT_EQ(shownDialogs(), 1) << total;
    }
    // Each Progress has been destroyed by now, so its dialog must be gone.
    EXPECT_EQ(shownDialogs(), 0);
}

#include <QComboBox>
#include <QPushButton>

#include <functional>
#include <stdexcept>

// A window's command that lets an error escape: the error is shown at the command, the window
// stays open, and the next click runs the command again.
TEST(Commands, AnErrorLeftByACommandIsShownThereAndTheWindowStaysOpen)
{
    struct Case {
        std::function<void()> fault;
        QString shown;
    };
    const QList<Case> cases = {
        {[] { throw std::runtime_error("The disk is full."); }, QStringLiteral("The disk is full.")},
        {[] { throw 42; }, QStringLiteral("An unexpected error occurred.")},
    };
    for (const Case& c : cases) {
        platform::RecordingMessageService messages;
        platform::ScopedMessageService scoped(messages);
        QDialog window;
        auto* button = new QPushButton(&window);
        int runs = 0;
        // The command's error is caught at the connection and shown as an Error message; the
        // window is not closed.
        platform::connectCommand(button, &QPushButton::clicked, &window, [&] {
            ++runs;
            c.fault();
        });
        window.show();
        button->click();
        button->click();
        EXPECT_EQ(runs, 2);
        // One message per click, so the second click ran the command again.
        EXPECT_EQ(messages.texts(), QStringList({c.shown, c.shown}));
        EXPECT_EQ(messages.shown.value(0).kind, platform::MessageKind::Error);
        EXPECT_TRUE(window.isVisible());
    }
}

// Member commands take the signal's argument or none.
TEST(Commands, MemberCommandsTakeTheSignalsArgumentOrNone)
{
    struct Window : QDialog {
        int chosen = -1;
        int clicks = 0;
        void choose(int index) { chosen = index; }
        void click() { ++clicks; }
    } window;
    auto* box = new QComboBox(&window);
    box->addItems({QStringLiteral("a"), QStringLiteral("b")});
    auto* button = new QPushButton(&window);
    // currentIndexChanged passes its index to choose, while click takes nothing although clicked
    // sends a bool.
    platform::connectCommand(box, &QComboBox::currentIndexChanged, &window, &Window::choose);
    platform::connectCommand(button, &QPushButton::clicked, &window, &Window::click);
    box->setCurrentIndex(1);
    button->click();
    EXPECT_EQ(window.chosen, 1);
    EXPECT_EQ(window.clicks, 1);
}
