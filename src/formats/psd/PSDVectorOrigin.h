#pragma once

#include "document/vector/ImageEditorRectangleCornerRadii.h"

#include <QRectF>

namespace nilt {

// The live shape a vector path was drawn from (the vogk block): what lets a
// reader keep a rectangle or an ellipse editable as one, beside the path
// that outlines it. Bounds are canvas pixels.
struct PSDVectorOrigin {
    enum class Kind { rectangle, roundedRectangle, ellipse };
    Kind kind = Kind::rectangle;
    QRectF bounds;
    ImageEditorRectangleCornerRadii radii; // rounded rectangles only

    friend bool operator==(const PSDVectorOrigin& a, const PSDVectorOrigin& b)
    {
        return a.kind == b.kind && a.bounds == b.bounds && a.radii == b.radii;
    }
};

} // namespace nilt
