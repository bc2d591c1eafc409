/*
 * Turns a saved path into a selection, or fills or strokes it into the selected pixel layer. Fill
 * and stroke share renderSavedPath, which finds the path, checks it, finds the layer, paints an
 * image and only then commits; a failed step sets a status and returns false. These actions take a
 * path's id, while the `can` queries look at the document's selected path, set no status and also
 * require a minimum number of anchors in each subpath.
 */
#include "selection/ImageEditorSavedPathUses.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPathSelectionBridge.h"
#include "vector/ImageEditorPathPainting.h"

#include <algorithm>

namespace nilt {
namespace {

// Gives null both for no id and for an id that is not in the list. The pointer leads into the
// document's own list, so it must not be kept across a change to the saved paths.
const ImageEditorSavedPath* findPath(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& id)
{
    if (!id)
        return nullptr;
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, *id, &ImageEditorSavedPath::id);
    return found == paths.end() ? nullptr : &*found;
}

const ImageEditorSavedPath* selectedPath(const ImageEditorViewModel& viewModel)
{
    return findPath(viewModel, viewModel.document.get().selectedSavedPathID);
}

// The test for an empty path is needed because all_of is true for an empty range, which would let
// a path without subpaths pass.
bool everySubpathHas(const ImageEditorSavedPath& path, std::size_t anchors)
{
    return !path.subpaths.empty()
           && std::ranges::all_of(path.subpaths, [&](const auto& subpath) { return subpath.size() >= anchors; });
}

// Returns false so that a caller can report and leave in one statement.
bool savedPathUsesFail(ImageEditorViewModel& viewModel, const char* key)
{
    setStatusText(viewModel, L10n::string(QString::fromLatin1(key)));
    return false;
}

// The order of the checks decides which status is shown: a missing path is reported before an open
// one, and an open one before an unsuitable layer. `paint` gets the path and the target layer and
// returns an optional image.
template <typename Paint>
bool renderSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, bool needsClosed, Paint paint,
                     const char* historyKey, const char* statusKey)
{
    const ImageEditorSavedPath* found = findPath(viewModel, id);
    if (!found)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathMissing");
    // A copy, so that painting and the status text don't depend on a pointer into the document.
    const ImageEditorSavedPath path = *found;
    if (needsClosed && !path.isClosed)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathFillRequiresClosed");
    const auto target = savedPathRenderTargetIndex(viewModel);
    if (!target)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathRenderRequiresPixelLayer");
    const auto painted = paint(path, viewModel.document.get().layers[std::size_t(*target)]);
    // A paint that yields nothing shares the status of a missing target, and leaves before
    // anything is committed.
    if (!painted)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathRenderRequiresPixelLayer");
    return commitPathPaint(viewModel, *painted, *target, L10n::string(QString::fromLatin1(historyKey)),
                           L10n::format(QString::fromLatin1(statusKey), path.name));
}

} // namespace

bool selectionFromSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorSavedPath* found = findPath(viewModel, id);
    if (!found)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathMissing");
    // Copied before the selection is applied, as `found` points into the document.
    const QString name = found->name;
    // An open path is not converted at all, so it and a conversion that yields nothing end in the
    // same status.
    const auto selection = found->isClosed ? savedPathSelection(viewModel, *found) : std::nullopt;
    if (!selection)
        return savedPathUsesFail(viewModel, "imageEditor.status.savedPathSelectionRequiresClosed");
    return applyPathSelection(viewModel, *selection, QStringLiteral("imageEditor.history.selectionFromSavedPath"),
                              L10n::format(QStringLiteral("imageEditor.status.selectionFromSavedPath"), name));
}

bool fillSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    // The `true` demands a closed path; strokeSavedPath passes false and so takes open ones too.
    return renderSavedPath(
        viewModel, id, true,
        [&](const ImageEditorSavedPath& path, const ImageEditorLayer& target) {
            return savedPathFillImage(viewModel, path, target);
        },
        "imageEditor.history.savedPathFill", "imageEditor.status.savedPathFilled");
}

bool strokeSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return renderSavedPath(
        viewModel, id, false,
        [&](const ImageEditorSavedPath& path, const ImageEditorLayer& target) {
            return savedPathStrokeImage(viewModel, path, target);
        },
        "imageEditor.history.savedPathStroke", "imageEditor.status.savedPathStroked");
}

std::optional<qsizetype> savedPathRenderTargetIndex(const ImageEditorViewModel& viewModel)
{
    // With several layers selected there is no single target, even though the document may still
    // name one of them as its selected layer.
    if (selectedLayerCount(viewModel) != 1)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    // The lock is asked of the document, not of the layer alone, so that the hierarchy around the
    // layer counts too.
    if (!layer.kind.isPixel() || document.arePixelsLockedInHierarchy(layer))
        return std::nullopt;
    return index;
}

bool canMakeSelectionFromSelectedSavedPath(const ImageEditorViewModel& viewModel)
{
    const ImageEditorSavedPath* path = selectedPath(viewModel);
    // Two anchors joined by straight lines enclose no area, hence three. A single subpath with
    // fewer is enough to refuse the whole path.
    return path && path->isClosed && everySubpathHas(*path, 3);
}

bool canFillSelectedSavedPath(const ImageEditorViewModel& viewModel)
{
    const ImageEditorSavedPath* path = selectedPath(viewModel);
    // Tests whether there is an index, not its value, so the layer at index 0 counts as a target.
    return path && savedPathRenderTargetIndex(viewModel) && path->isClosed && everySubpathHas(*path, 3);
}

bool canStrokeSelectedSavedPath(const ImageEditorViewModel& viewModel)
{
    const ImageEditorSavedPath* path = selectedPath(viewModel);
    // Two anchors make a line that can be stroked, and the path may be open.
    return path && savedPathRenderTargetIndex(viewModel) && everySubpathHas(*path, 2);
}

} // namespace nilt
