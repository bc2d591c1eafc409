/*
 * Answers, without changing the document, whether a path command can run for the current selection
 * and which layer would receive its result. A test on a path layer goes through
 * singlePathLayerIndex to the path's content, checks its anchors, and then, where a result needs a
 * layer, asks firstBelowInSameGroup for it. The order inside those tests matters:
 * singlePathLayerIndex is dereferenced unchecked once the content test has passed, because
 * non-null content proves that the index exists.
 */
#include "vector/ImageEditorPathAvailability.h"

#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "vector/ImageEditorSelectedPath.h"

#include <algorithm>

namespace nilt {
namespace {

const ImageEditorShapeContent* singlePathContent(const ImageEditorViewModel& viewModel)
{
    const auto index = singlePathLayerIndex(viewModel);
    return index ? pathShapeContent(viewModel.document.get().layers[std::size_t(*index)]) : nullptr;
}

bool isClosedWithThreeAnchors(const ImageEditorShapeContent* content)
{
    return content && content->isPathClosed && content->resolvedPathAnchors().size() >= 3;
}

// Walks towards index 0, starting just below the path, and calls the test on layers of the path's
// group alone. Two ungrouped layers count as one group, since empty groupIDs compare equal. With
// an ungrouped pixel layer at 0, a grouped one at 1 and an ungrouped path at 2, a pixel test
// yields 0.
template <typename Test>
std::optional<qsizetype> firstBelowInSameGroup(const ImageEditorDocument& document, qsizetype pathIndex, Test test)
{
    const auto& layers = document.layers;
    if (pathIndex < 0 || pathIndex >= qsizetype(layers.size()))
        return std::nullopt;
    const std::optional<QUuid>& group = layers[std::size_t(pathIndex)].groupID;
    for (qsizetype index = pathIndex - 1; index >= 0; --index) {
        const ImageEditorLayer& layer = layers[std::size_t(index)];
        if (layer.groupID == group && test(layer))
            return index;
    }
    return std::nullopt;
}

} // namespace

std::optional<qsizetype> singlePathLayerIndex(const ImageEditorViewModel& viewModel)
{
    // selectedLayerIndex yields one index at most and cannot tell that more layers are selected,
    // so the count is asked first.
    if (selectedLayerCount(viewModel) != 1)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = document.selectedLayerIndex();
    if (!index || !pathShapeContent(document.layers[std::size_t(*index)]))
        return std::nullopt;
    return index;
}

bool canMakeSelectionFromPath(const ImageEditorViewModel& viewModel)
{
    return isClosedWithThreeAnchors(singlePathContent(viewModel));
}

bool canMakePathFromSelection(const ImageEditorViewModel& viewModel)
{
    const auto& selection = viewModel.document.get().selection;
    if (!selection || selection->isInverted)
        return false;
    // A raster mask decides alone when present, whatever the points hold. One non-zero byte is
    // enough; an empty or all-zero mask is refused.
    if (selection->rasterMask) {
        const auto& mask = *selection->rasterMask;
        if (!mask.isWellFormed())
            return false;
        const auto bytes = mask.alpha.span();
        return std::ranges::any_of(bytes, [](std::uint8_t byte) { return byte != 0; });
    }
    return selection->points.size() >= 3;
}

namespace {

// Call it after the path content has been found: the index is dereferenced without a test.
bool hasPaintTarget(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const auto target = pathPaintTargetIndex(document, *singlePathLayerIndex(viewModel));
    return target && !document.arePixelsLockedInHierarchy(document.layers[std::size_t(*target)]);
}

} // namespace

bool canStrokePath(const ImageEditorViewModel& viewModel)
{
    const auto* content = singlePathContent(viewModel);
    return content && content->resolvedPathAnchors().size() >= 2 && hasPaintTarget(viewModel);
}

bool canFillPath(const ImageEditorViewModel& viewModel)
{
    return isClosedWithThreeAnchors(singlePathContent(viewModel)) && hasPaintTarget(viewModel);
}

bool canMakeVectorMaskFromPath(const ImageEditorViewModel& viewModel)
{
    if (!isClosedWithThreeAnchors(singlePathContent(viewModel)))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto target = vectorMaskFromPathTargetIndex(document, *singlePathLayerIndex(viewModel));
    return target && !document.layers[std::size_t(*target)].isGroup()
           && !document.isLayerLockedInHierarchy(document.layers[std::size_t(*target)]);
}

bool canMakeLayerMaskFromPath(const ImageEditorViewModel& viewModel)
{
    if (!isClosedWithThreeAnchors(singlePathContent(viewModel)))
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    return layerMaskFromPathTargetIndex(document, *singlePathLayerIndex(viewModel)).has_value();
}

bool canEditVectorMaskPath(const ImageEditorViewModel& viewModel)
{
    if (selectedLayerCount(viewModel) != 1)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    // The mask belongs to the selected layer itself, which therefore need not be a path layer and
    // is the one tested for locks.
    return layer.vectorMask && layer.vectorMask->kind == ImageEditorShapeKind::path
           && isClosedWithThreeAnchors(&*layer.vectorMask) && !document.isLayerLockedInHierarchy(layer);
}

bool isSelectedPathClosed(const ImageEditorViewModel& viewModel)
{
    const auto* content = singlePathContent(viewModel);
    return content && content->isPathClosed;
}

std::optional<qsizetype> pathPaintTargetIndex(const ImageEditorDocument& document, qsizetype pathIndex)
{
    // The nearest pixel layer is final: if it is locked, hasPaintTarget refuses instead of trying
    // a lower one.
    return firstBelowInSameGroup(document, pathIndex,
                                 [](const ImageEditorLayer& layer) { return layer.kind.isPixel(); });
}

std::optional<qsizetype> vectorMaskFromPathTargetIndex(const ImageEditorDocument& document, qsizetype pathIndex)
{
    return firstBelowInSameGroup(document, pathIndex, [](const ImageEditorLayer& layer) { return !layer.isGroup(); });
}

std::optional<qsizetype> layerMaskFromPathTargetIndex(const ImageEditorDocument& document, qsizetype pathIndex)
{
    // Unlike the other two searches, this one puts the lock into the walk, so a locked or already
    // masked layer is passed over and a lower one may be used. Groups qualify too.
    return firstBelowInSameGroup(document, pathIndex, [&](const ImageEditorLayer& layer) {
        return !document.isLayerLockedInHierarchy(layer) && !layer.mask;
    });
}

std::optional<QPointF> selectedPathAnchor(const ImageEditorViewModel& viewModel)
{
    const auto anchorIndex = viewModel.readouts.selectedPathAnchorIndex.get();
    const ImageEditorDocument& document = viewModel.document.get();
    const auto layerIndex = document.selectedLayerIndex();
    if (!anchorIndex || !layerIndex)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*layerIndex)];
    const auto* content = pathShapeContent(layer);
    if (!content)
        return std::nullopt;
    const auto subpaths = content->allSubpaths();
    // The picked indices live in readouts apart from the document, so they are checked against the
    // present subpaths before use.
    const qint64 subpath = viewModel.readouts.selectedPathSubpathIndex.get();
    if (subpath < 0 || subpath >= qint64(subpaths.size()) || *anchorIndex < 0
        || *anchorIndex >= qint64(subpaths[std::size_t(subpath)].size()))
        return std::nullopt;
    // The stored point is taken relative to the frame: (10, 5) in a frame at (100, 40) gives (110,
    // 45).
    return subpaths[std::size_t(subpath)][std::size_t(*anchorIndex)].point + layer.frame.topLeft();
}

} // namespace nilt
