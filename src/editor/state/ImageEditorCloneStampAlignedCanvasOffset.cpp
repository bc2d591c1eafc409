/*
 * Reads and writes the active slot's aligned offset, with one shared index check so that both
 * functions agree on which slot is addressed.
 */
#include "editor/state/ImageEditorCloneStampAlignedCanvasOffset.h"

namespace nilt {

namespace {

std::optional<std::size_t> activeSlotIndex(const ImageEditorColorState& colors)
{
    const qint64 index = colors.activeCloneSourceSlotIndex.get();
    // The sign is tested before the cast, since -1 as std::size_t would be a huge number.
    if (index < 0 || std::size_t(index) >= colors.cloneSourceSlots.get().size())
        return std::nullopt;
    return std::size_t(index);
}

} // namespace

std::optional<QSizeF> cloneStampAlignedCanvasOffset(const ImageEditorColorState& colors)
{
    const std::optional<std::size_t> index = activeSlotIndex(colors);
    if (!index)
        return std::nullopt;
    return colors.cloneSourceSlots.get()[*index].alignedCanvasOffset;
}

void setCloneStampAlignedCanvasOffset(ImageEditorColorState& colors, std::optional<QSizeF> offset)
{
    const std::optional<std::size_t> index = activeSlotIndex(colors);
    if (!index)
        return;
    // The index was checked just above, so the slot is addressed without a second test.
    colors.cloneSourceSlots.modify([&](std::vector<ImageEditorCloneSourceSlotState>& slotStates) {
        slotStates[*index].alignedCanvasOffset = offset;
    });
}

} // namespace nilt
