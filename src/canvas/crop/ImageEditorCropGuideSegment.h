#pragma once

#include <QPointF>

namespace nilt {

// One crop guide line.
struct ImageEditorCropGuideSegment {
    QPointF start;
    QPointF end;

    // Exact comparison (QPointF's == is fuzzy).
    friend bool operator==(const ImageEditorCropGuideSegment& a, const ImageEditorCropGuideSegment& b)
    {
        return a.start.x() == b.start.x() && a.start.y() == b.start.y() && a.end.x() == b.end.x()
               && a.end.y() == b.end.y();
    }
};

} // namespace nilt
