#pragma once

#include "editor/ImageEditorColorSampleTarget.h"
#include "platform/RGBAColor.h"

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Reads the composite's colour at an image point and makes it the
// foreground or background colour, with its status; nothing outside the
// canvas (nothing changes then).
std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point);

} // namespace nilt
