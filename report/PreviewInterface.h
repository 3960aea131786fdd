#pragma once

// The hook through which reports hand their prepared pages to the program's preview.

#include <QString>

#include <memory>

namespace report {

class ReportPrinter;

// What the user sees while a report is prepared for the preview: its progress, with a way
// to stop it.
class PreparationWatch {
public:
    virtual ~PreparationWatch() = default;
    // Called before the first page with the pages the report expects to fill, when it can
    // tell; false leaves the report unprepared.
    virtual bool begin(int expectedPages)
    {
        Q_UNUSED(expectedPages);
        return true;
    }
    // Called after each page and at each percent of the rows; false stops the preparation.
    virtual bool update(int pages, int percent) = 0;
};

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
    // The watch over a preparation for this preview; none by default.
    virtual std::unique_ptr<PreparationWatch> watchPreparation(const QString& title)
    {
        Q_UNUSED(title);
        return nullptr;
    }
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

}  // namespace report
