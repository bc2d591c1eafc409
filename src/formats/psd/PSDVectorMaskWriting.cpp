#include "formats/psd/PSDVectorMaskWriting.h"

#include "document/vector/ImageEditorRoundedRectanglePath.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDVectorMask.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPSDCodec {

namespace {

using namespace PSDByteWriting;

constexpr double samePointTolerance = 0.000001;

bool samePoint(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) <= samePointTolerance && std::abs(a.y() - b.y()) <= samePointTolerance;
}

std::uint16_t operationCode(ImageEditorPathComponentOperation operation)
{
    switch (operation) {
    case ImageEditorPathComponentOperation::exclude:
        return 0;
    case ImageEditorPathComponentOperation::combine:
        return 1;
    case ImageEditorPathComponentOperation::subtract:
        return 2;
    case ImageEditorPathComponentOperation::intersect:
        return 3;
    case ImageEditorPathComponentOperation::continuePrevious:
        return 0xffff;
    }
    return 0;
}

// 8.24 fixed point, rounded half away from zero, held to its range (128
// documents either way); nothing for a value that is not a number.
std::optional<std::int32_t> fixedPoint(double value)
{
    const double scaled = std::round(value * PSDFileLayout::fixedPointOne);
    if (std::isnan(scaled))
        return std::nullopt;
    return std::int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

} // namespace

std::optional<std::vector<ImageEditorPathAnchor>> closedPathAnchors(const QPainterPath& path)
{
    std::vector<ImageEditorPathAnchor> anchors;
    bool closed = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF point(element.x, element.y);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            if (anchors.empty()) {
                anchors.push_back({point, std::nullopt, std::nullopt});
            } else if (!closed || !samePoint(point, anchors.front().point)) {
                return std::nullopt;
            }
            break;
        case QPainterPath::LineToElement:
            // A figure that came back to its start within the tolerance
            // still gets Qt's closing line, a hair long.
            if (closed && samePoint(point, anchors.front().point))
                break;
            if (anchors.empty() || closed)
                return std::nullopt;
            if (samePoint(point, anchors.front().point))
                closed = true;
            else
                anchors.push_back({point, std::nullopt, std::nullopt});
            break;
        case QPainterPath::CurveToElement: {
            if (anchors.empty() || closed || i + 2 >= path.elementCount())
                return std::nullopt;
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            if (c2.type != QPainterPath::CurveToDataElement || end.type != QPainterPath::CurveToDataElement)
                return std::nullopt;
            anchors.back().outControl = point;
            const QPointF endPoint(end.x, end.y);
            if (samePoint(endPoint, anchors.front().point)) {
                anchors.front().inControl = QPointF(c2.x, c2.y);
                closed = true;
            } else {
                anchors.push_back({endPoint, QPointF(c2.x, c2.y), std::nullopt});
            }
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // QPainterPath has no close element: a subpath whose last point is not
    // its first is open.
    if (anchors.empty() || !closed)
        return std::nullopt;
    return anchors;
}

std::optional<ImageEditorShapeContent> vectorMaskShape(const ImageEditorShapeContent& shape,
                                                       const ImageEditorLayer& layer)
{
    if (shape.kind == ImageEditorShapeKind::path)
        return shape;
    const QSizeF size(std::max(1.0, layer.image.size.width()), std::max(1.0, layer.image.size.height()));
    const ImageEditorShapeContent fitted = shape.sanitized(size);
    if (hasEnabledEffect(layer.style))
        return std::nullopt;
    if (fitted.fillOpacity > 0.001 && fitted.fillOpacity < 0.999)
        return std::nullopt;
    // The outline is the shape's own edge, which every stroke alignment is
    // measured from: readers draw an inside stroke within it, an outside one
    // beyond it, as the stroke descriptor says.
    const QPainterPath outline = outlinePath(fitted, QRectF(QPointF(0, 0), size));
    if (outline.isEmpty())
        return std::nullopt;
    // Qt starts a closed figure with a move and ends it on its first point.
    const std::optional<std::vector<ImageEditorPathAnchor>> anchors = closedPathAnchors(outline);
    if (!anchors || anchors->size() <= 2)
        return std::nullopt;
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.pathAnchors = *anchors;
    path.isPathClosed = true;
    path.fillColor = RGBAColor::white();
    path.strokeColor = RGBAColor::clear();
    return path.sanitized(size);
}

std::optional<PSDVectorOrigin> vectorOrigin(const ImageEditorShapeContent& shape, const ImageEditorLayer& layer)
{
    if (shape.kind == ImageEditorShapeKind::path || !vectorMaskShape(shape, layer))
        return std::nullopt;
    const QSizeF size(std::max(1.0, layer.image.size.width()), std::max(1.0, layer.image.size.height()));
    const ImageEditorShapeContent fitted = shape.sanitized(size);
    const QRectF frame = layer.frame.normalized();
    const double sx = frame.width() / size.width();
    const double sy = frame.height() / size.height();
    // A live shape has one radius a corner: a bitmap stretched unevenly into
    // its frame has elliptic corners, and smoothed corners are no arcs at
    // all. Those stay plain paths.
    // The bitmap holds the whole stroke; the live shape is its outline.
    const QRectF outline = outlineRect(fitted, QRectF(QPointF(0, 0), size));
    const ImageEditorRectangleCornerRadii radii =
        effectiveCornerRadii(fitted).clamped(outline.width(), outline.height());
    const bool rounded = fitted.kind == ImageEditorShapeKind::rectangle && radii.hasRoundedCorner();
    if (rounded && (std::abs(sx - sy) > samePointTolerance * std::max(sx, sy) || fitted.cornerSmoothing > 0.001))
        return std::nullopt;
    PSDVectorOrigin origin;
    origin.bounds = QRectF(frame.left() + outline.left() * sx, frame.top() + outline.top() * sy, outline.width() * sx,
                           outline.height() * sy);
    if (fitted.kind == ImageEditorShapeKind::ellipse) {
        origin.kind = PSDVectorOrigin::Kind::ellipse;
    } else if (rounded) {
        origin.kind = PSDVectorOrigin::Kind::roundedRectangle;
        origin.radii = radii.scaled(sx);
    }
    return origin;
}

std::optional<QByteArray> vectorMaskData(const ImageEditorLayer& layer, QSizeF canvas)
{
    std::optional<ImageEditorShapeContent> shape;
    const bool ownMask = layer.vectorMask.has_value();
    if (ownMask)
        shape = layer.vectorMask;
    else if (const std::optional<ImageEditorShapeContent> content = layer.shapeContent())
        shape = vectorMaskShape(*content, layer);
    if (!shape || !shape->isPathClosed)
        return std::nullopt;

    const QSizeF imageSize(std::max(1.0, layer.image.size.width()), std::max(1.0, layer.image.size.height()));
    // The knots are fractions of the document, which may lie below 0 or
    // past 1: a mask keeps its anchors past the layer's pixels.
    const ImageEditorShapeContent fitted = PSDVectorMask::withSourceAnchors(shape->sanitized(imageSize), *shape);
    const std::vector<ImageEditorSubpath> subpaths = fitted.allSubpaths();
    if (subpaths.empty())
        return std::nullopt;
    for (const ImageEditorSubpath& subpath : subpaths) {
        if (subpath.size() < 3 || subpath.size() > 65535)
            return std::nullopt;
    }

    // Layer bitmap pixels -> canvas -> fractions of the canvas.
    const QRectF frame = layer.frame.normalized();
    const double sx = frame.width() / imageSize.width();
    const double sy = frame.height() / imageSize.height();
    const double canvasWidth = canvas.width();
    const double canvasHeight = canvas.height();
    const auto appendPoint = [&](QByteArray& out, QPointF point) {
        const double x = frame.x() + point.x() * sx;
        const double y = frame.y() + point.y() * sy;
        const std::optional<std::int32_t> vertical = fixedPoint(canvasHeight > 0 ? y / canvasHeight : 0);
        const std::optional<std::int32_t> horizontal = fixedPoint(canvasWidth > 0 ? x / canvasWidth : 0);
        if (!vertical || !horizontal)
            return false;
        appendInt32(out, *vertical);
        appendInt32(out, *horizontal);
        return true;
    };

    QByteArray out;
    appendUInt32(out, PSDFileLayout::vectorMaskVersion);
    std::uint32_t flags = 0;
    if (ownMask && layer.isVectorMaskInverted)
        flags |= PSDFileLayout::vectorMaskInverted;
    if (!layer.isMaskLinked)
        flags |= PSDFileLayout::vectorMaskNotLinked;
    if (!layer.isVectorMaskEnabled)
        flags |= PSDFileLayout::vectorMaskDisabled;
    appendUInt32(out, flags);

    // Both fill rule records, as other writers always give them: readers
    // that draw the path look the initial one up.
    appendUInt16(out, PSDFileLayout::pathFillRule);
    out.append(24, '\0');
    appendUInt16(out, PSDFileLayout::pathInitialFill);
    appendUInt16(out, fitted.pathStartsWithAllPixels ? 1 : 0);
    out.append(22, '\0');
    for (size_t index = 0; index < subpaths.size(); ++index) {
        const ImageEditorSubpath& subpath = subpaths[index];
        appendUInt16(out, PSDFileLayout::pathClosedLength);
        appendUInt16(out, std::uint16_t(subpath.size()));
        const ImageEditorPathComponentOperation operation = index < fitted.pathComponentOperations.size()
                                                                ? fitted.pathComponentOperations[index]
                                                                : ImageEditorPathComponentOperation::exclude;
        appendUInt16(out, operationCode(operation));
        // The shape model fills even-odd; said so, a reader that honours the
        // record's rule draws a crossing path as the canvas does.
        appendUInt16(out, PSDFileLayout::pathFillEvenOdd);
        out.append(18, '\0');
        for (size_t k = 0; k < subpath.size(); ++k) {
            const ImageEditorPathAnchor& anchor = subpath[k];
            appendUInt16(out, k == 0 ? PSDFileLayout::pathClosedKnotLinked : PSDFileLayout::pathClosedKnotUnlinked);
            if (!appendPoint(out, anchor.inControl.value_or(anchor.point)) || !appendPoint(out, anchor.point)
                || !appendPoint(out, anchor.outControl.value_or(anchor.point)))
                return std::nullopt;
        }
    }
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
