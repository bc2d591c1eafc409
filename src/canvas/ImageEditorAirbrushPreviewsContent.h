#pragma once

#include "document/ImageEditorTool.h"
#include "paint/ImageEditorAirbrushPreview.h"

#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorViewState;

// The dwell discs of an airbrush stroke in progress, in view points, at
// least 4 points across at any zoom.

// For the brush tool with its airbrush option, while its stroke has a point
// and a dwell start. Pressure shrinks the disc as the stroke does, down to
// the minimum diameter.
std::optional<ImageEditorPaintAirbrushPreview> paintAirbrushPreview(const ImageEditorViewModel& viewModel,
                                                                    const ImageEditorViewState& state,
                                                                    ImageEditorTool effectiveTool, QSizeF viewSize);

// For dodge and burn with their airbrush option; no minimum diameter here.
std::optional<ImageEditorToneAirbrushPreview> toneAirbrushPreview(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorViewState& state,
                                                                  ImageEditorTool effectiveTool, QSizeF viewSize);

} // namespace nilt
