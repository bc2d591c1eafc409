#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"
#include "editor/paint/ImageEditorBrushPresetPanelSettings.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace nilt {

// One custom preset dragged onto another: it is taken out and put back at
// the target's position in the custom list.
struct ImageEditorBrushPresetReorderMove {
    QString sourceID;
    qint64 destinationIndex = 0;

    friend bool operator==(const ImageEditorBrushPresetReorderMove&,
                           const ImageEditorBrushPresetReorderMove&) = default;
};

// Custom presets are reordered by dragging only where the list shows their
// stored order: every preset, catalogue order. Search and scope may hide
// some; positions are still those of the whole custom list.
namespace ImageEditorBrushPresetReorderPolicy {

[[nodiscard]] bool canDrag(const ImageEditorBrushPreset& preset, ImageEditorBrushPresetCollection collection,
                           ImageEditorBrushPresetSortOrder order);
// Exactly one dropped id, not the target itself, naming a custom preset,
// onto a custom target; else no move.
[[nodiscard]] std::optional<ImageEditorBrushPresetReorderMove>
move(const QStringList& droppedIDs, const QString& targetID, const std::vector<ImageEditorBrushPreset>& custom);

} // namespace ImageEditorBrushPresetReorderPolicy

} // namespace nilt
