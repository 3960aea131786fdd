#pragma once

// The progress dialog with Cancel while a report is prepared for the preview.

#include "platform/Progress.h"
#include "report/PreviewInterface.h"

#include <QString>

namespace printing {

// The progress dialog (with Cancel) over a report's preparation for the preview, shown once
// it lasts more than a moment; at the thousandth page it asks whether the rest should be
// prepared too, since so long a report is most often a period typed wrong.
class PreparationProgress : public report::PreparationWatch {
public:
    static constexpr int PagesBeforeAsking = 1000;

    explicit PreparationProgress(const QString& title);
    bool update(int pages, int percent) override;

private:
    QString m_title;
    platform::Progress m_progress;
    bool m_asked = false;
};

}  // namespace printing
