#include "platform/Messages.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>

namespace platform {

namespace {

MessageService*& installed()
{
    static MessageService* service = nullptr;
    return service;
}

// Message texts use "\r" line breaks in places; the box shows them as new lines.
QString forDisplay(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                 QMessageBox::StandardButtons buttons)
{
    const auto box = makeMessageBox(icon, caption, text, buttons);
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

}  // namespace

std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, caption, forDisplay(text), buttons, QApplication::activeWindow());
    // A short text makes a narrow box, and the window manager cuts its title ("Con..."):
    // the box is made wide enough for the title and the title bar's buttons. The box sizes
    // itself from its layout, so the room is a spacer in it.
    const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(caption) + TitleBarButtonsWidth;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    return box;
}

MessageService& messages()
{
    static QtMessageService real;
    return installed() ? *installed() : real;
}

void setMessageService(MessageService* service) { installed() = service; }

bool QtMessageService::confirm(const QString& text)
{
    return show(QMessageBox::Question, QObject::tr("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void QtMessageService::information(const QString& text)
{
    show(QMessageBox::Information, QObject::tr("Information"), text, QMessageBox::Ok);
}

void QtMessageService::warning(const QString& text)
{
    show(QMessageBox::Warning, QObject::tr("Warning"), text, QMessageBox::Ok);
}

void QtMessageService::error(const QString& text)
{
    show(QMessageBox::Critical, QObject::tr("Error"), text, QMessageBox::Ok);
}

void QtMessageService::plain(const QString& text)
{
    show(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
}

void QtMessageService::beep() { QApplication::beep(); }

bool RecordingMessageService::confirm(const QString& text)
{
    shown.append({MessageKind::Confirmation, text});
    return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
}

QStringList RecordingMessageService::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out << s.text;
    return out;
}

ScopedMessageService::ScopedMessageService(MessageService& service) : m_previous(installed())
{
    installed() = &service;
}

ScopedMessageService::~ScopedMessageService() { installed() = m_previous; }

}  // namespace platform
