#pragma once

#include <QString>

#include <optional>
#include <set>
#include <vector>

namespace nilt {

// How a click on a preset in the manager changes its selection: Command
// toggles, Shift extends a range from the anchor, both add the range.
enum class ImageEditorBrushPresetSelectionGesture { replace, toggle, range, additiveRange };

[[nodiscard]] ImageEditorBrushPresetSelectionGesture brushPresetSelectionGesture(bool command, bool shift);

// The preset manager's own multiple selection (not the view model's selected
// preset). The primary, when present, is always selected; the anchor, the
// fixed end of range selections, need not be. Every rule takes the visible
// ids in visible order.
struct ImageEditorBrushPresetSelectionState {
    std::set<QString> selectedIDs;
    std::optional<QString> primaryID;
    std::optional<QString> anchorID;

    static ImageEditorBrushPresetSelectionState empty() { return {}; }
    static ImageEditorBrushPresetSelectionState single(const QString& id) { return {{id}, id, id}; }

    [[nodiscard]] ImageEditorBrushPresetSelectionState applying(ImageEditorBrushPresetSelectionGesture gesture,
                                                                const QString& clickedID,
                                                                const std::vector<QString>& visibleIDs) const;
    [[nodiscard]] ImageEditorBrushPresetSelectionState extendingRange(const QString& clickedID, bool additive,
                                                                      const std::vector<QString>& visibleIDs) const;
    // Only visible ids stay; the first visible preset is selected alone when
    // none of the selection is visible; nothing visible empties it.
    [[nodiscard]] ImageEditorBrushPresetSelectionState reconciled(const std::vector<QString>& visibleIDs) const;
    [[nodiscard]] ImageEditorBrushPresetSelectionState selectingAll(const std::vector<QString>& visibleIDs) const;
    [[nodiscard]] ImageEditorBrushPresetSelectionState inverting(const std::vector<QString>& visibleIDs) const;

    friend bool operator==(const ImageEditorBrushPresetSelectionState&,
                           const ImageEditorBrushPresetSelectionState&) = default;
};

} // namespace nilt
