#pragma once

#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <QPointF>

#include <cstdint>

namespace nilt {

// One dab of the tip. `dynamicIndex` keys every random draw of the dab, so a
// stroke renders the same pixels each time.
struct ImageEditorBrushRenderedStamp {
    ImageEditorBrushStrokeSample sample;
    std::int64_t dynamicIndex = 0;
    QPointF strokeDirection{1, 0}; // unit vector

    friend bool operator==(const ImageEditorBrushRenderedStamp& a, const ImageEditorBrushRenderedStamp& b)
    {
        // Exact coordinates (QPointF's own comparison is fuzzy).
        return a.sample == b.sample && a.dynamicIndex == b.dynamicIndex
               && a.strokeDirection.x() == b.strokeDirection.x() && a.strokeDirection.y() == b.strokeDirection.y();
    }
};

} // namespace nilt
