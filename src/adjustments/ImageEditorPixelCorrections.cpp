/*
 * Works out the new pixels of every target layer first, either through a transform called per
 * layer or through one adjustment kind with an amount, and only then writes the changed ones as a
 * single edit in landPixelCorrection. A failure in the first stage ends with a status line and
 * leaves the document as it was. Invert picks its object from the view model's modes and takes the
 * pixel path only when no other mode applies.
 */
#include "adjustments/ImageEditorPixelCorrections.h"

#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentKernels.h"
#include "render/ImageEditorAutoTone.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "layers/masks/ImageEditorMaskAvailability.h"

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

// Builds the four text keys from one name: "equalize" gives "imageEditor.history.equalize" and
// "imageEditor.history.equalizeSelected", and the same pair under status. The braces fill the
// struct by position, so their order must follow its fields.
ImageEditorPixelCorrectionKeys keysFor(const QString& name)
{
    return {
        QStringLiteral("imageEditor.history.%1").arg(name), QStringLiteral("imageEditor.history.%1Selected").arg(name),
        QStringLiteral("imageEditor.status.%1").arg(name), QStringLiteral("imageEditor.status.%1Selected").arg(name)};
}

void setAdjustmentFailed(ImageEditorViewModel& viewModel)
{
    setStatus(viewModel, "imageEditor.status.adjustmentFailed");
}

} // namespace

namespace {

void landPixelCorrection(ImageEditorViewModel& viewModel, const ImageEditorPixelCorrectionKeys& keys,
                         const std::vector<ImageEditorPixelEditResult>& changes)
{
    // Returning before the edit is opened keeps a correction without effect from adding an undo
    // step.
    if (changes.empty()) {
        setStatus(viewModel, "imageEditor.status.adjustmentUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    commitPixelEditResults(edit, changes);
    // Counted by the layers that changed, not by the targets.
    const int count = int(changes.size());
    // With three targets of which one changes, count is 1 and the plain texts are used; with two
    // changed, the Selected status is formatted with 2.
    if (count == 1) {
        edit.commit(L10n::string(keys.history), L10n::string(keys.status));
    } else {
        edit.commit(L10n::string(keys.historySelected), L10n::format(keys.statusSelected, count));
    }
}

} // namespace

void applyPixelCorrection(ImageEditorViewModel& viewModel, const ImageEditorPixelCorrectionKeys& keys,
                          const ImageEditorPixelCorrectionTransform& transform)
{
    const std::vector<qsizetype> targets = pixelEditableSelectedLayerIndices(viewModel);
    if (targets.empty())
        return setAdjustmentFailed(viewModel);
    std::vector<PlatformImage> results;
    results.reserve(targets.size());
    // Results are only collected here. If the third of three layers fails, the first two are still
    // unwritten, so there is nothing to roll back.
    for (const qsizetype index : targets) {
        std::optional<PlatformImage> result = transform(viewModel.document.get().layers[std::size_t(index)].image);
        if (!result)
            return setAdjustmentFailed(viewModel);
        results.push_back(std::move(*result));
    }
    // results[i] belongs to targets[i]: the loop pushes one result per target, in order, or leaves
    // the function.
    landPixelCorrection(viewModel, keys, changedPixelEditResults(viewModel, targets, results));
}

void applyPixelCorrectionAdjustment(ImageEditorViewModel& viewModel, const ImageEditorPixelCorrectionKeys& keys,
                                    ImageEditorAdjustment kind, double amount)
{
    const std::vector<qsizetype> targets = pixelEditableSelectedLayerIndices(viewModel);
    if (targets.empty())
        return setAdjustmentFailed(viewModel);
    // The kernel runs inside the selection's box where it can.
    const std::optional<std::vector<ImageEditorPixelEditResult>> changes = adjustedPixelEditResults(
        boxedPixelEditTargets(viewModel, targets), kind, ImageEditorAdjustmentSettings{}, amount);
    // No value means the adjustment failed; an empty list is a success without changes and gets
    // its own status in landPixelCorrection.
    if (!changes)
        return setAdjustmentFailed(viewModel);
    landPixelCorrection(viewModel, keys, *changes);
}

void autoLevels(ImageEditorViewModel& viewModel)
{
    applyPixelCorrection(viewModel, keysFor(QStringLiteral("autoLevels")), ImageEditorAutoTone::autoLevelsCorrected);
}

void autoContrast(ImageEditorViewModel& viewModel)
{
    applyPixelCorrection(viewModel, keysFor(QStringLiteral("autoContrast")),
                         ImageEditorAutoTone::autoContrastCorrected);
}

void autoColor(ImageEditorViewModel& viewModel)
{
    applyPixelCorrection(viewModel, keysFor(QStringLiteral("autoColor")), ImageEditorAutoTone::autoColorCorrected);
}

void equalize(ImageEditorViewModel& viewModel)
{
    applyPixelCorrection(viewModel, keysFor(QStringLiteral("equalize")), ImageEditorAutoTone::equalized);
}

void desaturate(ImageEditorViewModel& viewModel)
{
    applyPixelCorrectionAdjustment(viewModel, keysFor(QStringLiteral("desaturate")), ImageEditorAdjustment::saturation,
                                   -1);
}

bool canInvert(const ImageEditorViewModel& viewModel)
{
    if (viewModel.workspace.selectedLeftSidebarTab.get() != NiltLeftSidebarTab::tools)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    // A previewed channel decides the answer alone: when its id is not among the document's
    // channels the result is false, and the modes below are not tried.
    if (const std::optional<QUuid>& channelID = viewModel.readouts.previewedAlphaChannelID.get()) {
        return std::ranges::any_of(document.alphaChannels,
                                   [&](const ImageEditorAlphaChannel& channel) { return channel.id == *channelID; });
    }
    if (viewModel.selectionSettings.isQuickMaskMode.get())
        return document.selection.has_value();
    if (viewModel.readouts.isEditingLayerMask.get())
        return ImageEditorMaskAvailability::canInvertLayerMasks(viewModel);
    return hasPixelEditableSelectedLayers(viewModel);
}

// Tests the modes in the same order as canInvert, and the two must be changed together, or Invert
// would be offered for one thing and act on another. True means an action was called, not that
// something changed: the pixel path reports its own outcome through the status line.
bool invert(ImageEditorViewModel& viewModel)
{
    if (!canInvert(viewModel))
        return false;
    if (const std::optional<QUuid> channelID = viewModel.readouts.previewedAlphaChannelID.get())
        ImageEditorAlphaChannelOperations::invertAlphaChannel(viewModel, *channelID);
    else if (viewModel.selectionSettings.isQuickMaskMode.get())
        invertSelection(viewModel);
    else if (viewModel.readouts.isEditingLayerMask.get())
        ImageEditorLayerMaskOperations::invertLayerMasks(viewModel);
    else
        applyPixelCorrectionAdjustment(viewModel, keysFor(QStringLiteral("invert")), ImageEditorAdjustment::invert, 0);
    return true;
}

} // namespace nilt
