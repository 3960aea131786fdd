#include "printing/PreparationProgress.h"

#include "platform/Messages.h"

#include <QLocale>

namespace printing {

namespace {

QString preparing(const QString& title, int pages)
{
    const QString name = title.isEmpty() ? QStringLiteral("the report") : title;
    return pages > 0 ? QStringLiteral("Preparing %1: page %2").arg(name, QLocale().toString(pages))
                     : QStringLiteral("Preparing %1").arg(name);
}

}  // namespace

PreparationProgress::PreparationProgress(const QString& title)
    : m_title(title), m_progress(preparing(title, 0), 100) { }

bool PreparationProgress::update(int pages, int percent)
{
    if (!m_asked && pages >= PagesBeforeAsking) {
        m_asked = true;
        const QString name =
            m_title.isEmpty() ? QStringLiteral("The report") : QStringLiteral("The %1").arg(m_title.toLower());
        if (!platform::messages().confirm(QStringLiteral("%1 has more than %2 pages. Prepare all of it?")
                                              .arg(name, QLocale().toString(PagesBeforeAsking))))
            return false;
    }
    if (pages % 10 == 0)
        m_progress.setText(preparing(m_title, pages));
    return m_progress.step(percent);
}

}  // namespace printing
