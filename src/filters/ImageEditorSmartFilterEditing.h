#pragma once

#include "document/styles/ImageEditorBlendMode.h"

#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// Adding smart filters, loading one into the filter panel, writing the
// panel back into them and throwing pending panel edits away, and switching
// them on and off. Each change is one undo step with one history entry.

constexpr double addSmartFilterDefaultOpacity = 1.0;

// Appends the panel's filter to every selected layer that can take one;
// the number of layers that got it (0: nothing to add to, or a strength
// that is not a finite number, which could never be saved).
int addSmartFilter(ImageEditorViewModel& viewModel, ImageEditorBlendMode blendMode = ImageEditorBlendMode::normal,
                   double opacity = addSmartFilterDefaultOpacity);

// Puts the active layer's smart filter `id` into the panel and shows it.
bool loadSmartFilterSettings(ImageEditorViewModel& viewModel, const QUuid& id);
// The loaded smart filter `id` on the active layer differs from the panel.
[[nodiscard]] bool smartFilterHasPendingChanges(const ImageEditorViewModel& viewModel, const QUuid& id);
// `id` is loaded and an update would change a layer without falling back
// to the last smart filters.
[[nodiscard]] bool canUpdateSmartFilter(const ImageEditorViewModel& viewModel, const QUuid& id);
[[nodiscard]] bool canUpdateLoadedSmartFilter(const ImageEditorViewModel& viewModel);

// Write the panel into the entries at `id`'s place (on every target layer),
// at the loaded filter's place (the active layer must be a target), or into
// each smart-filtered selected layer's last entry. The number of layers
// changed; entries that already match are neither written nor counted.
int updateSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id);
int updateLoadedSmartFilter(ImageEditorViewModel& viewModel);
int updateLastSmartFilters(ImageEditorViewModel& viewModel);

// Reloads the stored values over pending panel edits; false (status left
// alone) when nothing was pending.
bool discardSmartFilterChanges(ImageEditorViewModel& viewModel, const QUuid& id);
bool discardLoadedSmartFilterChanges(ImageEditorViewModel& viewModel);

// Switches the entries at `id`'s place to the opposite of the active
// layer's entry; the number of layers switched.
int toggleSmartFilter(ImageEditorViewModel& viewModel, const QUuid& id);

} // namespace nilt
