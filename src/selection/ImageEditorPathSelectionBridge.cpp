/*
 * Converts between vector paths and selections in both directions. A closed path is painted into a
 * canvas-sized image whose alpha becomes a raster mask, and applySelection then combines it with
 * the document's selection. The other way, the mask's set pixels are traced along their borders
 * into polygons, scaled to the canvas and stored as anchors relative to the new layer's frame; a
 * selection without a traceable mask uses its own points instead. Each conversion is finished
 * before the document is touched, so a failed one only sets a status message.
 */
#include "selection/ImageEditorPathSelectionBridge.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "vector/ImageEditorPathAvailability.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace nilt {
namespace {

// A point on the grid between pixels: pixel (x, y) spans the corners (x, y) to (x + 1, y + 1), so
// in a mask of width w the x values run from 0 to w.
struct Corner {
    qint64 x = 0;
    qint64 y = 0;
    friend bool operator==(const Corner&, const Corner&) = default;
};

// One directed side of a pixel, a unit long, running so that the set pixel lies on its right when
// y points down.
struct Edge {
    Corner start;
    Corner end;
    friend bool operator==(const Edge&, const Edge&) = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const noexcept
    {
        // The first constant does not fit a signed 64-bit integer, so the literal is unsigned and
        // the product wraps instead of overflowing.
        return std::hash<qint64>()(c.x * 0x9E3779B97F4A7C15LL ^ (c.y + 0x632BE59BD9B4E019LL));
    }
};

struct EdgeHash {
    std::size_t operator()(const Edge& e) const noexcept
    {
        CornerHash h;
        return h(e.start) * 31 ^ h(e.end);
    }
};

qint64 roundedAway(double value) { return qint64(std::round(value)); }

// Shoelace sum over the ring, with the last point joined to the first. With y pointing down, the
// square (0, 0), (1, 0), (1, 1), (0, 1) gives +1 and the reverse order gives -1; the tracer tells
// outlines from holes by this sign.
double signedArea(const std::vector<Corner>& points)
{
    double sum = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const Corner& a = points[k];
        const Corner& b = points[(k + 1) % points.size()];
        sum += double(a.x) * double(b.y) - double(b.x) * double(a.y);
    }
    return sum / 2;
}

// Drops a point when the step into it equals the step out of it. This removes every point inside a
// straight run only because traced steps are one unit long: a row of 3 pixels traces to 8 points
// and keeps its 4 corners.
std::vector<Corner> simplified(const std::vector<Corner>& points)
{
    std::vector<Corner> kept;
    const std::size_t n = points.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Corner& previous = points[(k + n - 1) % n];
        const Corner& current = points[k];
        const Corner& next = points[(k + 1) % n];
        const bool sameStep =
            current.x - previous.x == next.x - current.x && current.y - previous.y == next.y - current.y;
        if (!sameStep)
            kept.push_back(current);
    }
    return kept;
}

} // namespace

// Collects the borders between set and clear pixels as directed unit edges, then chains them into
// rings, using each edge once. An alpha of 1 counts as much as 255, so faint antialiased pixels
// lie inside the outline.
std::optional<std::vector<std::vector<QPoint>>> traceMaskContours(qint64 width, qint64 height,
                                                                  std::span<const std::uint8_t> alpha)
{
    // Dividing first keeps width * height from overflowing before it is compared with the byte
    // count.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<qint64>::max() / height
        || qint64(alpha.size()) != width * height)
        return std::nullopt;
    // Coordinates off the mask count as clear, so a shape that touches the mask's edge still gets
    // a border there.
    const auto inside = [&](qint64 x, qint64 y) {
        return x >= 0 && y >= 0 && x < width && y < height && alpha[std::size_t(y * width + x)] != 0;
    };
    std::unordered_map<Corner, std::vector<Corner>, CornerHash> adjacency;
    std::unordered_set<Edge, EdgeHash> remaining;
    std::vector<Edge> order;
    const auto add = [&](Corner a, Corner b) {
        adjacency[a].push_back(b);
        remaining.insert({a, b});
        order.push_back({a, b});
    };
    for (qint64 y = 0; y < height; ++y) {
        for (qint64 x = 0; x < width; ++x) {
            if (!inside(x, y))
                continue;
            // The sides run clockwise on screen: top rightwards, right downwards, bottom
            // leftwards, left upwards. This fixed sense is what makes outer rings positive in
            // signedArea and rings around holes negative.
            if (!inside(x, y - 1))
                add({x, y}, {x + 1, y});
            if (!inside(x + 1, y))
                add({x + 1, y}, {x + 1, y + 1});
            if (!inside(x, y + 1))
                add({x + 1, y + 1}, {x, y + 1});
            if (!inside(x - 1, y))
                add({x, y + 1}, {x, y});
        }
    }
    if (order.empty())
        return std::nullopt;

    struct Contour {
        std::vector<Corner> points;
        double area = 0;
    };
    std::vector<Contour> contours;
    // Starting each walk at the first remaining edge in scan order keeps the
    // result the same from run to run.
    for (const Edge& first : order) {
        if (!remaining.erase(first))
            continue;
        std::vector<Corner> points{first.start, first.end};
        Corner current = first.end;
        bool closed = false;
        for (;;) {
            bool stepped = false;
            // Where two set pixels touch only at a corner, that corner has two outgoing edges, and
            // the first added one still unused is taken. For pixels (0, 0) and (1, 1) the walk
            // goes from (1, 1) on to (0, 1), so each pixel gets its own ring.
            for (const Corner& next : adjacency[current]) {
                if (remaining.erase({current, next})) {
                    points.push_back(next);
                    current = next;
                    stepped = true;
                    break;
                }
            }
            if (!stepped)
                break;
            if (current == first.start) {
                closed = true;
                break;
            }
        }
        // A closed ring repeats its start as the last point, so three stored points would be only
        // two distinct ones. The repeat is removed before the area is taken.
        if (!closed || points.size() <= 3)
            continue;
        points.pop_back();
        if (points.size() <= 2)
            continue;
        const double area = signedArea(points);
        if (area > 0)
            contours.push_back({std::move(points), area});
    }
    // The sort is stable, so outlines of equal area stay in scan order and the first one, which
    // becomes the main path, does not vary.
    std::ranges::stable_sort(contours, std::ranges::greater(), [](const Contour& c) { return std::abs(c.area); });
    std::vector<std::vector<QPoint>> result;
    for (const Contour& contour : contours) {
        const auto kept = simplified(contour.points);
        if (kept.size() < 3)
            continue;
        std::vector<QPoint> polygon;
        polygon.reserve(kept.size());
        for (const Corner& c : kept)
            polygon.emplace_back(int(c.x), int(c.y));
        result.push_back(std::move(polygon));
    }
    if (result.empty())
        return std::nullopt;
    return result;
}

std::optional<std::vector<std::vector<QPointF>>> traceSelectionContours(QSizeF canvasSize, qint64 width, qint64 height,
                                                                        std::span<const std::uint8_t> alpha)
{
    const auto traced = traceMaskContours(width, height, alpha);
    if (!traced)
        return std::nullopt;
    // Mask pixels and canvas units may differ: a 200 by 100 mask on a 100 by 50 canvas scales by
    // 0.5, so corner (200, 100) becomes (100, 50). The clamp keeps rounding from pushing a far
    // corner past the canvas.
    const double sx = canvasSize.width() / double(width);
    const double sy = canvasSize.height() / double(height);
    std::vector<std::vector<QPointF>> result;
    for (const auto& polygon : *traced) {
        std::vector<QPointF> points;
        for (const QPoint& p : polygon)
            points.emplace_back(std::clamp(p.x() * sx, 0.0, canvasSize.width()),
                                std::clamp(p.y() * sy, 0.0, canvasSize.height()));
        result.push_back(std::move(points));
    }
    return result;
}

std::optional<ImageEditorSelection> pathSelectionFromContent(const ImageEditorViewModel& viewModel,
                                                             const ImageEditorShapeContent& content, QPointF origin)
{
    if (content.kind != ImageEditorShapeKind::path || !content.isPathClosed || content.resolvedPathAnchors().size() < 3)
        return std::nullopt;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    if (!std::isfinite(canvas.width()) || !std::isfinite(canvas.height()))
        return std::nullopt;
    // The mask has one pixel per canvas unit, rounded, and at least one each way: 99.5 by 0.2
    // gives 100 by 1. The path is painted without scaling.
    const qint64 width = std::max<qint64>(1, roundedAway(canvas.width()));
    const qint64 height = std::max<qint64>(1, roundedAway(canvas.height()));
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage starts with uninitialised memory, which would otherwise show up as stray
    // selected pixels.
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image's rows are read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.fillPath(content.bezierPath().translated(origin), Qt::white);
    }
    std::vector<std::uint8_t> alpha(std::size_t(width * height));
    for (qint64 y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(int(y)));
        // Partial alpha along antialiased edges is kept, so the selection is soft there.
        for (qint64 x = 0; x < width; ++x)
            alpha[std::size_t(y * width + x)] = std::uint8_t(qAlpha(row[x]));
    }
    ImageEditorSelectionMask mask{width, height, SharedBytes(std::move(alpha))};
    // The bounds are needed before the mask is moved into the selection.
    const auto bounds = canvasBounds(mask, canvas);
    if (!bounds)
        return std::nullopt;
    return ImageEditorSelection::fromRasterMask(std::move(mask), *bounds);
}

// Rebuilds shape content from the saved path: the first subpath becomes the main anchors, with its
// points repeated in pathPoints, and the others go to pathSubpaths. The origin is zero because the
// saved anchors are used directly as canvas coordinates. Only the first subpath's anchor count is
// checked here.
std::optional<ImageEditorSelection> savedPathSelection(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorSavedPath& path)
{
    if (!path.isClosed || path.subpaths.empty() || path.subpaths.front().size() < 3)
        return std::nullopt;
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    content.pathAnchors = path.subpaths.front();
    for (const auto& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    content.pathSubpaths.assign(path.subpaths.begin() + 1, path.subpaths.end());
    return pathSelectionFromContent(viewModel, content, QPointF());
}

bool applyPathSelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                        const QString& historyKey, const QString& statusText)
{
    // The document is read again afterwards, because combining can succeed and still leave no
    // selection; the result is then true although the text is not set.
    const bool applied = applySelection(viewModel, selection, historyKey);
    if (applied && viewModel.document.get().selection)
        setStatusText(viewModel, statusText);
    return applied;
}

void makeSelectionFromPath(ImageEditorViewModel& viewModel)
{
    const auto fail = [&] { setStatus(viewModel, "imageEditor.status.pathSelectionFailed"); };
    if (!canMakeSelectionFromPath(viewModel))
        return fail();
    // The index can be dereferenced because canMakeSelectionFromPath has passed. The frame's top
    // left turns the layer's relative anchors into canvas coordinates.
    const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(*singlePathLayerIndex(viewModel))];
    const auto selection = pathSelectionFromContent(viewModel, *layer.shapeContent(), layer.frame.topLeft());
    if (!selection)
        return fail();
    applyPathSelection(viewModel, *selection, QStringLiteral("imageEditor.history.selectionFromPath"),
                       L10n::string(QStringLiteral("imageEditor.status.selectionFromPath")));
}

std::optional<ImageEditorLayer> selectionPathLayer(const ImageEditorViewModel& viewModel,
                                                   const ImageEditorSelection& selection)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    std::vector<std::vector<QPointF>> contours;
    // The mask takes precedence over the points. When it is absent, malformed or traces to
    // nothing, the selection's points become the single contour.
    if (selection.rasterMask && selection.rasterMask->isWellFormed()) {
        const auto& mask = *selection.rasterMask;
        if (auto traced = traceSelectionContours(canvas, mask.width, mask.height, mask.alpha.span()))
            contours = std::move(*traced);
    }
    if (contours.empty()) {
        std::vector<QPointF> points;
        for (const QPointF& p : selection.points) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return std::nullopt;
            points.emplace_back(std::clamp(p.x(), 0.0, canvas.width()), std::clamp(p.y(), 0.0, canvas.height()));
        }
        contours.push_back(std::move(points));
    }
    // Traced contours have at least three points, so this turns away only the fallback, including
    // an empty one.
    if (contours.front().size() < 3)
        return std::nullopt;

    const double brush = viewModel.brush.brushSize.get();
    // The stroke follows the brush within 1 to 96: a brush of 40 gives 14, one of 2 gives 1 and
    // one of 1000 gives 96.
    const double strokeWidth = std::max(1.0, std::min(96.0, (std::isfinite(brush) ? brush : 1.0) * 0.35));
    double minX = contours.front().front().x(), maxX = minX;
    double minY = contours.front().front().y(), maxY = minY;
    for (const auto& contour : contours)
        for (const QPointF& p : contour) {
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    maxX = std::max(maxX, minX + 1);
    maxY = std::max(maxY, minY + 1);
    // Leaves room around the outline for the stroke: a width of 14 gives a pad of 10. An outline
    // from x = 5 to 50 on a canvas 100 wide then gets a frame from 0 to 60, since the left side
    // stops at the canvas edge.
    const double pad = std::ceil(0.5 * strokeWidth + 3);
    const QPointF origin(std::max(0.0, minX - pad), std::max(0.0, minY - pad));
    const QRectF frame(origin, QSizeF(std::max(1.0, std::min(maxX + pad, canvas.width()) - origin.x()),
                                      std::max(1.0, std::min(maxY + pad, canvas.height()) - origin.y())));

    const auto anchorsOf = [&](const std::vector<QPointF>& contour) {
        ImageEditorSubpath anchors;
        for (const QPointF& p : contour)
            anchors.push_back({p - origin, std::nullopt, std::nullopt});
        return anchors;
    };
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    content.fillColor = color;
    content.fillOpacity = 0;
    content.strokeColor = color;
    content.strokeWidth = strokeWidth;
    const double opacity = viewModel.brush.opacity.get();
    // A faint brush still gives a stroke opacity of at least 0.35, and a non-finite one counts as
    // 1.
    content.strokeOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.35, 1.0) : 1.0;
    content.strokePosition = ImageEditorStrokePosition::inside;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
    content.pathAnchors = anchorsOf(contours.front());
    for (const auto& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    for (std::size_t i = 1; i < contours.size(); ++i)
        content.pathSubpaths.push_back(anchorsOf(contours[i]));
    content.isPathClosed = true;

    ImageEditorLayer layer =
        ImageEditorLayer::shape(L10n::string(QStringLiteral("imageEditor.layer.selectionPathName")), content, frame);
    if (const auto selected = document.selectedLayer())
        layer.groupID = selected->groupID;
    return layer;
}

void makePathFromSelection(ImageEditorViewModel& viewModel)
{
    const auto fail = [&] { setStatus(viewModel, "imageEditor.status.pathFromSelectionFailed"); };
    const auto& selection = viewModel.document.get().selection;
    if (!canMakePathFromSelection(viewModel) || !selection)
        return fail();
    // The layer is built before the edit opens, so a selection without a usable outline changes
    // nothing in the document.
    auto layer = selectionPathLayer(viewModel, *selection);
    if (!layer)
        return fail();
    // Counted now because the layer is moved into the document below.
    const std::size_t subpathCount = layer->shapeContent()->allSubpaths().size();

    ImageEditorEdit edit(viewModel);
    insertAboveActiveLayer(edit.document(), std::move(*layer));
    // Path editing starts at the first anchor of the new path; the previous indices may have
    // belonged to another path.
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = qint64(0);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.pathFromSelection")),
                subpathCount == 1 ? L10n::string(QStringLiteral("imageEditor.status.pathFromSelection"))
                                  : L10n::format(QStringLiteral("imageEditor.status.pathContoursFromSelection"),
                                                 qint64(subpathCount)));
}

} // namespace nilt
