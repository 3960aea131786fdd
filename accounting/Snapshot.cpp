/*
 * Shows the present calendar year's result in one bold label. The constructor builds the window
 * and opens a session on the data folder. event turns each genuine window activation into a queued
 * call of FormActivate. FormActivate warns when the latest transaction date is missing or lies in
 * another year, then asks accounting::resultByTypeCode for 1 January to 31 December of this year,
 * and writes the figure in red below zero, else in black. The flags m_inMessage and
 * m_awayForMessage keep the activation that follows its own message box from counting the result
 * again.
 */
#include "accounting/Snapshot.h"
#include "core/Money.h"

#include "accounting/NoteSums.h"
#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "data/EngineError.h"
#include "data/Session.h"
#include "platform/Messages.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>

namespace {

// Both labels share this look: the widget's own font, made bold at 12 points, under the given
// object name.
QLabel* figureLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(12);
    label->setFont(font);
    return label;
}

}  // namespace

TfmSnapshot::TfmSnapshot(QWidget* parent) : widgets::Form(parent)
{
    setObjectName(QStringLiteral("fmSnapshot"));
    setWindowTitle(QStringLiteral("Snapshot"));
    setToolTip(QStringLiteral("For present calender year!"));
    setHelpTopic(QStringLiteral("IDH_Snapshot2"));
    mnAter = addBackItem(QStringLiteral("mnAter"));
    Hjlp1 = addHelpItem(QStringLiteral("Hjlp1"));

    Label1 = figureLabel(panel(), "Label1", QStringLiteral("Situation today:"));
    lbResultat = figureLabel(panel(), "lbResultat", QString());
    lbResultat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbResultat->setMinimumWidth(140);
    auto* layout = new QHBoxLayout(panel());
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(Label1);
    layout->addWidget(lbResultat, 1);
    setClientSize(330, 70);

    // Opens the session before the window can be shown and activated, so FormActivate finds
    // m_session set when it dereferences it.
    FormCreate();
}

TfmSnapshot::~TfmSnapshot() = default;

void TfmSnapshot::FormCreate()
{
    m_session = std::make_unique<data::Session>(QStringLiteral("sSnapshot"), core::startupValues().dataFolder);
}

bool TfmSnapshot::event(QEvent* event)
{
    // A deactivation while FormActivate's message box is up means the next activation is only the
    // return from that box.
    if (event->type() == QEvent::WindowDeactivate && m_inMessage) {
        m_awayForMessage = true;
    } else if (event->type() == QEvent::WindowActivate) {
        if (m_inMessage || m_awayForMessage)
            m_awayForMessage = false;  // back from the message box
        else                           // once the activation is complete: counting may show a message box
            QMetaObject::invokeMethod(this, &TfmSnapshot::FormActivate, Qt::QueuedConnection);
    }
    return widgets::Form::event(event);
}

void TfmSnapshot::FormActivate()
{
    const int year = core::Date::today().year();
    const accounting::Period thisYear{core::Date::fromYmd(year, 1, 1), core::Date::fromYmd(year, 12, 31)};
    core::Money result;
    m_inMessage = true;
    // When either exception is caught, result keeps its default value, so the label then shows
    // zero in black after the error message.
    try {
        const std::optional<core::Date> last = accounting::lastNoteDate(*m_session);
        // A missing last date or one in an earlier year only shows a notice; the result is still
        // counted and shown.
        if (!last || last->year() != year)
            platform::messages().information(QStringLiteral("No notes for present year."));
        result = accounting::resultByTypeCode(*m_session, thisYear);
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    } catch (const core::MoneyOverflow& e) {
        platform::messages().error(QString::fromUtf8(e.what()));
    }
    // From here on a WindowDeactivate no longer counts as the message box, while m_awayForMessage
    // still absorbs the activation that returns from it.
    m_inMessage = false;
    lbResultat->setText(core::formatCurrency(result, 12));
    QPalette palette = lbResultat->palette();
    // The result is compared with a default Money, so for example -250 turns the label red while 0
    // or 250 leaves it black.
    palette.setColor(QPalette::WindowText, result < core::Money() ? QColor(Qt::red) : QColor(Qt::black));
    lbResultat->setPalette(palette);
}
