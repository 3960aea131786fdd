/*
 * Searches below a typed folder for a file named Logotype.bmp, previews it, and on Yes copies its
 * bytes into the data folder of the running installation. The search handler hides every message
 * and answer button first, so each search starts from a blank window, and m_chosen carries the
 * previewed path from the search to the Yes click. The Yes handler decodes the bytes it actually
 * read instead of trusting the preview. No returns the window to its opening state.
 */
#include "setup/LogoCopy.h"

#include "core/StartupValues.h"
#include "platform/Commands.h"
#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "settings/SettingsFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

const QString NotFound = QStringLiteral("No logotype found in that path.");

}  // namespace

TfmLogoCopy::TfmLogoCopy(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmLogoCopy"));
    setWindowTitle(QStringLiteral("Install logotype"));
    setHelpTopic(QStringLiteral("IDH_LogoIn"));
    setHelpContext(59);
    addBackItem();
    addHelpItem();

    edDrive = new QLineEdit(panel());
    edDrive->setObjectName(QStringLiteral("edDrive"));
    btnSearch = new QPushButton(QStringLiteral("Search"), panel());
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    Label3 = new QLabel(NotFound, panel());
    Label3->setObjectName(QStringLiteral("Label3"));
    Image1 = new QLabel(panel());
    Image1->setObjectName(QStringLiteral("Image1"));
    // A fixed box with scaled contents stretches every picture to 400 by 200, whatever its own
    // proportions.
    Image1->setFixedSize(400, 200);
    Image1->setScaledContents(true);
    Label2 = new QLabel(QStringLiteral("Install this picture?"), panel());
    Label2->setObjectName(QStringLiteral("Label2"));
    btnYes = new QPushButton(QStringLiteral("Yes"), panel());
    btnYes->setObjectName(QStringLiteral("btnYes"));
    btnYes->setAutoDefault(false);
    btnNo = new QPushButton(QStringLiteral("No"), panel());
    btnNo->setObjectName(QStringLiteral("btnNo"));
    btnNo->setAutoDefault(false);
    Label4 = new QLabel(QStringLiteral("Logotype installed!"), panel());
    Label4->setObjectName(QStringLiteral("Label4"));
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    platform::connectCommand(btnSearch, &QPushButton::clicked, this, &TfmLogoCopy::btnSearchClick);
    platform::connectCommand(btnYes, &QPushButton::clicked, this, &TfmLogoCopy::btnYesClick);
    platform::connectCommand(btnNo, &QPushButton::clicked, this, &TfmLogoCopy::btnNoClick);

    auto* grid = new QGridLayout(panel());
    grid->addWidget(new QLabel(QStringLiteral("Find logotype in path:"), panel()), 0, 0);
    grid->addWidget(edDrive, 0, 1);
    grid->addWidget(btnSearch, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("You can specify the path as thorough as \n"
                                              "you wish but the drive is usually enough."),
                               panel()),
                    1, 0, 1, 3);
    grid->addWidget(Label3, 2, 0, 1, 3);
    grid->addWidget(Image1, 3, 0, 1, 3, Qt::AlignHCenter);
    grid->addWidget(Label2, 4, 0);
    grid->addWidget(btnYes, 4, 1, Qt::AlignLeft);
    grid->addWidget(btnNo, 4, 2);
    grid->addWidget(Label4, 5, 0, 1, 3);
    resize(588, 372);
    FormCreate();
}

void TfmLogoCopy::FormCreate()
{
    initialState();
    // Image1 is not among the widgets initialState hides, so it is hidden here and again in
    // btnNoClick.
    Image1->hide();
}

void TfmLogoCopy::initialState()
{
    // The user's own files stand where the drive stood.
    edDrive->setText(QDir::homePath());
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label4, Label2, btnYes, btnNo})
        w->hide();
}

std::optional<QString> TfmLogoCopy::SearchFile(const QString& fileName, const QString& folder)
{
    // Surrounding spaces in the typed path are dropped; an empty or all-space field gives QDir the
    // current directory.
    const QDir dir(folder.trimmed());
    if (!dir.exists())
        return std::nullopt;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0 && entry.isFile())
            return dir.absolutePath();
    for (const QFileInfo& entry : entries) {
        QApplication::processEvents();  // a long search keeps the window alive
        // Links are not followed, so a link pointing back up the tree cannot make the recursion
        // endless.
        if (!entry.isDir() || entry.isSymLink())
            continue;
        // The first hit ends the whole search: if subfolder B lists before D and both hold the
        // file somewhere below, the one under B is returned, however deep.
        if (auto found = SearchFile(fileName, entry.absoluteFilePath()))
            return found;
    }
    return std::nullopt;
}

void TfmLogoCopy::btnSearchClick()
{
    m_chosen.clear();
    // The label may still carry the not-a-picture text of an earlier search.
    Label3->setText(NotFound);
    Label3->hide();
    Label2->hide();
    btnYes->hide();
    btnNo->hide();
    Image1->hide();
    Label4->hide();
    const std::optional<QString> folder = SearchFile(QStringLiteral("Logotype.bmp"), edDrive->text());
    if (!folder) {
        Label3->show();
        return;
    }
    // SearchFile returns only the folder, so it is listed again to get the file's exact name and
    // letter case; among names differing only in case, the last listed wins.
    const QFileInfoList matches = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden);
    QString found;
    for (const QFileInfo& f : matches)
        if (f.fileName().compare(QLatin1String("Logotype.bmp"), Qt::CaseInsensitive) == 0)
            found = f.absoluteFilePath();
    // Only a picture is offered: a damaged file would replace a working logotype.
    const QPixmap picture(found);
    // If the file vanished since the search, found stays empty, the pixmap is null and this
    // message reports it.
    if (picture.isNull()) {
        Label3->setText(QStringLiteral("%1 is not a picture that can be shown.").arg(QDir::toNativeSeparators(found)));
        Label3->show();
        return;
    }
    // Set only after a successful load, so Yes can install only a file that previewed.
    m_chosen = found;
    Image1->setPixmap(picture);
    Image1->show();
    Label2->show();
    btnYes->show();
    btnNo->show();
}

void TfmLogoCopy::btnYesClick()
{
    // The logotype goes into the data folder of the installation that is running, replacing
    // the old one in one step; the bytes written are the ones just found to be a picture.
    const QString target = settings::logoFilePath(core::startupValues().dataFolder);
    QFile source(m_chosen);
    QByteArray bytes;
    // An empty m_chosen means nothing was previewed, and the open is skipped.
    if (m_chosen.isEmpty() || !source.open(QIODevice::ReadOnly)) {
        platform::messages().error(QStringLiteral("The logotype could not be installed: %1").arg(source.errorString()));
        return;
    }
    bytes = source.readAll();
    if (QImage::fromData(bytes).isNull()) {
        platform::messages().error(QStringLiteral("The logotype could not be installed: %1 is not a picture.")
                                       .arg(QDir::toNativeSeparators(m_chosen)));
        return;
    }
    // An empty error text from writeFile means the write succeeded.
    if (const QString error = platform::writeFile(target, bytes); !error.isEmpty()) {
        platform::messages().error(QStringLiteral("The logotype could not be installed in %1: %2")
                                       .arg(QDir::toNativeSeparators(core::startupValues().dataFolder), error));
        return;
    }
    // The preview and both answer buttons stay visible beside the confirmation.
    Label4->show();
}

void TfmLogoCopy::btnNoClick()
{
    // Also puts the home folder back into the path field, dropping whatever path the user typed.
    initialState();
    Image1->hide();
}
