#pragma once

// The program's preview registered with the report engine (TQRMDIPreviewInterface).

#include "report/PreviewInterface.h"

// The program's own preview for the report engine: every report shown goes to a
// TfrmNetScapePreview owned by the application.
class TQRMDIPreviewInterface : public report::PreviewInterface {
public:
    // The window deletes itself when it closes.
    void Show(std::shared_ptr<report::ReportPrinter> printer) override;
    // Returns when the window has closed; the window is gone by then.
    void ShowModal(std::shared_ptr<report::ReportPrinter> printer) override;
    // A progress dialog with Cancel over the preparation (printing/PreparationProgress.h).
    std::unique_ptr<report::PreparationWatch> watchPreparation(const QString& title) override;
};

namespace printing {
// Registers TQRMDIPreviewInterface with the report engine; a step of the program's start.
void installPreviewInterface();
}  // namespace printing
