#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelectionMode.h"

#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorEdit;
class ImageEditorViewModel;
struct ImageEditorSelection;

// The steps the raster and the vector mask commands share.
namespace ImageEditorMaskEdits {

// The history and status keys of a mask edit of one layer, or of several
// (whose status is formatted with the count). A single edit without a
// status key leaves the ready status.
struct Keys {
    const char* history;
    const char* status;
};

void commitMaskEdit(ImageEditorEdit& edit, bool single, qsizetype count, Keys one, Keys several);

// Flips `flag` of every target as one step: all off when any is on; the
// several form counts the layers that changed, not the targets.
void toggleMaskFlag(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                    bool ImageEditorLayer::*flag, Keys on, Keys off, Keys onSeveral, Keys offSeveral);

// Changes every target as one step.
void editMaskTargets(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets,
                     void (*change)(ImageEditorLayer&), Keys one, Keys several);

// Writes each planned mask into its layer with `write` as one step; mask
// editing follows whether the active layer is among them.
void commitMaskPlan(ImageEditorViewModel& viewModel, std::vector<std::pair<qsizetype, PlatformImage>> plan,
                    void (*write)(ImageEditorLayer&, PlatformImage), Keys one, Keys several);

// Puts each layer with its mask applied in its place as one step,
// "operationFailed" when there is none. Mask editing ends, or with
// `keepsRasterMaskEditing` stays where the active layer still has a raster
// mask.
void commitAppliedMasks(ImageEditorViewModel& viewModel, std::vector<std::pair<qsizetype, ImageEditorLayer>> applied,
                        bool keepsRasterMaskEditing, Keys one, Keys several);

// The layer's own pixels seen through `mask` (cut by its post-filter cutout),
// left a plain pixel layer; the caller removes the mask it applied.
[[nodiscard]] std::optional<ImageEditorLayer> pixelsThroughMask(ImageEditorLayer layer, const PlatformImage& mask);

// Loads a mask's selection with `mode`; `failed` is the status when there
// is none, `done` the status when a selection is left.
bool loadMaskSelection(ImageEditorViewModel& viewModel, const std::optional<ImageEditorSelection>& selection,
                       ImageEditorSelectionMode mode, const char* failed, const char* history, const char* done);

} // namespace ImageEditorMaskEdits
} // namespace nilt
