#pragma once

// The progress dialog with Cancel while a report is prepared for the preview.

#include "platform/Progress.h"
#include "report/PreviewInterface.h"

#include <QString>

namespace printing {

// The progress dialog (with Cancel) over a report's preparation for the preview, shown once
// it lasts more than a moment. A report over a thousand pages is most often a period typed
// wrong, so the user is asked first: before any page, when the report expects that many,
// else at the thousandth page whether the rest should be prepared too.
class PreparationProgress : public report::PreparationWatch {
public:
    static constexpr int PagesBeforeAsking = 1000;

    explicit PreparationProgress(const QString& title);
    bool begin(int expectedPages) override;
    bool update(int pages, int percent) override;

private:
    QString reportName() const;  // "The daybook"

    QString m_title;
    platform::Progress m_progress;
    bool m_asked = false;
};

}  // namespace printing
