/*
 * Reads the document's selected layer as a path shape and checks the readouts' subpath and anchor
 * indices against it. The path found is a copy with its subpaths on the canvas, so callers can
 * hold it while they edit the document. The single-layer and anchor lookups both build on
 * selectedPathLayer and give nothing as soon as one step fails.
 */
#include "vector/ImageEditorSelectedPath.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "vector/ImageEditorPenPointGeometry.h"

namespace nilt {

// The pointer leads into the layer's own content, so use it before the layer is changed or goes
// away.
const ImageEditorShapeContent* pathShapeContent(const ImageEditorLayer& layer)
{
    const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>();
    return shape && shape->content.kind == ImageEditorShapeKind::path ? &shape->content : nullptr;
}

std::vector<ImageEditorSubpath> canvasPathSubpaths(const ImageEditorLayer& layer)
{
    std::vector<ImageEditorSubpath> result;
    // Subpaths keep the order of allSubpaths(), so an index into the result names the same subpath
    // in the content.
    if (const auto* content = pathShapeContent(layer))
        for (const auto& subpath : content->allSubpaths())
            result.push_back(ImageEditorPenPointGeometry::canvasAnchors(subpath, layer));
    return result;
}

std::optional<ImageEditorSelectedPath> selectedPathLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const auto* content = pathShapeContent(layer);
    if (!content)
        return std::nullopt;
    return ImageEditorSelectedPath{*index, *content, canvasPathSubpaths(layer),
                                   document.arePixelsLockedInHierarchy(layer)};
}

std::optional<ImageEditorSelectedPath> singleSelectedPathLayer(const ImageEditorViewModel& viewModel)
{
    if (selectedLayerCount(viewModel) != 1)
        return std::nullopt;
    return selectedPathLayer(viewModel);
}

std::optional<std::size_t> selectedSubpathIndexIn(const ImageEditorViewModel& viewModel,
                                                  const ImageEditorSelectedPath& path)
{
    const qint64 index = viewModel.readouts.selectedPathSubpathIndex.get();
    // Compared while still signed: a cast of -1 to std::size_t would give a huge index.
    if (index < 0 || index >= qint64(path.subpaths.size()))
        return std::nullopt;
    return std::size_t(index);
}

std::optional<ImageEditorSelectedPathAnchor> selectedPathAnchorTarget(const ImageEditorViewModel& viewModel)
{
    const auto anchorIndex = viewModel.readouts.selectedPathAnchorIndex.get();
    std::optional<ImageEditorSelectedPath> path = anchorIndex ? selectedPathLayer(viewModel) : std::nullopt;
    const std::optional<std::size_t> subpath = path ? selectedSubpathIndexIn(viewModel, *path) : std::nullopt;
    // An empty `subpath` also stands for no anchor index and no path, so this one test covers the
    // dereferences that follow it.
    if (!subpath || *anchorIndex < 0 || *anchorIndex >= qint64(path->subpaths[*subpath].size()))
        return std::nullopt;
    return ImageEditorSelectedPathAnchor{std::move(*path), *subpath, std::size_t(*anchorIndex)};
}

void finishPathCommand(ImageEditorEdit& edit, const QString& historyKey, const QString& statusKey)
{
    edit.commit(L10n::string(historyKey), L10n::string(statusKey));
}

} // namespace nilt
