/*
 * Applies a point function to the coordinates a shape stores: plain points, anchors with their
 * optional controls, and subpaths. Mirroring maps the lists of a copy as they stand, while
 * translation first resolves the anchors and rebuilds the plain points from them.
 */
#include "editor/layers/ImageEditorShapePointMapping.h"

#include <utility>
#include <vector>

namespace nilt {
namespace {

template <typename Map>
void mapAnchor(ImageEditorPathAnchor& anchor, const Map& map)
{
    anchor.point = map(anchor.point);
    if (anchor.inControl)
        anchor.inControl = map(*anchor.inControl);
    if (anchor.outControl)
        anchor.outControl = map(*anchor.outControl);
}

} // namespace

void mapShapePoints(ImageEditorShapeContent& content, const std::function<QPointF(QPointF)>& map)
{
    for (QPointF& p : content.pathPoints)
        p = map(p);
    for (ImageEditorPathAnchor& anchor : content.pathAnchors)
        mapAnchor(anchor, map);
    for (ImageEditorSubpath& subpath : content.pathSubpaths) {
        for (ImageEditorPathAnchor& anchor : subpath)
            mapAnchor(anchor, map);
    }
}

ImageEditorShapeContent translated(const ImageEditorShapeContent& content, double dx, double dy)
{
    if (content.kind != ImageEditorShapeKind::path)
        return content;
    const auto move = [&](QPointF p) { return QPointF(p.x() + dx, p.y() + dy); };
    ImageEditorShapeContent result = content;
    std::vector<ImageEditorPathAnchor> anchors = content.resolvedPathAnchors();
    // Refilled below with one point for each moved anchor, so that the two lists agree whatever
    // the plain points held before.
    result.pathPoints.clear();
    for (ImageEditorPathAnchor& anchor : anchors) {
        mapAnchor(anchor, move);
        result.pathPoints.push_back(anchor.point);
    }
    result.pathAnchors = std::move(anchors);
    std::vector<ImageEditorSubpath> subpaths = content.nonEmptySubpaths();
    for (ImageEditorSubpath& subpath : subpaths) {
        for (ImageEditorPathAnchor& anchor : subpath)
            mapAnchor(anchor, move);
    }
    result.pathSubpaths = std::move(subpaths);
    return result;
}

ImageEditorShapeContent mirrored(const ImageEditorShapeContent& content, bool horizontal, QSizeF size)
{
    const auto mirror = [&](QPointF p) {
        // A width of 100 takes x = 30 to 70, and 70 back to 30; the other axis is untouched.
        // Points outside the image are mirrored too, not clamped.
        return horizontal ? QPointF(size.width() - p.x(), p.y()) : QPointF(p.x(), size.height() - p.y());
    };
    ImageEditorShapeContent result = content;
    mapShapePoints(result, mirror);
    return result;
}

} // namespace nilt
