/*
 * Changes the masks of smart filters and controls which mask is being edited or previewed. The
 * setting functions resolve an id to a list position and target layers, keep the layers where
 * something would change, and write them in one recorded edit; they return the number of layers
 * changed, or 0 with a status message. The view functions leave the document alone and switch ids
 * in the shared readouts, where editing and previewing a smart filter mask exclude each other and
 * also end the quick mask, layer mask and channel views.
 */
#include "filters/ImageEditorSmartFilterMasks.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "filters/ImageEditorSmartFilterTargets.h"
#include "panels/ImageEditorWorkspaceCommands.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

void reportMaskUnchanged(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.smartFilterMaskUnchanged");
}

// Targets of a mask setting: the active entry must not be a backdrop blur.
std::optional<ImageEditorSmartFilterTargets> maskSettingTargets(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets || activeSmartFilter(viewModel, *targets).appliesToBackdrop)
        return std::nullopt;
    return targets;
}

// Narrows the targets to entries that have a mask and are not backdrop blurs. The active entry
// passing its own test says nothing about the entries at the same position on other layers.
std::vector<qsizetype> maskedTargets(const ImageEditorViewModel& viewModel,
                                     const ImageEditorSmartFilterTargets& targets)
{
    return smartFilterLayersWhere(
        viewModel, targets.layerIndices, targets.location.smartFilterIndex,
        [](const ImageEditorSmartFilter& filter) { return !filter.appliesToBackdrop && filter.mask; });
}

// Density and feather share one course: the value clamped, the layers whose
// clamped value is more than 0.000001 away, one undo step.
int setMaskValue(ImageEditorViewModel& viewModel, const QUuid& id, double value, double upper,
                 double (ImageEditorSmartFilter::*read)() const, double ImageEditorSmartFilter::*field,
                 const char* singleKey, const char* severalKey)
{
    // A NaN or infinite value is treated like a missing target, because clamping would let NaN
    // through into the record.
    const std::optional<ImageEditorSmartFilterTargets> targets =
        std::isfinite(value) ? maskSettingTargets(viewModel, id) : std::nullopt;
    if (!targets) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const double v = std::clamp(value, 0.0, upper);
    const qsizetype position = targets->location.smartFilterIndex;
    const std::vector<qsizetype> masked = maskedTargets(viewModel, *targets);
    // Compares through the clamping reader but writes the raw field. A density of 1.7 is clamped
    // to 1.0, and a layer that already reads 1.0 is skipped.
    const std::vector<qsizetype> changed =
        smartFilterLayersWhere(viewModel, masked, position, [&](const ImageEditorSmartFilter& filter) {
            return std::abs((filter.*read)() - v) > 0.000001;
        });
    if (changed.empty()) {
        reportMaskUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position,
                             [&](qsizetype, ImageEditorSmartFilter& filter) { filter.*field = v; });
    // The several key follows the masked layers, counted before the change test.
    recordSmartFilterEdit(edit, masked.size(), singleKey, severalKey);
    // With three masked layers of which one changes, the history uses the wording for several, yet
    // the result is 1.
    return int(changed.size());
}

// Ends the quick mask, layer mask preview and channel previews. The smart filter mask ids and the
// layer mask editing flag are left to the callers, which set them differently.
void endOtherMaskViews(ImageEditorViewModel& viewModel)
{
    viewModel.exitQuickMaskMode();
    auto& readouts = viewModel.readouts;
    readouts.previewedLayerMaskID = std::nullopt;
    readouts.previewedLayerMaskMode = std::nullopt;
    readouts.selectedChannelPreview = ImageEditorChannelPreview::composite;
    readouts.previewedAlphaChannelID = std::nullopt;
}

} // namespace

int setSmartFilterMaskDensity(ImageEditorViewModel& viewModel, const QUuid& id, double density)
{
    return setMaskValue(viewModel, id, density, 1.0, &ImageEditorSmartFilter::clampedMaskDensity,
                        &ImageEditorSmartFilter::maskDensity, "imageEditor.history.smartFilterMaskDensity",
                        "imageEditor.history.smartFilterMasksDensity");
}

int setSmartFilterMaskFeather(ImageEditorViewModel& viewModel, const QUuid& id, double feather)
{
    return setMaskValue(viewModel, id, feather, ImageEditorSmartFilter::maximumMaskFeather,
                        &ImageEditorSmartFilter::clampedMaskFeather, &ImageEditorSmartFilter::maskFeather,
                        "imageEditor.history.smartFilterMaskFeather", "imageEditor.history.smartFilterMasksFeather");
}

// Flips each masked entry by itself instead of following the active layer: inverted and not
// inverted become not inverted and inverted, and a second call restores both. Any masked target
// therefore counts as changed.
int invertSmartFilterMask(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = maskSettingTargets(viewModel, id);
    if (!targets) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const std::vector<qsizetype> changed = maskedTargets(viewModel, *targets);
    if (changed.empty()) {
        reportMaskUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(
        edit, changed, targets->location.smartFilterIndex,
        [](qsizetype, ImageEditorSmartFilter& filter) { filter.isMaskInverted = !filter.isMaskInverted; });
    recordSmartFilterEdit(edit, changed.size(), "imageEditor.history.smartFilterMaskInvert",
                          "imageEditor.history.smartFilterMasksInvert");
    return int(changed.size());
}

int toggleSmartFilterMaskEnabled(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = maskSettingTargets(viewModel, id);
    // The active entry needs a mask of its own, because its enabled state decides the new value
    // for all the targets.
    if (!targets || !activeSmartFilter(viewModel, *targets).mask) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    const bool newValue = !activeSmartFilter(viewModel, *targets).isMaskEnabled;
    const std::vector<qsizetype> changed = smartFilterLayersWhere(
        viewModel, maskedTargets(viewModel, *targets), position,
        [newValue](const ImageEditorSmartFilter& filter) { return filter.isMaskEnabled != newValue; });
    // Happens only when the active layer is not a target; otherwise its own entry would differ
    // from the new value.
    if (changed.empty()) {
        reportSmartFilterUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position,
                             [&](qsizetype, ImageEditorSmartFilter& filter) { filter.isMaskEnabled = newValue; });
    // One key whatever the number of layers.
    const char* historyKey =
        newValue ? "imageEditor.history.smartFilterMaskEnable" : "imageEditor.history.smartFilterMaskDisable";
    recordSmartFilterEdit(edit, changed.size(), historyKey, historyKey);
    setStatus(viewModel,
              newValue ? "imageEditor.status.smartFilterMaskEnabled" : "imageEditor.status.smartFilterMaskDisabled");
    return int(changed.size());
}

// Looks at the targets and at whether the selection reaches the canvas, without building a mask
// for each layer. The operation itself can still fail on a layer for which no mask can be made.
bool canSetSmartFilterMaskFromSelection(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = maskSettingTargets(viewModel, id);
    const ImageEditorDocument& document = viewModel.document.get();
    return targets && !targets->layerIndices.empty() && document.selection
           && boundsInCanvas(*document.selection, document.canvasSize).has_value();
}

// True if one target layer has a mask at that position, even a disabled one and even if the active
// layer has none.
bool hasSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    return targets && std::ranges::any_of(targets->layerIndices, [&](qsizetype index) {
               return smartFilterAt(viewModel, index, targets->location.smartFilterIndex).mask.has_value();
           });
}

// Gives each target layer its own mask, cut from the selection by that layer's frame and image
// size. Backdrop blurs are refused per layer in the loop, so one of them among the targets stops
// the whole operation.
int setSmartFilterMaskFromSelection(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    const ImageEditorDocument& document = viewModel.document.get();
    if (!targets || targets->layerIndices.empty() || !document.selection
        || !boundsInCanvas(*document.selection, document.canvasSize)) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    // Every mask is built before any is written: one target that cannot
    // take one fails the whole operation.
    std::vector<std::pair<qsizetype, ImageEditorSelectionMask>> changes;
    for (qsizetype index : targets->layerIndices) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        const ImageEditorSmartFilter& filter = layer.smartFilters[std::size_t(position)];
        std::optional<ImageEditorSelectionMask> mask =
            filter.appliesToBackdrop
                ? std::nullopt
                : unfeatheredRegionMask(*document.selection, layer.frame, layer.image.size, document.canvasSize);
        if (!mask) {
            failSmartFilterOperation(viewModel);
            return 0;
        }
        // Layers whose mask would come out identical are left out, so repeating the command with
        // the same selection records nothing.
        if (!filter.mask || !(*filter.mask == *mask))
            changes.emplace_back(index, std::move(*mask));
    }
    if (changes.empty()) {
        reportMaskUnchanged(viewModel);
        return 0;
    }
    std::vector<qsizetype> changed;
    for (const auto& change : changes)
        changed.push_back(change.first);
    // Counts through `changes` in step with the callback, which receives only the entry and not
    // its place in the list.
    std::size_t next = 0;
    // The layers come in the order of `changes`.
    ImageEditorEdit edit(viewModel);
    commitSmartFilterEntries(edit, changed, position, [&](qsizetype, ImageEditorSmartFilter& filter) {
        // Replaces the mask alone: density, feather, inversion and the enabled state carry over to
        // the new one.
        filter.mask = std::move(changes[next++].second);
    });
    // The masks have been moved out by now, but the list still has its length, so its size remains
    // the number of layers.
    recordSmartFilterEdit(edit, changes.size(), "imageEditor.history.smartFilterMaskFromSelection",
                          "imageEditor.history.smartFilterMasksFromSelection");
    return int(changes.size());
}

// Uses the plain targets without the backdrop test, so a mask can be removed from any entry that
// has one.
int clearSmartFilterMask(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<ImageEditorSmartFilterTargets> targets = smartFilterTargets(viewModel, id);
    if (!targets) {
        failSmartFilterOperation(viewModel);
        return 0;
    }
    const qsizetype position = targets->location.smartFilterIndex;
    const std::vector<qsizetype> changed =
        smartFilterLayersWhere(viewModel, targets->layerIndices, position,
                               [](const ImageEditorSmartFilter& filter) { return filter.mask.has_value(); });
    if (changed.empty()) {
        reportMaskUnchanged(viewModel);
        return 0;
    }
    ImageEditorEdit edit(viewModel);
    // Resets the mask's settings too. Otherwise a mask made later would take over the old feather,
    // density or inversion, since making one writes only the mask itself.
    commitSmartFilterEntries(edit, changed, position, [](qsizetype, ImageEditorSmartFilter& f) {
        f.mask = std::nullopt;
        f.isMaskEnabled = true;
        f.maskDensity = 1;
        f.maskFeather = 0;
        f.isMaskInverted = false;
    });
    // There is nothing left to paint on, so editing of this mask ends with it.
    if (viewModel.readouts.editingSmartFilterMaskID.get() == id)
        viewModel.readouts.editingSmartFilterMaskID = std::nullopt;
    recordSmartFilterEdit(edit, changed.size(), "imageEditor.history.smartFilterMaskClear",
                          "imageEditor.history.smartFilterMasksClear");
    return int(changed.size());
}

// Shift is tested first and wins when Alt is held as well. A plain click toggles editing.
void handleSmartFilterMaskThumbnailClick(ImageEditorViewModel& viewModel, const QUuid& id,
                                         Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        toggleSmartFilterMaskEnabled(viewModel, id);
        return;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        toggleSmartFilterMaskPreview(viewModel, id);
        return;
    }
    // Cleared here because leaving the editing mode does not touch the preview; the preview thus
    // ends even when editing cannot start.
    viewModel.readouts.previewedSmartFilterMaskID = std::nullopt;
    toggleSmartFilterMaskEditing(viewModel, id);
}

bool toggleSmartFilterMaskPreview(ImageEditorViewModel& viewModel, const QUuid& id)
{
    auto& readouts = viewModel.readouts;
    // Switching off needs no look at the document, so a preview can be ended even when its filter
    // is no longer on the active layer.
    if (readouts.previewedSmartFilterMaskID.get() == id) {
        readouts.previewedSmartFilterMaskID = std::nullopt;
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelPreview"),
                                              ImageEditorChannelPreviewImages::localizedTitle(
                                                  ImageEditorChannelPreview::composite)));
        return true;
    }
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    const ImageEditorSmartFilter* filter =
        location ? &smartFilterAt(viewModel, location->layerIndex, location->smartFilterIndex) : nullptr;
    // Checked before any view is ended, so a refused preview leaves the current view as it was.
    if (!filter || filter->appliesToBackdrop || !filter->mask) {
        failSmartFilterOperation(viewModel);
        return false;
    }
    endOtherMaskViews(viewModel);
    readouts.editingSmartFilterMaskID = std::nullopt;
    readouts.isEditingLayerMask = false;
    readouts.previewedSmartFilterMaskID = id;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelPreview"),
                                          L10n::string(QStringLiteral("imageEditor.channel.smartFilterMaskName"))));
    return true;
}

void toggleSmartFilterMaskEditing(ImageEditorViewModel& viewModel, const QUuid& id)
{
    auto& readouts = viewModel.readouts;
    // Leaving comes before the checks below, so editing can be ended even if the layer has since
    // been locked or deselected.
    if (readouts.editingSmartFilterMaskID.get() == id) {
        readouts.editingSmartFilterMaskID = std::nullopt;
        setStatus(viewModel, "imageEditor.status.editingLayer");
        return;
    }
    const std::optional<ImageEditorSmartFilterLocation> location = activeLayerSmartFilterLocation(viewModel, id);
    if (!location) {
        failSmartFilterOperation(viewModel);
        return;
    }
    const ImageEditorDocument& document = viewModel.document.get();
    const ImageEditorLayer& layer = document.layers[std::size_t(location->layerIndex)];
    const ImageEditorSmartFilter& filter = layer.smartFilters[std::size_t(location->smartFilterIndex)];
    // Editing never creates a mask; one comes from the selection first.
    if (layer.isGroup() || layer.isAdjustmentLayer() || layer.isFilterLayer()
        || document.arePixelsLockedInHierarchy(layer) || filter.appliesToBackdrop || !filter.mask) {
        // Nothing has been changed up to this point, so a refusal keeps the current preview,
        // editing mode and tool.
        failSmartFilterOperation(viewModel);
        return;
    }
    readouts.previewedSmartFilterMaskID = std::nullopt;
    endOtherMaskViews(viewModel);
    readouts.isEditingLayerMask = false;
    readouts.editingSmartFilterMaskID = id;
    const ImageEditorTool tool = viewModel.tool.selectedTool.get();
    // A mask is edited by painting, so another tool is swapped for the brush; a pencil or eraser
    // already in hand is kept.
    if (tool != ImageEditorTool::brush && tool != ImageEditorTool::pencil && tool != ImageEditorTool::eraser)
        selectTool(viewModel, ImageEditorTool::brush);
    // Set last, so this message stays whatever the tool change reports.
    setStatus(viewModel, "imageEditor.status.editingSmartFilterMask");
}

// While no mask is being edited the stored id is empty and equals no `id`, so the answer is false.
bool isEditingSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return viewModel.readouts.editingSmartFilterMaskID.get() == id;
}

bool isPreviewingSmartFilterMask(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    return viewModel.readouts.previewedSmartFilterMaskID.get() == id;
}

} // namespace nilt
