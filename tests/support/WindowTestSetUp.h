#pragma once

// The surroundings a window test starts in and leaves behind, written once for the fixtures
// that open the program's windows.

#include "support/TempFolder.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "platform/Screen.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Fresh tables in the program folder, the start-up values pointing at it (the rest at their
// defaults, for the fixture to fill in), a screen of the given size and the plain formats:
// money as "1" and "-1" with "." for decimals and "," between thousands, dates as yyyy-MM-dd.
inline core::StartupValues& startWindowTest(const TempProgramFolder& folder,
                                            platform::ScreenSize screen = platform::ScreenSize{1280, 960})
{
    data::createDataFolder(folder.path());
    core::StartupValues& values = core::startupValues();
    values = core::StartupValues{};
    values.setProgramFolder(folder.path());
    platform::setScreenSizeForTests(screen);
    core::SystemFormats formats;
    formats.currency = {QStringLiteral("1"), QStringLiteral("-1"), QLatin1Char('.'), QLatin1Char(',')};
    core::setSystemFormats(formats);
    return values;
}

// A modal window answered by the test's `answer`; one that comes while the test has none
// fails the test and is rejected.
inline int answerOrFail(const std::function<int(QDialog&)>& answer, QDialog& dialog)
{
    if (!answer) {
        ADD_FAILURE() << "an unexpected window: " << dialog.objectName().toStdString();
        return int(QDialog::Rejected);
    }
    return answer(dialog);
}

// Undoes it: no screen size of the tests', the default formats and start-up values.
inline void endWindowTest()
{
    platform::setScreenSizeForTests(std::nullopt);
    core::setSystemFormats(core::SystemFormats{});
    core::startupValues() = core::StartupValues{};
}

}  // namespace testsupport
