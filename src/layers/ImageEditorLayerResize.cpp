#include "layers/ImageEditorLayerResize.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "editor/pointer/ImageEditorSelectedComponentBounds.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "pointer/ImageEditorLayerSnapping.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;
constexpr double m = ImageEditorLayerResizeGeometry::minimumSide;

bool movesMinX(Handle h) { return h == Handle::topLeft || h == Handle::left || h == Handle::bottomLeft; }
bool movesMaxX(Handle h) { return h == Handle::topRight || h == Handle::right || h == Handle::bottomRight; }
bool movesMaxY(Handle h) { return h == Handle::topLeft || h == Handle::top || h == Handle::topRight; }
bool movesMinY(Handle h) { return h == Handle::bottomLeft || h == Handle::bottom || h == Handle::bottomRight; }

} // namespace

QRectF ImageEditorLayerResizeGeometry::resizedRect(const QRectF& frame, Handle handle, QPointF p,
                                                   bool preservesAspectRatio, bool fromCenter)
{
    const QRectF r = RectMath::standardized(frame);
    double minX = r.left(), maxX = r.right(), minY = r.top(), maxY = r.bottom();
    const double midX = r.center().x(), midY = r.center().y();
    if (!fromCenter) {
        if (movesMaxX(handle))
            maxX = p.x() <= r.left() + m ? r.left() + m : p.x();
        if (movesMinX(handle))
            minX = std::min(p.x(), r.right() - m);
        if (movesMaxY(handle))
            maxY = p.y() <= r.top() + m ? r.top() + m : p.y();
        if (movesMinY(handle))
            minY = std::min(p.y(), r.bottom() - m);
    } else {
        if (changesWidth(handle)) {
            const double half = std::max(movesMaxX(handle) ? p.x() - midX : midX - p.x(), 2.0);
            minX = midX - half;
            maxX = midX + half;
        }
        if (changesHeight(handle)) {
            const double half = std::max(movesMaxY(handle) ? p.y() - midY : midY - p.y(), 2.0);
            minY = midY - half;
            maxY = midY + half;
        }
    }
    const double w1 = std::max(maxX - minX, m);
    const double h1 = std::max(maxY - minY, m);
    if (!preservesAspectRatio)
        return QRectF(minX, minY, w1, h1);

    const double w0 = r.width(), h0 = r.height();
    const double aspect = std::max(w0, m) / std::max(h0, m);
    const double divisor = aspect <= 0.0001 ? 0.0001 : aspect;
    double w = 0, h = 0;
    if (changesWidth(handle) && changesHeight(handle)) {
        const double s = std::max({m / std::max(w0, m), m / std::max(h0, m), w1 / std::max(w0, m), h1 / std::max(h0, m)});
        w = std::max(s * w0, m);
        h = std::max(w / divisor, m);
    } else if (changesWidth(handle)) {
        w = w1;
        h = std::max(w1 / divisor, m);
    } else {
        h = h1;
        w = std::max(aspect * h1, m);
    }
    if (fromCenter)
        return QRectF(midX - w / 2, midY - h / 2, w, h);
    double x = 0, y = 0;
    switch (handle) {
    case Handle::topLeft: x = r.right() - w; y = r.top(); break;
    case Handle::top: x = midX - w / 2; y = r.top(); break;
    case Handle::topRight: x = r.left(); y = r.top(); break;
    case Handle::left: x = r.right() - w; y = midY - h / 2; break;
    case Handle::right: x = r.left(); y = midY - h / 2; break;
    case Handle::bottomLeft: x = r.right() - w; y = r.bottom() - h; break;
    case Handle::bottom: x = midX - w / 2; y = r.bottom() - h; break;
    case Handle::bottomRight: x = r.left(); y = r.bottom() - h; break;
    }
    return QRectF(x, y, w, h);
}

ImageEditorLayerResizeHandle verticallyMirrored(ImageEditorLayerResizeHandle handle)
{
    switch (handle) {
    case Handle::topLeft: return Handle::bottomLeft;
    case Handle::top: return Handle::bottom;
    case Handle::topRight: return Handle::bottomRight;
    case Handle::bottomLeft: return Handle::topLeft;
    case Handle::bottom: return Handle::top;
    case Handle::bottomRight: return Handle::topRight;
    case Handle::left:
    case Handle::right: break;
    }
    return handle;
}

void beginLayerResize(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    const std::vector<qsizetype> targets =
        movableTransformTargetIndices(viewModel, viewModel.document.get().selectedLayerIDs);
    std::optional<QRectF> start = selectedLayersBounds(viewModel);
    if (!start && !targets.empty())
        start = transformBounds(viewModel, targets);
    if (!live.resizingLayerIDs.empty() || !canTransformSelectedLayers(viewModel) || targets.empty() || !start) {
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerLocked"));
        return;
    }
    const std::set<QUuid> ids = layerIDsToTranslate(viewModel, targets);
    if (!viewModel.beginTransformUndoTransaction())
        return;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (ids.contains(layer.id)) {
            live.resizingOriginalFrames.emplace(layer.id, RectMath::standardized(layer.frame));
            live.resizingLayerIDs.insert(layer.id);
        }
    }
    live.resizingOriginalParagraphTextContents.clear();
    live.resizingOriginalTransformFrame = RectMath::standardized(*start);
    live.activeAlignmentGuides = {};
    live.activeSpacingGuides = {};
}

void updateLayerResize(ImageEditorViewModel& viewModel, ImageEditorLayerResizeHandle handle, QPointF point,
                       bool preservesAspectRatio, bool fromCenter)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    if (live.resizingLayerIDs.empty() || !live.resizingOriginalTransformFrame)
        return;
    const QRectF start = *live.resizingOriginalTransformFrame;
    const QRectF proposed =
        ImageEditorLayerResizeGeometry::resizedRect(start, handle, point, preservesAspectRatio, fromCenter);
    // Snapping would break the kept aspect ratio, so Shift drags go unsnapped.
    const QRectF rect = snapResizeFrame(viewModel, handle, preservesAspectRatio, fromCenter, proposed);
    if (!RectMath::isFinite(rect) || !(start.width() > 0) || !(start.height() > 0))
        return;
    // Each frame keeps its place and share of the box; the layer's image
    // fills its frame, so it is drawn at the new size.
    const double sx = rect.width() / start.width();
    const double sy = rect.height() / start.height();
    std::map<QUuid, QRectF> frames;
    for (const auto& [id, f] : live.resizingOriginalFrames) {
        frames.emplace(id, QRectF(rect.left() + (f.left() - start.left()) * sx,
                                  rect.top() + (f.top() - start.top()) * sy, f.width() * sx, f.height() * sy));
    }
    // Masks are carried from the layers as the drag found them (the undo
    // step it opened), never from the previous step.
    const std::vector<ImageEditorLayer>& sourceLayers =
        viewModel.undoStack.empty() ? viewModel.document.get().layers : viewModel.undoStack.back().layers;
    const std::optional<std::map<QUuid, ImageEditorLayer>> resized =
        layersWithFrames(viewModel, frames, sourceLayers, start, rect);
    if (!resized || resized->empty())
        return;
    ImageEditorDocument document = viewModel.document.get();
    for (ImageEditorLayer& layer : document.layers) {
        if (const auto it = resized->find(layer.id); it != resized->end())
            layer = it->second;
    }
    viewModel.document = std::move(document);
    keepSnapTargetsAcrossDragWrite(viewModel);
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.layerResized"));
}

} // namespace nilt
