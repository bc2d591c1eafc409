#include "vector/ImageEditorSavedPathLoading.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorLayer> pathLayerFromSavedPath(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorSavedPath& path)
{
    if (path.subpaths.empty() || path.subpaths.front().size() < 2)
        return std::nullopt;
    const double brushSize = viewModel.brush.brushSize.get();
    const double strokeWidth = std::isfinite(brushSize) ? std::max(std::min(brushSize * 0.35, 96.0), 1.0) : 1.0;

    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    const auto include = [&](QPointF p) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    };
    for (const auto& subpath : path.subpaths)
        for (const ImageEditorPathAnchor& anchor : subpath) {
            include(anchor.point);
            if (anchor.inControl)
                include(*anchor.inControl);
            if (anchor.outControl)
                include(*anchor.outControl);
        }
    const double padding = std::ceil(0.5 * strokeWidth + 3);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    // Clipped to the canvas only where the padding would leave it; the path
    // itself is already on the canvas.
    const double left = minX - padding;
    const double top = minY - padding;
    const double x = left >= 0 ? left : 0;
    const double y = top >= 0 ? top : 0;
    const double width = std::max(std::min(maxX + padding, canvas.width()) - x, 1.0);
    const double height = std::max(std::min(maxY + padding, canvas.height()) - y, 1.0);
    const QPointF origin(x, y);

    const auto moved = [&](const ImageEditorSubpath& subpath) {
        ImageEditorSubpath local;
        local.reserve(subpath.size());
        for (const ImageEditorPathAnchor& anchor : subpath)
            local.push_back({anchor.point - origin,
                             anchor.inControl ? std::optional(*anchor.inControl - origin) : std::nullopt,
                             anchor.outControl ? std::optional(*anchor.outControl - origin) : std::nullopt});
        return local;
    };
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    content.fillColor = color;
    content.strokeColor = color;
    content.fillOpacity = 0;
    content.strokeWidth = strokeWidth;
    const double opacity = viewModel.brush.opacity.get();
    content.strokeOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.35, 1.0) : 1.0;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
    content.pathAnchors = moved(path.subpaths.front());
    for (const ImageEditorPathAnchor& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    for (std::size_t i = 1; i < path.subpaths.size(); ++i)
        content.pathSubpaths.push_back(moved(path.subpaths[i]));
    content.isPathClosed = path.isClosed;

    ImageEditorLayer layer = ImageEditorLayer::shape(path.name, content, QRectF(origin, QSizeF(width, height)));
    layer.opacity = 1;
    const std::optional<ImageEditorLayer> selected = viewModel.document.get().selectedLayer();
    layer.groupID = selected ? selected->groupID : std::nullopt;
    return layer;
}

std::optional<ImageEditorLayer> loadSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
    std::optional<ImageEditorLayer> layer =
        found == paths.end() ? std::nullopt : pathLayerFromSavedPath(viewModel, *found);
    if (!layer) {
        setStatus(viewModel, "imageEditor.status.savedPathMissing");
        return std::nullopt;
    }
    const QString name = found->name;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    const qsizetype count = qsizetype(document.layers.size());
    const qsizetype below = document.selectedLayerIndex().value_or(count - 1);
    document.layers.insert(document.layers.begin() + std::min(count, below + 1), *layer);
    document.selectedLayerID = layer->id;
    document.selectedLayerIDs = {layer->id};
    document.selectedSavedPathID = id;
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = qint64(0);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathLoad")),
                L10n::format(QStringLiteral("imageEditor.status.savedPathLoaded"), name));
    return layer;
}

} // namespace nilt
