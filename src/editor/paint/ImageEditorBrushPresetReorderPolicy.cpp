/*
 * Decides whether a custom brush preset may be dragged and turns a drop into a source id and a
 * destination index, without reordering the list itself.
 */
#include "editor/paint/ImageEditorBrushPresetReorderPolicy.h"

#include <algorithm>

namespace nilt::ImageEditorBrushPresetReorderPolicy {

bool canDrag(const ImageEditorBrushPreset& preset, ImageEditorBrushPresetCollection collection,
             ImageEditorBrushPresetSortOrder order)
{
    return collection == ImageEditorBrushPresetCollection::all && order == ImageEditorBrushPresetSortOrder::catalog
           && !preset.isBuiltIn;
}

std::optional<ImageEditorBrushPresetReorderMove> move(const QStringList& droppedIDs, const QString& targetID,
                                                      const std::vector<ImageEditorBrushPreset>& custom)
{
    // The size is tested first, so front() is never called on an empty list.
    if (droppedIDs.size() != 1 || droppedIDs.front() == targetID)
        return std::nullopt;
    const QString& sourceID = droppedIDs.front();
    if (std::ranges::find(custom, sourceID, &ImageEditorBrushPreset::id) == custom.end())
        return std::nullopt;
    const auto target = std::ranges::find(custom, targetID, &ImageEditorBrushPreset::id);
    if (target == custom.end())
        return std::nullopt;
    // The index is counted with the source still in the list. With A, B, C, dropping A on C gives
    // 2: taking A out and inserting at 2 yields B, C, A.
    return ImageEditorBrushPresetReorderMove{sourceID, qint64(target - custom.begin())};
}

} // namespace nilt::ImageEditorBrushPresetReorderPolicy
