#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"

#include <Qt>

#include <vector>

namespace nilt {

class ImageEditorLiveStroke;
class ImageEditorViewModel;
struct ImageEditorBrushSettingsState;
struct ImageEditorBrushStrokeSettings;

// Painting an earlier state back: the history brush (and the eraser when it
// erases to history) takes the selected layer's pixels from the history
// source document and lays them into the layer through the stroke's
// coverage. The stroke uses the brush's tip, pressure and tilt but never
// its jitter, scatter, noise or wet edges, so it restores exactly what lay
// under it.

// The engine settings of a history stroke, with the tip scaled by `scale`
// (the layer's pixels per canvas unit). Not clamped.
[[nodiscard]] ImageEditorBrushStrokeSettings historyBrushStrokeSettings(const ImageEditorBrushSettingsState& brush,
                                                                        double scale);

// Whether a stroke could paint from the history source now: no quick mask
// or mask editing, a selected unlocked pixel layer, and a source document
// holding a pixel layer of the same id. The status line is left alone.
[[nodiscard]] bool canUseHistoryBrush(const ImageEditorViewModel& viewModel);
// The options bar's name for the same test.
[[nodiscard]] bool canPaintFromHistorySource(const ImageEditorViewModel& viewModel);

// True when the layer changed: one undo step and history entry. Otherwise
// the status line says why (no samples leaves it as it was).
bool applyHistoryBrushStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                             ImageEditorBlendMode mode);
bool applyHistoryBrushStrokeWithCurrentMode(ImageEditorViewModel& viewModel,
                                            const std::vector<ImageEditorBrushStrokeSample>& samples);

// Whether an eraser stroke begun with these modifiers erases to history:
// the history brush is usable and either the option or Alt asks for it.
[[nodiscard]] bool eraserErasesToHistory(const ImageEditorViewModel& viewModel, Qt::KeyboardModifiers flags);
// An eraser stroke: back to the history source (in the normal mode) when
// `erasesToHistory`, else to transparency (with what `live` laid ahead).
void applyEraserStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       bool erasesToHistory, ImageEditorLiveStroke* live = nullptr);

} // namespace nilt
