// Snapshot: this year's income less expense by the codes stored with the transactions.
#include "ReportsFixture.h"

#include "accounting/Snapshot.h"

#include <QLabel>

using namespace reportstest;

namespace {

using SnapshotTest = ReportsTest;

// Makes the window the active one and lets it count.
bool activate(QWidget& window)
{
    const bool active = testsupport::showActive(window);
    QCoreApplication::processEvents();
    return active;
}

QString lastYear(int month, int day) { return QDate(core::Date::today().year() - 1, month, day).toString(Qt::ISODate); }

TEST_F(SnapshotTest, AnEmptyBookSaysSoAndShowsZero)
{
    TfmSnapshot w;
    ASSERT_TRUE(activate(w));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Information);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("No notes for present year."));
    EXPECT_EQ(w.lbResultat->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.toolTip(), QStringLiteral("For present calender year!"));
}

TEST_F(SnapshotTest, IncomeLessExpenseByStoredCodeInRedWhenALoss)
{
    addNotes({{thisYear(1, 1), 3010, "1000", "Sale", "I"},
              {thisYear(12, 31), 4010, "1200", "Goods", "E"},
              {thisYear(3, 1), 1010, "500", "Cash", ""},  // a balance-sheet group carries no code
              {lastYear(12, 31), 3010, "300", "Old", "I"}});
    TfmSnapshot w;
    ASSERT_TRUE(activate(w));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
    EXPECT_EQ(w.lbResultat->text(), QStringLiteral("-200.00"));
    EXPECT_EQ(w.lbResultat->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(w.lbResultat->font().bold());

    // It counts again each time it becomes the active window.
    addNotes({{thisYear(6, 1), 3010, "450", "Sale", "I"}});
    QWidget other;
    ASSERT_TRUE(testsupport::showActive(other));
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(w.lbResultat->text(), QStringLiteral("250.00"));
    EXPECT_EQ(w.lbResultat->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(SnapshotTest, OnlyLastYearsNotesGiveTheMessageAndZero)
{
    addNotes({{lastYear(12, 31), 3010, "300", "Old", "I"}});
    TfmSnapshot w;
    ASSERT_TRUE(activate(w));
    EXPECT_EQ(messages.texts(), QStringList{"No notes for present year."});
    EXPECT_EQ(w.lbResultat->text(), QStringLiteral("0.00"));
}

// A message box takes the activation and gives it back as it closes, or just after.
class BoxLikeMessages : public platform::RecordingMessageService {
public:
    void information(const QString& text) override
    {
        RecordingMessageService::information(text);
        QWidget* before = QApplication::activeWindow();
        EXPECT_TRUE(testsupport::showActive(box));
        box.hide();
        if (giveBackInside && before) {
            EXPECT_TRUE(testsupport::showActive(*before));
        }
    }
    QWidget box;
    bool giveBackInside = true;
};

// Asks for the activation without waiting for it, then lets the window count.
void requestActivation(QWidget& window)
{
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

TEST_F(SnapshotTest, ComingBackFromItsOwnMessageIsNoNewActivation)
{
    for (const bool inside : {true, false}) {
        BoxLikeMessages boxes;
        boxes.giveBackInside = inside;
        platform::ScopedMessageService scope(boxes);
        TfmSnapshot w;
        requestActivation(w);
        if (!inside) {
            ASSERT_TRUE(activate(w));  // the activation comes back after the box
        }
        EXPECT_EQ(boxes.shown.size(), 1) << inside;

        QWidget other;
        ASSERT_TRUE(testsupport::showActive(other));
        requestActivation(w);  // a real return counts again
        EXPECT_EQ(boxes.shown.size(), 2) << inside;
    }
}

}  // namespace
