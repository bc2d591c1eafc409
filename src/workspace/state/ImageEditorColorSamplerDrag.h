#pragma once

#include <QPointF>
#include <QUuid>

namespace nilt {

// A colour sampler marker being dragged; the point is in image pixels.
struct ImageEditorColorSamplerDrag {
    QUuid id;
    QPointF previewPoint;

    // Coordinates compared exactly (QPointF's == is fuzzy).
    friend bool operator==(const ImageEditorColorSamplerDrag& a, const ImageEditorColorSamplerDrag& b)
    {
        return a.id == b.id && a.previewPoint.x() == b.previewPoint.x() && a.previewPoint.y() == b.previewPoint.y();
    }
};

} // namespace nilt
