/*
 * Takes the larger of the first and last sections' sizes; with no sections it falls back to
 * QHeaderView's hint.
 */
#include "widgets/GridRowHeader.h"

namespace widgets {

QSize GridRowHeader::sizeHint() const
{
    const int sections = count();
    if (sections == 0)
        return QHeaderView::sizeHint();
    ensurePolished();
    return sectionSizeFromContents(0).expandedTo(sectionSizeFromContents(sections - 1));
}

}  // namespace widgets
