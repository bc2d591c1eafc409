#pragma once

#include "document/vector/ImageEditorRectangleCornerRadii.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QRectF>

#include <optional>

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

namespace PSDVectorOrigination {

// The one live shape of a vogk payload. Nothing when the block does not
// parse, lists no shape or several, marks its shape invalidated (the path
// was edited since), names another kind (lines, polygons) or gives bounds
// that are not finite, empty or far off the canvas. Never raises.
[[nodiscard]] std::optional<PSDVectorOrigin> read(QByteArrayView block);

// The vogk payload for one live shape: version, then the descriptor list
// as files written elsewhere carry it.
[[nodiscard]] QByteArray data(const PSDVectorOrigin& origin);

} // namespace PSDVectorOrigination

} // namespace nilt
