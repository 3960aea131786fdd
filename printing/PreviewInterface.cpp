/*
 * Connects the report engine to this program's preview window and its preparation progress dialog.
 */
#include "printing/PreviewInterface.h"

#include "platform/Modal.h"
#include "printing/PreparationProgress.h"
#include "printing/Preview.h"

void TQRMDIPreviewInterface::Show(std::shared_ptr<report::ReportPrinter> printer)
{
    // No parent: the window stands alone, and deleteLater on finished frees it after it closes.
    auto* window = new TfrmNetScapePreview(std::move(printer));
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
}

void TQRMDIPreviewInterface::ShowModal(std::shared_ptr<report::ReportPrinter> printer)
{
    // On the stack, so the window is destroyed as soon as execModal returns.
    TfrmNetScapePreview window(std::move(printer));
    platform::execModal(window);
}

std::unique_ptr<report::PreparationWatch> TQRMDIPreviewInterface::watchPreparation(const QString& title)
{
    return std::make_unique<printing::PreparationProgress>(title);
}

namespace printing {

void installPreviewInterface() { report::registerPreviewInterface(std::make_shared<TQRMDIPreviewInterface>()); }

}  // namespace printing
