/*
 * Installs the handlers that forget aligned offsets when a clone or healing option changes, and
 * looks up the active clone slot. Each handler receives the old value and compares it with the one
 * already stored. Clone offsets are cleared in the slots themselves, the healing offset through
 * the installed callback.
 */
#include "editor/state/ImageEditorColorState.h"

namespace nilt {

ImageEditorColorState::ImageEditorColorState(ObservableObject* owner) : owner_(owner)
{
    // These three act only on a real change; the write itself announces in
    // any case.
    isCloneStampAligned.setChangeHandlerWithOld([this](const bool& wasAligned) {
        if (wasAligned == isCloneStampAligned.get())
            return;
        // One in-place change per slot, so observers see one change each.
        const std::size_t slotCount = cloneSourceSlots.get().size();
        for (std::size_t i = 0; i < slotCount; ++i) {
            cloneSourceSlots.modify([i](std::vector<ImageEditorCloneSourceSlotState>& slotList) {
                // The count was read before the loop, so each change tests its index against the
                // list it is given.
                if (i < slotList.size())
                    slotList[i].alignedCanvasOffset.reset();
            });
        }
    });
    healingBrushMode.setChangeHandlerWithOld([this](const ImageEditorHealingBrushMode& oldMode) {
        if (oldMode == healingBrushMode.get())
            return;
        isSettingHealingSource = false;
        // Calling an empty std::function throws, so nothing is called until a reset has been
        // installed.
        if (resetHealingBrushAlignedCanvasOffset_)
            resetHealingBrushAlignedCanvasOffset_();
    });
    isHealingBrushAligned.setChangeHandlerWithOld([this](const bool& wasAligned) {
        if (wasAligned == isHealingBrushAligned.get())
            return;
        if (resetHealingBrushAlignedCanvasOffset_)
            resetHealingBrushAlignedCanvasOffset_();
    });
}

ImageEditorCloneSourceSlotState ImageEditorColorState::activeSlot() const
{
    const qint64 index = activeCloneSourceSlotIndex.get();
    const std::vector<ImageEditorCloneSourceSlotState>& slotList = cloneSourceSlots.get();
    // Casting the size to qint64 keeps the comparison signed.
    if (index < 0 || index >= qint64(slotList.size()))
        return {};
    return slotList[std::size_t(index)];
}

} // namespace nilt
