/*
 * Edits the clone stamp's source slots and keeps the pending pick and the status line in step with
 * them. The slot setters go through modifyActiveCloneSourceSlot, which finds the active slot and
 * edits it inside one modification of the published list. Setting, clearing or switching a source
 * also reports whether there is one, while the transform setters change the slot silently.
 * Clamping of scales and rotation is left to the slot's own methods.
 */
#include "paint/ImageEditorCloneSourceSlots.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

void reportWhetherSourceIsSet(ImageEditorViewModel& viewModel, bool hasSource)
{
    setStatus(viewModel, hasSource ? "imageEditor.status.cloneSourceSet" : "imageEditor.status.cloneSourceMissing");
}

} // namespace

std::optional<std::size_t> activeCloneSourceSlotIndex(const ImageEditorViewModel& viewModel)
{
    const qint64 index = viewModel.colors.activeCloneSourceSlotIndex.get();
    // Compared as signed numbers, and with negatives refused first, so the conversion below cannot
    // wrap -1 into a huge index.
    if (index < 0 || index >= qint64(viewModel.colors.cloneSourceSlots.get().size()))
        return std::nullopt;
    return std::size_t(index);
}

bool modifyActiveCloneSourceSlot(ImageEditorViewModel& viewModel,
                                 const std::function<void(ImageEditorCloneSourceSlotState&)>& edit)
{
    const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
    if (!index)
        return false;
    // The edit runs on the slot in place, inside the list's own modification. The result is true
    // even if the edit leaves the slot as it was.
    viewModel.colors.cloneSourceSlots.modify(
        [&](std::vector<ImageEditorCloneSourceSlotState>& slotList) { edit(slotList[*index]); });
    return true;
}

void setCloneSource(ImageEditorViewModel& viewModel, std::optional<QPointF> point)
{
    modifyActiveCloneSourceSlot(viewModel, [&](ImageEditorCloneSourceSlotState& slot) {
        slot.sourcePoint = point;
        // The stored offset was measured from the old source. Kept, it would make the next aligned
        // stroke sample relative to a point that is no longer the source.
        slot.alignedCanvasOffset.reset();
    });
    viewModel.colors.isSettingCloneSource = false;
    reportWhetherSourceIsSet(viewModel, point.has_value());
}

bool selectCloneSourceSlot(ImageEditorViewModel& viewModel, qint64 index)
{
    if (index < 0 || index >= qint64(viewModel.colors.cloneSourceSlots.get().size()))
        return false;
    // Choosing the slot that is already active succeeds without side effects: a pending pick goes
    // on and the status stays as it is.
    if (index == viewModel.colors.activeCloneSourceSlotIndex.get())
        return true;
    viewModel.colors.activeCloneSourceSlotIndex = index;
    viewModel.colors.isSettingCloneSource = false;
    // Asked by the new index, and after the switch, so the status speaks of the slot just chosen.
    reportWhetherSourceIsSet(viewModel, cloneSourceSlotHasSource(viewModel, index));
    return true;
}

bool cloneSourceSlotHasSource(const ImageEditorViewModel& viewModel, qint64 index)
{
    const auto& slotList = viewModel.colors.cloneSourceSlots.get();
    // The range checks come first, so an index outside the list answers false and is never used to
    // read.
    return index >= 0 && index < qint64(slotList.size()) && slotList[std::size_t(index)].sourcePoint.has_value();
}

void beginSettingCloneSource(ImageEditorViewModel& viewModel)
{
    // The flag stays up until setCloneSource runs or another slot is chosen; the present source is
    // kept meanwhile.
    viewModel.colors.isSettingCloneSource = true;
    setStatus(viewModel, "imageEditor.status.cloneSourcePending");
}

bool clearCloneSource(ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
    if (!index || !viewModel.colors.cloneSourceSlots.get()[*index].sourcePoint)
        return false;
    // Goes through setCloneSource, so clearing also forgets the aligned offset, ends a pending
    // pick and reports the source as missing.
    setCloneSource(viewModel, std::nullopt);
    return true;
}

void setCloneSourceFlipsHorizontally(ImageEditorViewModel& viewModel, bool flips)
{
    modifyActiveCloneSourceSlot(viewModel,
                                [&](ImageEditorCloneSourceSlotState& slot) { slot.flipsHorizontally = flips; });
}

void setCloneSourceFlipsVertically(ImageEditorViewModel& viewModel, bool flips)
{
    modifyActiveCloneSourceSlot(viewModel,
                                [&](ImageEditorCloneSourceSlotState& slot) { slot.flipsVertically = flips; });
}

void setCloneSourceScalesLinked(ImageEditorViewModel& viewModel, bool linked)
{
    modifyActiveCloneSourceSlot(viewModel, [&](ImageEditorCloneSourceSlotState& slot) { slot.scalesLinked = linked; });
}

void setCloneSourceScalePercent(ImageEditorViewModel& viewModel, double percent)
{
    modifyActiveCloneSourceSlot(viewModel,
                                [&](ImageEditorCloneSourceSlotState& slot) { slot.setUniformScalePercent(percent); });
}

void setCloneSourceHorizontalScalePercent(ImageEditorViewModel& viewModel, double percent)
{
    modifyActiveCloneSourceSlot(
        viewModel, [&](ImageEditorCloneSourceSlotState& slot) { slot.setHorizontalScalePercent(percent); });
}

void setCloneSourceVerticalScalePercent(ImageEditorViewModel& viewModel, double percent)
{
    modifyActiveCloneSourceSlot(viewModel,
                                [&](ImageEditorCloneSourceSlotState& slot) { slot.setVerticalScalePercent(percent); });
}

void setCloneSourceScales(ImageEditorViewModel& viewModel, std::optional<double> horizontalPercent,
                          std::optional<double> verticalPercent, std::optional<bool> linked)
{
    // The three optional values reach the slot in one edit, so observers of the list never meet a
    // state with only some of them applied.
    modifyActiveCloneSourceSlot(viewModel, [&](ImageEditorCloneSourceSlotState& slot) {
        slot.setScale(horizontalPercent, verticalPercent, linked);
    });
}

void setCloneSourceRotationDegrees(ImageEditorViewModel& viewModel, double degrees)
{
    modifyActiveCloneSourceSlot(viewModel,
                                [&](ImageEditorCloneSourceSlotState& slot) { slot.setRotationDegrees(degrees); });
}

bool resetCloneSourceTransform(ImageEditorViewModel& viewModel)
{
    const std::optional<std::size_t> index = activeCloneSourceSlotIndex(viewModel);
    // Tested before the edit, so a slot that has nothing to undo does not touch the published
    // list.
    if (!index || viewModel.colors.cloneSourceSlots.get()[*index].hasIdentityTransform())
        return false;
    modifyActiveCloneSourceSlot(viewModel, [](ImageEditorCloneSourceSlotState& slot) { slot.resetTransform(); });
    return true;
}

void setCloneStampOverlayOpacityPercent(ImageEditorViewModel& viewModel, double percent)
{
    // The finite test has to come first, since std::clamp passes a NaN through. Infinity also
    // gives 50 rather than 100, while 130 gives 100.
    viewModel.colors.cloneStampOverlayOpacityPercent = std::isfinite(percent) ? std::clamp(percent, 0.0, 100.0) : 50.0;
}

} // namespace nilt
