#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMode.h"
#include "platform/PlatformImage.h"

#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The commands that treat the selection as a whole (Select All, Save,
// Reselect, Restore, selections from layer transparency) and clearing the
// selected pixels. Every command reports through the status text; one that
// cannot proceed leaves the document, the undo stacks and the history
// untouched.

void selectAll(ImageEditorViewModel& viewModel);
// Into the document's one saved-selection slot; the visible selection stays.
void saveSelection(ImageEditorViewModel& viewModel);
// Brings back the last selection a clear removed; the memory stays.
void reselect(ImageEditorViewModel& viewModel);
void restoreSavedSelection(ImageEditorViewModel& viewModel);

// A selection that covers some of the canvas.
[[nodiscard]] bool hasSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool hasSavedSelection(const ImageEditorViewModel& viewModel);
// Only while nothing is selected and a cleared selection is remembered.
[[nodiscard]] bool canReselect(const ImageEditorViewModel& viewModel);

// The threshold a transparency selection uses: 8 when none is given, else
// the value clamped to 0...255. A pixel is selected when its alpha is
// strictly above it.
[[nodiscard]] int transparencySelectionThreshold(std::optional<int> threshold);
// The pixels of `image` whose alpha is above `threshold`, as a hard-edged
// raster selection over their bounds in the image's points; nothing when
// none is, or the image has no bitmap.
[[nodiscard]] std::optional<ImageEditorSelection> fromImageTransparency(int threshold, const PlatformImage& image);
// The layer's rendered transparency (effects included; a clipped layer only
// where its base covers it; a group composited) on the canvas.
[[nodiscard]] std::optional<ImageEditorSelection>
layerTransparencySelection(ImageEditorViewModel& viewModel, qsizetype index, std::optional<int> threshold = {});
// One per target layer (the selected layers, else the active one; bottom
// first) that yields one, adjustment and filter layers skipped.
[[nodiscard]] std::vector<ImageEditorSelection> layerTransparencySelections(ImageEditorViewModel& viewModel,
                                                                            std::optional<int> threshold = {});
// The target layers' transparency united and applied with the current mode.
void selectionFromSelectedLayers(ImageEditorViewModel& viewModel, std::optional<int> threshold = {});
// One layer's transparency (any kind of layer) applied with `mode`.
bool selectionFromLayer(ImageEditorViewModel& viewModel, const QUuid& layerID,
                        std::optional<ImageEditorSelectionMode> mode = {}, std::optional<int> threshold = {});
// Cached until the render caches are next dropped; a layer's own answer
// stands while what it was read from is unchanged.
[[nodiscard]] bool isLayerTransparencySelectionAvailable(ImageEditorViewModel& viewModel);
// How many pixels the availability has read so far, for counting what an
// opening costs.
[[nodiscard]] std::uint64_t layerTransparencyPixelsRead();
// How many layers the transparency has drawn at canvas size so far.
[[nodiscard]] std::uint64_t layerTransparencySourcesDrawn();
// How many pixels it has drawn of layers' first rows on the canvas so far.
[[nodiscard]] std::uint64_t layerTransparencyPixelsDrawn();
// How many layers it has rendered at their own size so far.
[[nodiscard]] std::uint64_t layerTransparencyLayersRendered();

// The per-layer edit of applySelectionPixelEdit: the new image of a layer
// already brought to pixel alignment, or nothing when it cannot be made.
using ImageEditorSelectionPixelEdit = std::function<std::optional<PlatformImage>(const ImageEditorLayer&)>;
// Runs `edit` on every listed layer (pixel-aligned first) and commits the
// layers whose pixels changed under one undo step, with the clear-pixels
// history entry and status. Any failure stops the whole command before
// anything is stored.
void applySelectionPixelEdit(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& indices,
                             const ImageEditorSelectionPixelEdit& edit);

// Makes the selected pixels of the clear targets transparent, softly where
// the selection is feathered.
void clearSelectionPixels(ImageEditorViewModel& viewModel);
// One layer's image with the selection's coverage erased from it.
[[nodiscard]] std::optional<PlatformImage> layerImageClearingSelection(const ImageEditorViewModel& viewModel,
                                                                       const ImageEditorLayer& layer,
                                                                       const ImageEditorSelection& selection);

} // namespace nilt
