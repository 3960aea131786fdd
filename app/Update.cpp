/*
 * Shows the program's version and the address where newer versions are published, and opens that
 * address in a web browser on request. The constructor reads the setting once through updatePage
 * into m_setting and copies its url to m_page. The label text, the Open button's state and
 * btnOpenClick all depend on whether m_page is valid. updatePage accepts only http and https
 * addresses with a host; any other address comes back with an empty url and a refusal text.
 */
#include "app/Update.h"

#include "app/VersionInfo.h"
#include "core/StartupValues.h"
#include "platform/Commands.h"
#include "platform/Launcher.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "settings/SettingsFiles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// m_page is initialised from m_setting.url. This depends on m_setting being declared before
// m_page, because members are initialised in declaration order.
TfmUpdate::TfmUpdate(QWidget* parent) : QDialog(parent), m_setting(updatePage()), m_page(m_setting.url)
{
    setObjectName(QStringLiteral("fmUpdate"));
    setWindowTitle(QStringLiteral("Update program"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    lbVersion = new QLabel(
        QStringLiteral("This is Zovidu version %1.").arg(QString::fromUtf8(app::build::ProductVersion)), this);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    lbPage = new QLabel(this);
    lbPage->setObjectName(QStringLiteral("lbPage"));
    lbPage->setWordWrap(true);
    lbPage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // There are three texts: a usable address, the reason a set address was refused, or the hint
    // that no address is set (empty url and empty refusal).
    if (m_page.isValid())
        lbPage->setText(QStringLiteral("Newer versions and what they bring are published on:\n%1")
                            .arg(m_page.toString(QUrl::FullyEncoded)));
    else if (!m_setting.refusal.isEmpty())
        lbPage->setText(m_setting.refusal);
    else
        lbPage->setText(QStringLiteral("No update page is set. Write its web address in the settings file "
                                       "ZoviduInv.ini, section [Update], key Page."));

    btnOpen = new QPushButton(QStringLiteral("Open the page"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    // Without a valid address the button stays disabled and is not the default, so only Close
    // acts.
    btnOpen->setEnabled(m_page.isValid());
    btnOpen->setDefault(m_page.isValid());
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    platform::connectCommand(btnOpen, &QPushButton::clicked, this, &TfmUpdate::btnOpenClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOpen);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbVersion);
    layout->addWidget(lbPage);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(420, 160);
}

TfmUpdate::Page TfmUpdate::updatePage()
{
    // The file is read again on each call, from the invoice settings file of the current data
    // folder.
    const settings::IniFile file(settings::invoiceFilePath(core::startupValues().dataFolder));
    const QString text = file.readString(QStringLiteral("Update"), QStringLiteral("Page"), QString()).trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // arg fills %1 with the raw setting and leaves %2 for the reason chosen below.
    const QString refused =
        QStringLiteral("The update page \"%1\" in ZoviduInv.ini, section [Update], key Page, is not "
                       "opened: %2")
            .arg(text);
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {{}, refused.arg(QStringLiteral("only a web address that starts with http:// or https:// is."))};
    if (!url.isValid() || url.host().isEmpty())
        return {{}, refused.arg(QStringLiteral("it names no web server."))};
    return {url, {}};
}

void TfmUpdate::btnOpenClick()
{
    // This repeats the button's enabled state, so a direct call without a valid address does
    // nothing.
    if (!m_page.isValid())
        return;
    // An http(s) address cannot be taken for an option or a file by the opener.
    if (!platform::startProgram(QStringLiteral("xdg-open"), {m_page.toString(QUrl::FullyEncoded)}, QString()))
        platform::messages().error(QStringLiteral("No web browser could be started for %1.").arg(m_page.toString()));
}
