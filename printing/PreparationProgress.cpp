/*
 * Watches a report's preparation through the platform progress dialog, whose label shows the page
 * count. A thousand-page limit triggers one confirmation. It is asked either before any page is
 * prepared or when the thousandth page is reached.
 */
#include "printing/PreparationProgress.h"

#include "platform/Messages.h"

#include <QLocale>

namespace printing {

namespace {

QString preparing(const QString& title, int pages)
{
    // Example: title "Daybook" at page 20 reads "Preparing Daybook: page 20"; an empty title reads
    // "the report".
    const QString name = title.isEmpty() ? QStringLiteral("the report") : title;
    return pages > 0 ? QStringLiteral("Preparing %1: page %2").arg(name, QLocale().toString(pages))
                     : QStringLiteral("Preparing %1").arg(name);
}

}  // namespace

PreparationProgress::PreparationProgress(const QString& title)
    : m_title(title), m_progress(preparing(title, 0), 100) { }

QString PreparationProgress::reportName() const
{
    return m_title.isEmpty() ? QStringLiteral("The report") : QStringLiteral("The %1").arg(m_title.toLower());
}

bool PreparationProgress::begin(int expectedPages)
{
    // An estimate below the limit may fall short: the question at the thousandth page stays.
    if (expectedPages <= PagesBeforeAsking)
        return true;
    // Set whatever the user answers, so update never asks a second time.
    m_asked = true;
    return platform::messages().confirm(
        QStringLiteral("%1 has %2 pages. Prepare it?").arg(reportName(), QLocale().toString(expectedPages)));
}

bool PreparationProgress::update(int pages, int percent)
{
    if (!m_asked && pages >= PagesBeforeAsking) {
        m_asked = true;
        if (!platform::messages().confirm(QStringLiteral("%1 has more than %2 pages. Prepare all of it?")
                                              .arg(reportName(), QLocale().toString(PagesBeforeAsking))))
            return false;
    }
    // The label is rewritten only every tenth page; the percent step runs on each call, and its
    // result is what update returns.
    if (pages % 10 == 0)
        m_progress.setText(preparing(m_title, pages));
    return m_progress.step(percent);
}

}  // namespace printing
