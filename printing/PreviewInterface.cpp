#include "printing/PreviewInterface.h"

#include "platform/Modal.h"
#include "printing/Preview.h"

void TQRMDIPreviewInterface::Show(std::shared_ptr<report::ReportPrinter> printer)
{
    auto* window = new TfrmNetScapePreview(std::move(printer));
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
}

void TQRMDIPreviewInterface::ShowModal(std::shared_ptr<report::ReportPrinter> printer)
{
    TfrmNetScapePreview window(std::move(printer));
    platform::execModal(window);
}

namespace printing {

void installPreviewInterface() { report::registerPreviewInterface(std::make_shared<TQRMDIPreviewInterface>()); }

} // namespace printing
