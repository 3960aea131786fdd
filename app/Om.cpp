#include "app/Om.h"

#include "app/StartPicture.h"
#include "app/VersionInfo.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The fixed size matches the child geometries below. The 206-wide panel at x=4 leaves 4 pixels
    // on each side of the 214-wide box, and the button at y=248 sits below the panel, which ends
    // at 242.
    setFixedSize(214, 281);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    frame->setGeometry(4, 4, 206, 238);

    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("ProgramIcon"));
    picture->setGeometry(0, 0, 206, 121);
    // Stretched to exactly the panel's width and the picture's height, ignoring the picture's own
    // proportions.
    picture->setPixmap(app::startPicture().scaled(206, 121, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));

    auto* contact = new QPlainTextEdit(frame);
    contact->setObjectName(QStringLiteral("Memo1"));
    contact->setReadOnly(true);
    contact->setFrameShape(QFrame::NoFrame);
    contact->setGeometry(4, 124, 198, 68);
    contact->setPlainText(QStringLiteral("Zovidu developers\nInvoicing and simple books\n"
                                         "Questions and ideas are welcome\nthrough the project's issue list"));

    // This order is the one versionValues() documents. The labels below read index 2 (FileVersion)
    // and index 4 (LegalCopyright), so reordering the list changes what they show.
    m_values = {QString::fromUtf8(app::build::CompanyName),      QString::fromUtf8(app::build::FileDescription),
                QString::fromUtf8(app::build::FileVersion),      QString::fromUtf8(app::build::InternalName),
                QString::fromUtf8(app::build::LegalCopyright),   QString::fromUtf8(app::build::LegalTradeMarks),
                QString::fromUtf8(app::build::OriginalFilename), QString::fromUtf8(app::build::ProductName),
                QString::fromUtf8(app::build::ProductVersion),   QString::fromUtf8(app::build::Comments)};

    lbVersion = new QLabel(QStringLiteral("Version ") + m_values.at(2), frame);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbVersion->setGeometry(8, 194, 190, 16);
    lbCopyright = new QLabel(QStringLiteral("Copyright ") + m_values.at(4), frame);
    lbCopyright->setObjectName(QStringLiteral("lbCopyright"));
    // Two lines: a copyright text longer than the box wraps rather than being cut.
    lbCopyright->setWordWrap(true);
    lbCopyright->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbCopyright->setGeometry(8, 210, 190, 30);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // Enter presses OK, which accepts and closes the box.
    ok->setDefault(true);
    ok->setGeometry(70, 248, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
