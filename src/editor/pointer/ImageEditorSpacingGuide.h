#pragma once

#include "document/ImageEditorGuide.h"

#include <QPointF>

namespace nilt {

// A spacing guide found by snapping: the gap from `start` to `end`
// (document pixels). A vertical guide measures along y, a horizontal one
// along x.
struct ImageEditorSpacingGuide {
    ImageEditorGuideOrientation orientation = ImageEditorGuideOrientation::horizontal;
    QPointF start;
    QPointF end;

    // Exact: QPointF's own comparison is fuzzy.
    friend bool operator==(const ImageEditorSpacingGuide& a, const ImageEditorSpacingGuide& b)
    {
        return a.orientation == b.orientation && a.start.x() == b.start.x() && a.start.y() == b.start.y()
               && a.end.x() == b.end.x() && a.end.y() == b.end.y();
    }
};

} // namespace nilt
