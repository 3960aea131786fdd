/*
 * Holds the registered preview in a function-local static shared pointer. The scoped form saves
 * the current one and puts it back when it is destroyed.
 */
#include "report/PreviewInterface.h"

namespace report {

namespace {
std::shared_ptr<PreviewInterface>& registered()
{
    static std::shared_ptr<PreviewInterface> preview;
    return preview;
}
}  // namespace

PreviewInterface* previewInterface() { return registered().get(); }

void registerPreviewInterface(std::shared_ptr<PreviewInterface> preview) { registered() = std::move(preview); }

ScopedPreviewInterface::ScopedPreviewInterface(std::shared_ptr<PreviewInterface> preview) : m_previous(registered())
{
    registered() = std::move(preview);
}

ScopedPreviewInterface::~ScopedPreviewInterface() { registered() = std::move(m_previous); }

}  // namespace report
