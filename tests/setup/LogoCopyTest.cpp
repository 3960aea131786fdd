/*
 * Tests the logo-copy form (TfmLogoCopy): it searches a typed folder for a logotype picture, shows
 * what it found, and on Yes copies it to Logo.bmp in the data folder. Each test starts from reset
 * startup values, a temporary program folder and a message recorder. The picture helper writes
 * small single-colour BMPs, so an installed logo is identified by the colour of its first pixel.
 */
#include "setup/LogoCopy.h"
#include "core/StartupValues.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class LogoCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::startupValues() = core::StartupValues{};
        core::startupValues().setProgramFolder(folder.path());
    }
    void TearDown() override { core::startupValues() = core::StartupValues{}; }
    // Creates the parent folders first, since saving into a missing folder fails. An ASSERT in a
    // void helper only returns from the helper; the calling test carries on.
    void picture(const QString& relativePath, QColor colour)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(colour);
        QDir().mkpath(QFileInfo(folder.path() + "/" + relativePath).absolutePath());
        ASSERT_TRUE(image.save(folder.path() + "/" + relativePath, "BMP"));
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
};

}  // namespace

TEST_F(LogoCopyTest, FindsShowsAndInstallsTheLogotype)
{
    picture("pictures/company/Logotype.bmp", Qt::red);
    TfmLogoCopy logo;
    ASSERT_TRUE(testsupport::showActive(logo));
    EXPECT_FALSE(logo.btnYes->isVisible());
    // The search reaches into subfolders, finding company/Logotype.bmp from pictures, and gives
    // the same result whether or not the path ends in a separator.
    for (const QString& path : {folder.path() + "/pictures", folder.path() + "/pictures/"}) {
        logo.edDrive->setText(path);  // with or without the trailing separator
        logo.btnSearch->click();
        EXPECT_EQ(logo.chosenPicture(), folder.path() + "/pictures/company/Logotype.bmp");
        EXPECT_TRUE(logo.Image1->isVisible());
        EXPECT_TRUE(logo.Label2->isVisible());
    }
    logo.btnYes->click();
    EXPECT_TRUE(logo.Label4->isVisible());
    EXPECT_EQ(QImage(folder.dataFolder() + "/Logo.bmp").pixelColor(0, 0), QColor(Qt::red));

    // A second installation replaces the first.
    picture("pictures/company/Logotype.bmp", Qt::blue);
    logo.btnSearch->click();
    logo.btnYes->click();
    EXPECT_EQ(QImage(folder.dataFolder() + "/Logo.bmp").pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_TRUE(messages.shown.isEmpty());

    // No hides the picture and the Yes button and puts the home folder back in the path.
    logo.btnNo->click();
    EXPECT_FALSE(logo.Image1->isVisible());
    EXPECT_FALSE(logo.btnYes->isVisible());
    EXPECT_EQ(logo.edDrive->text(), QDir::homePath());
}

TEST_F(LogoCopyTest, NothingFoundSaysSoAndAFailedCopyIsReported)
{
    TfmLogoCopy logo;
    ASSERT_TRUE(testsupport::showActive(logo));
    logo.edDrive->setText(folder.path() + "/Help");
    logo.btnSearch->click();
    EXPECT_TRUE(logo.Label3->isVisible());
    EXPECT_FALSE(logo.btnYes->isVisible());

    picture("Help/Logotype.bmp", Qt::green);
    logo.btnSearch->click();
    // Moving the program folder after the search makes the copy fail: one error, and no success
    // label.
    core::startupValues().setProgramFolder(folder.path() + "/gone");  // no data folder to copy into
    logo.btnYes->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_FALSE(logo.Label4->isVisible());
}

TEST_F(LogoCopyTest, AFileThatIsNoPictureIsNotOfferedAndTheLogotypeStays)
{
    picture("Databases/Logo.bmp", Qt::red);
    const QByteArray installed = folder.readFile("Databases/Logo.bmp");
    // The file has the logotype's name but no image data, so the search must refuse it.
    folder.writeFile("pictures/Logotype.bmp", "not a picture at all");
    TfmLogoCopy logo;
    ASSERT_TRUE(testsupport::showActive(logo));
    logo.edDrive->setText(folder.path() + "/pictures");
    logo.btnSearch->click();
    EXPECT_TRUE(logo.chosenPicture().isEmpty());
    EXPECT_FALSE(logo.btnYes->isVisible());
    EXPECT_FALSE(logo.Label2->isVisible());
    EXPECT_TRUE(logo.Label3->isVisible());
    EXPECT_TRUE(logo.Label3->text().contains("is not a picture")) << logo.Label3->text().toStdString();
    // Calling the click handler directly shows the copy is refused even without the button.
    logo.btnYesClick();  // even if it were pressed
    EXPECT_FALSE(logo.Label4->isVisible());
    EXPECT_EQ(folder.readFile("Databases/Logo.bmp"), installed);

    // A picture found afterwards is offered again, and replaces the logotype without leftovers.
    picture("pictures/Logotype.bmp", Qt::blue);
    logo.btnSearch->click();
    EXPECT_TRUE(logo.btnYes->isVisible());
    // A later good find replaces the earlier "not a picture" text.
    EXPECT_EQ(logo.Label3->text(), QStringLiteral("No logotype found in that path."));
    logo.btnYes->click();
    EXPECT_EQ(QImage(folder.dataFolder() + "/Logo.bmp").pixelColor(0, 0), QColor(Qt::blue));
    // The data folder holds only Logo.bmp, hidden files included, so the replacement leaves no
    // leftover files.
    EXPECT_EQ(QDir(folder.dataFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Logo.bmp"});
}
