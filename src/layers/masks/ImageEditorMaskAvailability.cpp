/*
 * Turns the masks of the target layers into selections and answers whether the mask commands have
 * work to do. The loaders collect one selection per usable mask, fold them into a union and hand
 * it to applySelection, which decides whether anything changed. The tests keep no state: they read
 * the current document on every call and build or look up the targets again, so some of them draw
 * mask images just to give a yes or no.
 */
#include "layers/masks/ImageEditorMaskAvailability.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "layers/masks/ImageEditorLayerMaskCommands.h"
#include "platform/L10n.h"
#include "layers/masks/ImageEditorMaskOverlayImages.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "layers/masks/ImageEditorMaskEditPlans.h"
#include "layers/masks/ImageEditorMaskImages.h"
#include "layers/masks/ImageEditorMaskTargets.h"

#include <algorithm>

namespace nilt::ImageEditorMaskAvailability {
namespace {

using namespace ImageEditorMaskEditPlans;

// Both loaders fill this by position, and all fields have the same type, so reordering them would
// swap texts without a compile error. The "several" keys are for more than one loaded mask.
struct LoadKeys {
    const char* history;
    const char* historySeveral;
    const char* status;
    const char* statusSeveral;
    const char* failed;
};

// The shared end of both loaders. False covers both a missing union, which sets the failure
// status, and an applySelection that reports no change, which sets no status here.
bool loadUnion(ImageEditorViewModel& viewModel, const std::vector<ImageEditorSelection>& selections, LoadKeys keys)
{
    // An empty list has no union, so having no usable mask ends in the failure status as well.
    const std::optional<ImageEditorSelection> selection = unionOfSelections(viewModel, selections);
    if (!selection) {
        setStatusText(viewModel, L10n::string(QString::fromLatin1(keys.failed)));
        return false;
    }
    // Counts the masks that gave a selection, not the target layers: three targets with one usable
    // mask still get the singular texts.
    const bool single = selections.size() == 1;
    if (!applySelection(viewModel, *selection, QString::fromLatin1(single ? keys.history : keys.historySeveral)))
        return false;
    // Combining by the editor's mode can leave no selection at all, for instance after
    // subtracting, and then a status announcing a loaded selection would be untrue. The result is
    // still true, as the selection did change.
    if (viewModel.document.get().selection)
        setStatusText(viewModel,
                      single ? L10n::string(QString::fromLatin1(keys.status))
                             : L10n::format(QString::fromLatin1(keys.statusSeveral), qsizetype(selections.size())));
    return true;
}

// The selections `selectionOf` makes of the mask targets' masks, bottom
// first; a target it makes none of is passed over.
template <typename SelectionOf>
std::vector<ImageEditorSelection> selectionsOfMaskTargets(const ImageEditorViewModel& viewModel,
                                                          SelectionOf selectionOf)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorSelection> result;
    // Kept in a local for the whole loop, because the range is a reference into what it points to.
    const auto held = keptTargetLayerIndices(viewModel);
    for (const std::size_t index : *held) {
        if (std::optional<ImageEditorSelection> selection = selectionOf(document.layers[index]))
            result.push_back(std::move(*selection));
    }
    return result;
}

} // namespace

// Each mask is placed on the canvas, read as a selection mask and measured, and a target that
// fails at one of these steps is left out without stopping the others.
std::vector<ImageEditorSelection> selectionsFromTargetLayerMasks(const ImageEditorViewModel& viewModel)
{
    return selectionsOfMaskTargets(
        viewModel, [&](const ImageEditorLayer& layer) -> std::optional<ImageEditorSelection> {
            if (!layer.mask)
                return std::nullopt;
            const std::optional<PlatformImage> placed = layerMaskCanvasImage(viewModel, *layer.mask, layer);
            // Each step runs only if the one before gave a result, so a failure anywhere arrives
            // at the bounds test as no value.
            std::optional<ImageEditorSelectionMask> mask =
                placed ? ImageEditorMaskImages::selectionMaskFromCanvasImage(viewModel, *placed) : std::nullopt;
            const std::optional<QRectF> bounds =
                mask ? canvasBounds(*mask, viewModel.document.get().canvasSize) : std::nullopt;
            if (!bounds)
                return std::nullopt;
            return ImageEditorSelection::fromRasterMask(std::move(*mask), *bounds);
        });
}

// A vector mask is first drawn as an image at the layer's content size, with its inversion
// applied, and then takes the same route as a raster mask.
std::vector<ImageEditorSelection> selectionsFromTargetVectorMasks(const ImageEditorViewModel& viewModel)
{
    return selectionsOfMaskTargets(
        viewModel, [&](const ImageEditorLayer& layer) -> std::optional<ImageEditorSelection> {
            // Checked before any drawing, so other shape kinds, open paths and paths of two
            // anchors cost no image.
            if (!layer.vectorMask || layer.vectorMask->kind != ImageEditorShapeKind::path
                || !layer.vectorMask->isPathClosed || layer.vectorMask->resolvedPathAnchors().size() < 3)
                return std::nullopt;
            const QSizeF size = layerContentSize(viewModel, layer);
            const std::optional<PlatformImage> image =
                layer.vectorMask->sanitized(size).vectorMaskImage(layer.isVectorMaskInverted, size);
            return image ? selectionFromLayerMask(viewModel, *image, layer) : std::nullopt;
        });
}

// Starts from no selection and adds each one in turn, so an empty list gives no value rather than
// an empty selection.
std::optional<ImageEditorSelection> unionOfSelections(const ImageEditorViewModel& viewModel,
                                                      const std::vector<ImageEditorSelection>& selections)
{
    std::optional<ImageEditorSelection> result;
    for (const ImageEditorSelection& selection : selections)
        result = combined(result, selection, ImageEditorSelectionMode::add, viewModel.document.get().canvasSize);
    return result;
}

bool loadSelectedLayerMasksAsSelection(ImageEditorViewModel& viewModel)
{
    return loadUnion(viewModel, selectionsFromTargetLayerMasks(viewModel),
                     {"imageEditor.history.selectionFromLayerMask",
                      "imageEditor.history.selectionFromSelectedLayerMasks", "imageEditor.status.layerMaskSelection",
                      "imageEditor.status.layerMaskSelectionSelected", "imageEditor.status.layerMaskSelectionFailed"});
}

bool loadSelectedVectorMasksAsSelection(ImageEditorViewModel& viewModel)
{
    return loadUnion(viewModel, selectionsFromTargetVectorMasks(viewModel),
                     {"imageEditor.history.selectionFromVectorMask",
                      "imageEditor.history.selectionFromSelectedVectorMasks", "imageEditor.status.vectorMaskSelection",
                      "imageEditor.status.vectorMaskSelectionSelected",
                      "imageEditor.status.vectorMaskSelectionFailed"});
}

// Asks for one target that could take a mask instead of drawing the masks, which keeps the test
// cheap while the menu is updated.
bool canAddLayerMasksFromSelection(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    return selection && hasLayerMaskFromSelectionTarget(viewModel, *selection);
}

// Unlike the raster test, this one builds the vector masks themselves from the selection's points
// and its inverted flag.
bool canAddVectorMasksFromSelection(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    return selection
           && !ImageEditorMaskImages::vectorMasksFromSelection(viewModel, selection->points, selection->isInverted)
                   .empty();
}

bool canToggleLayerMasksLinked(const ImageEditorViewModel& viewModel)
{
    return !ImageEditorMaskTargets::maskLinkTargetIndices(viewModel).empty();
}

bool canInvertLayerMasks(const ImageEditorViewModel& viewModel)
{
    return !ImageEditorMaskTargets::layerMaskInvertTargetIndices(viewModel).empty();
}

// Reveal can stand for hide and intersect because the combination only enters the per-pixel step
// of the plan: the target layers, the drawn selection and the working size are the same for all
// three.
bool canChangeLayerMasksBySelection(const ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    return selection && !layerMasksCombinedWithSelection(viewModel, *selection, SelectionCombination::reveal).empty();
}

bool canLoadSelectedLayerMasksAsSelection(const ImageEditorViewModel& viewModel)
{
    return !selectionsFromTargetLayerMasks(viewModel).empty();
}

bool canEditVectorMasks(const ImageEditorViewModel& viewModel) { return !vectorMaskTargetIndices(viewModel).empty(); }

bool canLoadSelectedVectorMasksAsSelection(const ImageEditorViewModel& viewModel)
{
    return !selectionsFromTargetVectorMasks(viewModel).empty();
}

// Asks only for a source and a target, not for a difference. When every target already matches,
// the item stays enabled and the copy plan comes out empty.
bool canCopyVectorMaskToSelectedLayers(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    return active && active->vectorMask
           && !ImageEditorMaskTargets::maskCopyTargetIndices(viewModel, active->id).empty();
}

// The true picks the vector masks; with false the same function lists the raster masks.
bool canApplyVectorMasks(const ImageEditorViewModel& viewModel)
{
    return !maskApplyTargetIndices(viewModel, true).empty();
}

bool canRasterizeVectorMasks(const ImageEditorViewModel& viewModel)
{
    // Only a target whose vector mask could be rasterized is drawn to ask;
    // most hold none.
    const ImageEditorDocument& document = viewModel.document.get();
    // The kept indices need no local here, since the temporary lasts until none_of has returned.
    if (std::ranges::none_of(*keptTargetLayerIndices(viewModel), [&](std::size_t i) {
            return ImageEditorMaskImages::canRasterizeVectorMask(viewModel, document.layers[i]);
        }))
        return false;
    return canRasterizeVectorMasksOfLayers(viewModel, ImageEditorMaskTargets::targetLayerIDs(viewModel));
}

// Draws the whole plan for the given ids, so callers with many layers do well to rule out the
// hopeless case first, as canRasterizeVectorMasks does.
bool canRasterizeVectorMasksOfLayers(const ImageEditorViewModel& viewModel, const std::set<QUuid>& ids)
{
    return !vectorMaskRasterizePlan(viewModel, ids).empty();
}

} // namespace nilt::ImageEditorMaskAvailability
