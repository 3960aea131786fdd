#pragma once

#include <memory>

namespace report {

class ReportPrinter;

// The window that shows prepared pages. The program registers its own preview at start;
// reports hand their report printer to it. The preview shares the report printer, so
// pages shown without waiting stay valid after their report is gone.
class PreviewInterface {
public:
    virtual ~PreviewInterface() = default;
    // Shows the pages without waiting.
    virtual void Show(std::shared_ptr<ReportPrinter> printer) = 0;
    // Shows the pages and returns when the preview has closed.
    virtual void ShowModal(std::shared_ptr<ReportPrinter> printer) = 0;
};

// The registered preview; null until one is registered.
PreviewInterface* previewInterface();
void registerPreviewInterface(std::shared_ptr<PreviewInterface> preview);  // null removes it

// Registers a preview for the life of the object, then restores the one before (tests).
class ScopedPreviewInterface {
public:
    explicit ScopedPreviewInterface(std::shared_ptr<PreviewInterface> preview);
    ~ScopedPreviewInterface();
    ScopedPreviewInterface(const ScopedPreviewInterface&) = delete;
    ScopedPreviewInterface& operator=(const ScopedPreviewInterface&) = delete;

private:
    std::shared_ptr<PreviewInterface> m_previous;
};

} // namespace report
