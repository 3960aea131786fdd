// Every window of the main menu, opened on small and large desktops with a window manager's
// frame around it, lies inside the usable area before and after its main action.
#include "app/Start.h"
#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "platform/Messages.h"
#include "platform/Modal.h"
#include "platform/Screen.h"
#include "platform/SystemFormats.h"
#include "report/PreviewInterface.h"
#include "support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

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

class WindowsFitTest : public ::testing::TestWithParam<DesktopCase> {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path(), {});
        m_savedFolder = QDir::currentPath();
        QDir::setCurrent(folder.path());
        platform::setDesktopForTests(GetParam().desktop);
    }
    void TearDown() override
    {
        QDir::setCurrent(m_savedFolder);
        platform::setDesktopForTests(std::nullopt);
        core::startupValues() = core::StartupValues{};
        report::registerPreviewInterface(nullptr);
    }

    // Every top-level window on screen now must fit.
    void expectAllFit(const QString& when)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || qobject_cast<QMenu*>(w) || w->objectName() == QLatin1String("fmStart"))
                continue;
            EXPECT_TRUE(platform::fitsOnDesktop(*w)) << when.toStdString() << ": " << describe(*w).toStdString();
        }
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
    platform::DesktopKeeper keeper;

private:
    QString m_savedFolder;
};

} // namespace

TEST_P(WindowsFitTest, EveryMenuWindowFitsBeforeAndAfterItsMainAction)
{
    TfmStart start;
    int windowsSeen = 0;
    for (QAction* heading : start.MainMenu1->actions()) {
        QMenu* menu = heading->menu();
        if (!menu)
            continue;
        for (QAction* command : menu->actions()) {
            const QString name = command->objectName();
            // The help commands open the help viewer or a PDF reader, not a window of ours.
            if (!command->isEnabled() || name == QLatin1String("mnManual") || name == QLatin1String("mnHelptexts")
                || name == QLatin1String("mnFirst"))
                continue;
            platform::ScopedModalHandler handler([&](QDialog& dialog) {
                ++windowsSeen;
                QApplication::processEvents();
                expectAllFit(name + QStringLiteral(" opened"));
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
    EXPECT_GE(windowsSeen, 15);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowsFitTest, ::testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string("at") + info.param.name; });
