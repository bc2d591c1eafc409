/*
 * Reads the path records of a vector mask block and turns them into a shape in a layer's own
 * coordinates. The reader keeps points as fractions of a reference size; building the shape scales
 * them, moves them by the layer's corner, redraws components whose non-zero fill the even-odd rule
 * would change, sanitizes the result and then puts the finite source coordinates back. A component
 * is a subpath together with the ones after it that continue it. Subpaths, operations and fill
 * rules travel as parallel lists, so an index must mean the same subpath in each.
 */
#include "formats/psd/PSDVectorMask.h"

#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDReadCursor.h"
#include "formats/svg/SVGSimplePolygon.h"

#include <QPainterPath>
#include <QPolygonF>

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <span>

namespace nilt::PSDVectorMask {

namespace {

using namespace PSDFileLayout;

// The signed code of a subpath's length record. A code outside -1 to 3 gives nothing, and the
// reader then gives up the whole block.
std::optional<ImageEditorPathComponentOperation> operationFor(std::int16_t value)
{
    using Operation = ImageEditorPathComponentOperation;
    switch (value) {
    case -1:
        return Operation::continuePrevious;
    case 0:
        return Operation::exclude;
    case 1:
        return Operation::combine;
    case 2:
        return Operation::subtract;
    case 3:
        return Operation::intersect;
    default:
        return std::nullopt;
    }
}

double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// The coordinates fall back separately: (NaN, 5) with the fallback (1, 2) gives (1, 5).
QPointF finiteOr(QPointF point, QPointF fallback)
{
    return {finiteOr(point.x(), fallback.x()), finiteOr(point.y(), fallback.y())};
}

// Puts the source's coordinates back into a fitted subpath, anchor by anchor. Anchors are paired
// by index, so with different counts there is no pairing and the fitted subpath stays as it is.
ImageEditorSubpath unclamped(const ImageEditorSubpath& source, const ImageEditorSubpath& fitted)
{
    if (source.size() != fitted.size())
        return fitted;
    ImageEditorSubpath result = fitted;
    for (size_t i = 0; i < result.size(); ++i) {
        ImageEditorPathAnchor& anchor = result[i];
        anchor.point = finiteOr(source[i].point, anchor.point);
        // A control is restored where both sides have one; whether an anchor has a control at all
        // is decided by the fitted subpath.
        if (anchor.inControl && source[i].inControl)
            anchor.inControl = finiteOr(*source[i].inControl, *anchor.inControl);
        if (anchor.outControl && source[i].outControl)
            anchor.outControl = finiteOr(*source[i].outControl, *anchor.outControl);
    }
    return result;
}

// A missing control counts as lying on its anchor, so a side is straight when neither end pulls it
// away.
bool isStraight(const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to)
{
    return exactlyEqual(from.outControl.value_or(from.point), from.point)
           && exactlyEqual(to.inControl.value_or(to.point), to.point);
}

// One closed subpath as Qt draws it; the format gives every knot both
// controls, a straight side's on the knots themselves.
QPainterPath closedOutline(const ImageEditorSubpath& anchors)
{
    QPainterPath path;
    if (anchors.empty())
        return path;
    path.moveTo(anchors.front().point);
    const auto segment = [&](const ImageEditorPathAnchor& from, const ImageEditorPathAnchor& to) {
        if (isStraight(from, to))
            path.lineTo(to.point);
        else
            path.cubicTo(from.outControl.value_or(from.point), to.inControl.value_or(to.point), to.point);
    };
    for (size_t i = 1; i < anchors.size(); ++i)
        segment(anchors[i - 1], anchors[i]);
    // The side back to the first anchor may be a curve, so it is drawn like the others;
    // closeSubpath alone would join the ends with a straight line.
    segment(anchors.back(), anchors.front());
    path.closeSubpath();
    return path;
}

// The corners of a closed polygon, without repeats in a row or the closing
// repeat of the first.
std::vector<QPointF> corners(const QPolygonF& polygon)
{
    std::vector<QPointF> points;
    for (const QPointF& point : polygon) {
        if (points.empty() || !exactlyEqual(points.back(), point))
            points.push_back(point);
    }
    // A square that arrives as five points, the last repeating the first, leaves as four. The size
    // test keeps a lone point, which is its own first and last, from being dropped.
    if (points.size() >= 2 && exactlyEqual(points.back(), points.front()))
        points.pop_back();
    return points;
}

// Whether the even-odd rule fills a component as the non-zero rule does,
// by what the SVG import asks of a non-zero fill it keeps as a shape: one
// closed outline that never crosses itself, its curves checked as the
// polygon they flatten to.
bool fillsAlikeUnderBothRules(std::span<const ImageEditorSubpath> component)
{
    // Several subpaths can overlap or nest, where the two rules may differ even if none crosses
    // itself, so they go to the outline step without a closer check.
    if (component.size() != 1)
        return false;
    const QList<QPolygonF> polygons = closedOutline(component.front()).toSubpathPolygons();
    if (polygons.size() != 1)
        return false;
    const std::vector<QPointF> points = corners(polygons.front());
    // Fewer than three corners enclose no area. Both rules fill nothing then, and the component
    // can stay as stored.
    return points.size() < 3 || SVGSimplePolygon::check(points) == SVGSimplePolygon::Verdict::simple;
}

// The outline of what the non-zero rule fills of a component, as subpaths
// the even-odd rule fills the same: crossings resolved, curves as straight
// sides. Empty when it has no area.
std::vector<ImageEditorSubpath> evenOddOutline(std::span<const ImageEditorSubpath> component)
{
    QPainterPath path;
    // A QPainterPath starts with the even-odd rule, and simplified() merges by the rule that is
    // set, so this has to come first. Two nested squares wound the same way become one outer
    // square; under even-odd the inner one would be a hole.
    path.setFillRule(Qt::WindingFill);
    for (const ImageEditorSubpath& subpath : component)
        path.addPath(closedOutline(subpath));
    std::vector<ImageEditorSubpath> outline;
    for (const QPolygonF& polygon : path.simplified().toSubpathPolygons()) {
        const std::vector<QPointF> points = corners(polygon);
        // Slivers that collapse to a point or a line add nothing to the fill.
        if (points.size() < 3)
            continue;
        ImageEditorSubpath subpath;
        subpath.reserve(points.size());
        for (const QPointF& point : points)
            subpath.push_back({point, std::nullopt, std::nullopt});
        outline.push_back(std::move(subpath));
    }
    return outline;
}

// The subpaths and their operations with every component the file fills by
// the non-zero rule, where the even-odd rule of the shape model would fill
// it otherwise, replaced by its outline; and how many were.
struct EvenOddPath {
    // Entry by entry in step with the operations below when the input lists were.
    std::vector<ImageEditorSubpath> subpaths;
    std::vector<ImageEditorPathComponentOperation> operations;
    qint64 redrawnComponents = 0;
};

// Walks the subpaths one component at a time and copies each over, or its outline in its place.
// The order of components is kept, since their operations build on one another.
EvenOddPath evenOddPath(std::vector<ImageEditorSubpath> subpaths,
                        std::vector<ImageEditorPathComponentOperation> operations, const std::vector<bool>& nonZero)
{
    using Operation = ImageEditorPathComponentOperation;
    EvenOddPath result;
    // Lists of different lengths cannot be matched up, and without a non-zero fill there is
    // nothing to redraw; both cases pass the input through with a count of 0.
    if (operations.size() != subpaths.size() || nonZero.size() != subpaths.size()
        || std::ranges::none_of(nonZero, [](bool rule) { return rule; })) {
        result.subpaths = std::move(subpaths);
        result.operations = std::move(operations);
        return result;
    }
    for (size_t begin = 0; begin < subpaths.size();) {
        size_t end = begin + 1;
        // With the operations combine, continuePrevious, subtract the components are [0, 2) and
        // [2, 3). The first subpath of a component begins it whatever its own operation says.
        while (end < subpaths.size() && operations[end] == Operation::continuePrevious)
            ++end;
        const std::span<const ImageEditorSubpath> component(subpaths.data() + begin, end - begin);
        std::vector<ImageEditorSubpath> outline;
        // The fill rule of the component's first subpath decides for all of it.
        if (nonZero[begin] && !fillsAlikeUnderBothRules(component))
            outline = evenOddOutline(component);
        // An empty outline means either that no redrawing was needed or that the fill has no area.
        // The stored subpaths are kept in both cases and not counted.
        if (!outline.empty()) {
            ++result.redrawnComponents;
            for (size_t k = 0; k < outline.size(); ++k) {
                result.subpaths.push_back(std::move(outline[k]));
                // An outline may have several pieces, such as a ring with its hole. The first
                // takes over the component's operation and the rest continue it, so they still act
                // as one component.
                result.operations.push_back(k == 0 ? operations[begin] : Operation::continuePrevious);
            }
        } else {
            for (size_t k = begin; k < end; ++k) {
                result.subpaths.push_back(std::move(subpaths[k]));
                result.operations.push_back(operations[k]);
            }
        }
        begin = end;
    }
    return result;
}

} // namespace

// Counts the components that shapeContent would redraw, by running the same pass and discarding
// the paths. The layer's corner is not needed, since a shift does not change which sides cross.
qint64 nonZeroFillsRedrawn(const PSDVectorMaskInfo& info, QSizeF referenceSize)
{
    std::vector<ImageEditorSubpath> subpaths;
    subpaths.reserve(info.subpaths.size());
    for (const ImageEditorSubpath& stored : info.subpaths) {
        ImageEditorSubpath placed;
        placed.reserve(stored.size());
        for (const ImageEditorPathAnchor& anchor : stored) {
            // The scaling matters even for a count: Qt flattens curves to a tolerance in path
            // units, so a curve left within 0 to 1 would lose its shape.
            const auto place = [&](QPointF fraction) {
                return QPointF(fraction.x() * referenceSize.width(), fraction.y() * referenceSize.height());
            };
            // transform() leaves a missing control missing.
            placed.push_back(
                {place(anchor.point), anchor.inControl.transform(place), anchor.outControl.transform(place)});
        }
        subpaths.push_back(std::move(placed));
    }
    return evenOddPath(std::move(subpaths), info.operations, info.nonZeroFills).redrawnComponents;
}

// Sanitizing fits a path to a size, but a mask may reach past its layer. This keeps the structure
// sanitizing settled on and takes the finite coordinates from the source.
ImageEditorShapeContent withSourceAnchors(const ImageEditorShapeContent& fitted, const ImageEditorShapeContent& source)
{
    if (fitted.kind != ImageEditorShapeKind::path)
        return fitted;
    ImageEditorShapeContent result = fitted;
    result.pathAnchors = unclamped(source.resolvedPathAnchors(), fitted.pathAnchors);
    // Rebuilt from the restored anchors so that the plain points and the anchors describe the same
    // outline.
    result.pathPoints.clear();
    for (const ImageEditorPathAnchor& anchor : result.pathAnchors)
        result.pathPoints.push_back(anchor.point);
    // Sanitizing drops the subpaths of fewer than two anchors and keeps the
    // others in order.
    size_t kept = 0;
    // Source subpaths with 4, 1 and 3 anchors pair with fitted ones 0 and 1: the middle one is
    // skipped without advancing the fitted index.
    for (const ImageEditorSubpath& subpath : source.pathSubpaths) {
        if (subpath.size() < 2)
            continue;
        if (kept >= result.pathSubpaths.size())
            break;
        result.pathSubpaths[kept] = unclamped(subpath, result.pathSubpaths[kept]);
        ++kept;
    }
    return result;
}

// Reads a signed big-endian 32-bit number, where fixedPointOne stands for 1.0. Negative results
// and results above 1 are points outside the reference size. The caller must make sure that four
// bytes follow the offset.
double readFixedPoint(QByteArrayView bytes, qint64 offset)
{
    return double(qFromBigEndian<qint32>(bytes.data() + offset)) / fixedPointOne;
}

// Goes through the records as a small state machine: a length record opens a subpath, and exactly
// that many knots have to follow before another may open. A broken rule discards the whole block,
// never just one subpath.
std::optional<PSDVectorMaskInfo> readVectorMaskPath(QByteArrayView block)
{
    if (block.size() < 8)
        return std::nullopt;
    const auto version = qFromBigEndian<quint32>(block.data());
    const auto flags = qFromBigEndian<quint32>(block.data() + 4);
    if (version != vectorMaskVersion)
        return std::nullopt;

    PSDVectorMaskInfo info;
    // The operation of the subpath whose knots are being read, while one is
    // (a flag beside a value rather than an optional: GCC took the
    // optional's copy into the list for a read of one never set).
    bool isSubpathOpen = false;
    ImageEditorPathComponentOperation pendingOperation = ImageEditorPathComponentOperation::combine;
    bool pendingNonZero = false;
    qint64 expectedKnots = 0;
    std::vector<ImageEditorPathAnchor> open;
    // Records begin after the version and the flags. Leftover bytes shorter than a record are
    // ignored.
    for (qint64 offset = 8; offset + pathRecordSize <= block.size(); offset += pathRecordSize) {
        const auto selector = qFromBigEndian<quint16>(block.data() + offset);
        // The selector is cut off, so the offsets used on the record below count from the byte
        // after it.
        const QByteArrayView record = block.sliced(offset + 2, pathRecordSize - 2);
        switch (selector) {
        // Accepted and passed over, even between the knots of a subpath.
        case pathFillRule:
        case pathClipboard:
            break;
        case pathClosedLength: {
            // The subpath before this one has not received all its knots.
            if (isSubpathOpen)
                return std::nullopt;
            // Three 16-bit fields are used: the knot count, the operation and the fill rule. The
            // bytes 00 04 FF FF mean four knots and operation -1.
            const qint64 count = qFromBigEndian<quint16>(record.data());
            auto operation = operationFor(qFromBigEndian<qint16>(record.data() + 2));
            if (count <= 2 || !operation)
                return std::nullopt;
            // With nothing before it to continue, the first subpath's -1
            // (what common writers store there) combines.
            if (info.subpaths.empty() && *operation == ImageEditorPathComponentOperation::continuePrevious)
                operation = ImageEditorPathComponentOperation::combine;
            pendingOperation = *operation;
            pendingNonZero = qFromBigEndian<quint16>(record.data() + 4) == pathFillNonZero;
            isSubpathOpen = true;
            expectedKnots = count;
            open.clear();
            open.reserve(size_t(count));
            break;
        }
        case pathClosedKnotLinked:
        case pathClosedKnotUnlinked: {
            if (!isSubpathOpen || qint64(open.size()) >= expectedKnots)
                return std::nullopt;
            // The file stores the vertical coordinate ahead of the horizontal one, so x is read
            // four bytes after y. The incoming control comes first, then the anchor, then the
            // outgoing control.
            const QPointF in(readFixedPoint(record, 4), readFixedPoint(record, 0));
            const QPointF point(readFixedPoint(record, 12), readFixedPoint(record, 8));
            const QPointF out(readFixedPoint(record, 20), readFixedPoint(record, 16));
            open.push_back({point, in, out});
            // The last expected knot completes the subpath. The three lists grow together here and
            // nowhere else, which keeps them equally long.
            if (qint64(open.size()) == expectedKnots) {
                info.subpaths.push_back(std::move(open));
                info.operations.push_back(pendingOperation);
                info.nonZeroFills.push_back(pendingNonZero);
                // The vector has been moved from; this puts it back into a known empty state.
                open = {};
                isSubpathOpen = false;
            }
            break;
        }
        case pathInitialFill: {
            // Tests whether a value is present, not what it is, so a second such record fails even
            // after a 0.
            if (info.initialFillStartsWithAllPixels)
                return std::nullopt;
            const auto value = qFromBigEndian<quint16>(record.data());
            if (value > 1)
                return std::nullopt;
            info.initialFillStartsWithAllPixels = value == 1;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    // The block ended before the announced number of knots.
    if (isSubpathOpen)
        return std::nullopt;
    if (info.subpaths.empty() && !info.initialFillStartsWithAllPixels)
        return std::nullopt;
    info.isInverted = (flags & vectorMaskInverted) != 0;
    // Two of the flag bits say what is switched off, so flags of 0 mean a mask that is enabled,
    // linked and not inverted.
    info.isEnabled = (flags & vectorMaskDisabled) == 0;
    info.isLinked = (flags & vectorMaskNotLinked) == 0;
    return info;
}

std::optional<ImageEditorShapeContent> shapeContent(const PSDVectorMaskInfo* info, QSizeF referenceSize,
                                                    QRectF layerFrame)
{
    if (!info)
        return std::nullopt;
    const QPointF origin = layerFrame.topLeft();
    // With a reference size of 200 by 100 and a layer at (30, 10), the fraction (0.5, 0.5) lands
    // on (100, 50) and becomes (70, 40) in the layer.
    const auto place = [&](QPointF fraction) {
        return QPointF(fraction.x() * referenceSize.width(), fraction.y() * referenceSize.height()) - origin;
    };
    std::vector<ImageEditorSubpath> subpaths;
    std::vector<ImageEditorPathComponentOperation> operations;
    if (!info->subpaths.empty()) {
        for (const auto& stored : info->subpaths) {
            ImageEditorSubpath subpath;
            subpath.reserve(stored.size());
            for (const auto& anchor : stored) {
                ImageEditorPathAnchor placed{place(anchor.point), std::nullopt, std::nullopt};
                if (anchor.inControl)
                    placed.inControl = place(*anchor.inControl);
                if (anchor.outControl)
                    placed.outControl = place(*anchor.outControl);
                subpath.push_back(placed);
            }
            subpaths.push_back(std::move(subpath));
        }
        // Runs on scaled points, and it may change the number of subpaths, so from here on the
        // operations returned with them must be used instead of the stored ones.
        EvenOddPath evenOdd = evenOddPath(std::move(subpaths), info->operations, info->nonZeroFills);
        subpaths = std::move(evenOdd.subpaths);
        operations = std::move(evenOdd.operations);
    } else {
        if (!info->initialFillStartsWithAllPixels)
            return std::nullopt;
        const double width = layerFrame.width();
        const double height = layerFrame.height();
        // The layer's own frame as a rectangle. It starts at (0, 0) because the shape's
        // coordinates are relative to that frame.
        subpaths.push_back({{QPointF(0, 0), {}, {}},
                            {QPointF(width, 0), {}, {}},
                            {QPointF(width, height), {}, {}},
                            {QPointF(0, height), {}, {}}});
    }
    // The list has an entry here: it holds either the rectangle or at least one subpath per stored
    // component. The first becomes the main path and needs three anchors to enclose an area.
    if (subpaths.front().size() < 3)
        return std::nullopt;

    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    // An opaque white fill and a stroke of opacity 0, so that the shape shows its filled area and
    // nothing around it.
    content.fillColor = RGBAColor::white();
    content.fillOpacity = 1;
    content.strokeColor = RGBAColor::clear();
    content.strokeWidth = 1;
    content.strokeOpacity = 0;
    for (const auto& anchor : subpaths.front())
        content.pathPoints.push_back(anchor.point);
    content.pathAnchors = subpaths.front();
    // The model keeps the first subpath as the main path and only the
    // others as further subpaths; listing the first again would draw it
    // twice, and the odd-even rule would cancel it out.
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    // These cover the main path too, so there is one more operation than there are further
    // subpaths.
    if (!info->subpaths.empty())
        content.pathComponentOperations = std::move(operations);
    // Applies only beside stored subpaths; the rectangle used without them already covers the
    // frame.
    content.pathStartsWithAllPixels = info->initialFillStartsWithAllPixels.value_or(false) && !info->subpaths.empty();
    content.isPathClosed = true;
    // The unsanitized content serves as the source, so points beyond the layer's edges get their
    // places back after the fitting.
    return withSourceAnchors(content.sanitized(layerFrame.size()), content);
}

} // namespace nilt::PSDVectorMask
