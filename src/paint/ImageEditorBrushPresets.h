#pragma once

#include "editor/paint/ImageEditorBrushPreset.h"

#include <QString>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The brush presets as the options bar's preset menu offers them: the
// built-in ones, the user's own (custom) ones, favourites and recents. A
// preset applied becomes the selected one; the menu's title says when the
// settings have drifted from it.

// The catalogue: the built-in presets, then the custom ones in their order.
[[nodiscard]] std::vector<ImageEditorBrushPreset> allBrushPresets(const ImageEditorViewModel& viewModel);

// The editor's brush settings now, as an unnamed preset.
[[nodiscard]] ImageEditorBrushPreset currentBrushSettings(const ImageEditorViewModel& viewModel);

[[nodiscard]] std::optional<ImageEditorBrushPreset> selectedBrushPreset(const ImageEditorViewModel& viewModel);
// The selected preset when the settings match it, else the first preset
// (built-in, then custom) that they match.
[[nodiscard]] std::optional<ImageEditorBrushPreset> matchingBrushPreset(const ImageEditorViewModel& viewModel);
[[nodiscard]] QString brushPresetMenuTitle(const ImageEditorViewModel& viewModel);

// The favourite and recent presets that still exist, in their lists' order.
[[nodiscard]] std::vector<ImageEditorBrushPreset> favoriteBrushPresets(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::vector<ImageEditorBrushPreset> recentBrushPresets(const ImageEditorViewModel& viewModel);

// Writes every setting of the preset, selects it and puts it first among the
// recents; the settings and the usage are saved.
void applyBrushPreset(ImageEditorViewModel& viewModel, const ImageEditorBrushPreset& preset);
void resetBrushSettings(ImageEditorViewModel& viewModel);
// A custom preset of the current settings, selected; refused at the limit.
void createBrushPreset(ImageEditorViewModel& viewModel);

[[nodiscard]] bool isBrushPresetFavorite(const ImageEditorViewModel& viewModel, const QString& id);
void toggleBrushPresetFavorite(ImageEditorViewModel& viewModel, const QString& id);

// The selected custom preset's commands.
void updateSelectedBrushPreset(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRevertSelectedBrushPreset(const ImageEditorViewModel& viewModel);
void revertToSelectedBrushPreset(ImageEditorViewModel& viewModel);
void duplicateSelectedBrushPreset(ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedBrushPresetUp(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMoveSelectedBrushPresetDown(const ImageEditorViewModel& viewModel);
void moveSelectedBrushPresetUp(ImageEditorViewModel& viewModel);
void moveSelectedBrushPresetDown(ImageEditorViewModel& viewModel);
void deleteSelectedBrushPreset(ImageEditorViewModel& viewModel);

// The same commands on a preset named by id, for callers without a menu
// selection. Each reports in the status as its selected form does; an id of
// no custom preset changes nothing.
// The new preset, or nothing at the limit.
std::optional<ImageEditorBrushPreset> createCustomBrushPreset(ImageEditorViewModel& viewModel);
// Sets the favourite flag; false when no preset has the id.
bool setBrushPresetFavorite(ImageEditorViewModel& viewModel, const QString& id, bool favorite);
void updateCustomBrushPreset(ImageEditorViewModel& viewModel, const QString& id);
// The copy, selected unless `selectingCopy` is off, or nothing (no such
// custom preset, or the limit).
std::optional<ImageEditorBrushPreset> duplicateBrushPreset(ImageEditorViewModel& viewModel, const QString& id,
                                                           bool selectingCopy = true);
// Removes every custom preset and answers how many there were.
qsizetype resetBrushPresetLibrary(ImageEditorViewModel& viewModel);
// One custom preset by id, whatever is selected. A move takes the preset out
// and puts it back at `destinationIndex` of the custom list; it answers
// whether it moved (refused with a status outside the list, silently to
// its own place). Deleting a built-in or unknown id does nothing.
bool moveBrushPreset(ImageEditorViewModel& viewModel, const QString& id, qint64 destinationIndex);
void deleteBrushPreset(ImageEditorViewModel& viewModel, const QString& id);

} // namespace nilt
