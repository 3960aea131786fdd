// The main of every test program: a QApplication for the widgets, offscreen, a fixed set of
// system formats so no test depends on the machine's locale, and today held at the day the
// program started, so what a test expects of today cannot change when it runs past midnight.
#include "core/Clock.h"
#include "core/SystemFormats.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zovidu"));
    core::setSystemFormats(core::SystemFormats{});
    const core::FixedToday today(core::Date::today());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
