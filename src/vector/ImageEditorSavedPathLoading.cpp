/*
 * Turns a saved path, held in canvas coordinates, into a path shape layer and adds it to the
 * document. pathLayerFromSavedPath only reads the view model and builds the layer from the current
 * brush and colour settings. loadSavedPath looks the path up by id, calls it, and opens an edit
 * only once a layer exists, so a failed load leaves no history entry.
 */
#include "vector/ImageEditorSavedPathLoading.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPenPointGeometry.h"

#include <algorithm>
#include <cmath>

namespace nilt {

std::optional<ImageEditorLayer> pathLayerFromSavedPath(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorSavedPath& path)
{
    if (path.subpaths.empty() || path.subpaths.front().size() < 2)
        return std::nullopt;
    const double brushSize = viewModel.brush.brushSize.get();
    // Brush size 40 gives a stroke of 14, size 2 is raised to 1 and size 400 is held at 96. The
    // finite check comes first because NaN would pass through min and max unchanged.
    const double strokeWidth = std::isfinite(brushSize) ? std::max(std::min(brushSize * 0.35, 96.0), 1.0) : 1.0;

    // A copy, because the fitting moves the anchors into the frame while the saved path must keep
    // its canvas coordinates.
    std::vector<ImageEditorSubpath> subpaths = path.subpaths;
    const QRectF frame = ImageEditorPenPointGeometry::fitSubpathsIntoShapeFrame(subpaths, strokeWidth,
                                                                                viewModel.document.get().canvasSize);
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    content.fillColor = color;
    content.strokeColor = color;
    content.fillOpacity = 0;
    content.strokeWidth = strokeWidth;
    const double opacity = viewModel.brush.opacity.get();
    // A brush opacity of 0.1 becomes 0.35, so the outline stays visible; a value that isn't finite
    // counts as 1.
    content.strokeOpacity = std::isfinite(opacity) ? std::clamp(opacity, 0.35, 1.0) : 1.0;
    content.strokeCap = ImageEditorStrokeCap::round;
    content.strokeJoin = ImageEditorStrokeJoin::round;
    // The first subpath goes into pathAnchors, with its bare points repeated in pathPoints, and
    // the others go into pathSubpaths. All of them must be taken after the fitting, or they would
    // not match the frame.
    content.pathAnchors = subpaths.front();
    for (const ImageEditorPathAnchor& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    content.isPathClosed = path.isClosed;

    ImageEditorLayer layer = ImageEditorLayer::shape(path.name, content, frame);
    // The brush opacity is already in the stroke, so the layer itself stays fully opaque.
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
    // An unknown id and a path too short to draw end here with the same status.
    if (!layer) {
        setStatus(viewModel, "imageEditor.status.savedPathMissing");
        return std::nullopt;
    }
    // Copied before the edit, as found points into the document's own list.
    const QString name = found->name;

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    insertAboveActiveLayer(document, *layer);
    document.selectedSavedPathID = id;
    // Points the path selection at the first anchor of the first subpath, since indices kept from
    // another layer might not exist in this one.
    viewModel.readouts.selectedPathSubpathIndex = 0;
    viewModel.readouts.selectedPathAnchorIndex = qint64(0);
    viewModel.readouts.selectedPathControlRole = ImageEditorPathControlRole::anchor;
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.savedPathLoad")),
                L10n::format(QStringLiteral("imageEditor.status.savedPathLoaded"), name));
    return layer;
}

} // namespace nilt
