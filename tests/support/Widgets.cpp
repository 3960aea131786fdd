#include "support/Widgets.h"

#include <QApplication>
#include <QTest>

namespace testsupport {

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

} // namespace testsupport
