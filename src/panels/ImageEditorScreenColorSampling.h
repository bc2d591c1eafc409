#pragma once

#include "editor/ImageEditorColorSampleTarget.h"
#include "platform/RGBAColor.h"
#include "platform/ScreenColorPicker.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Opens the screen colour picker for the foreground or background colour.
// A newer request supersedes an older one: the older reply then changes
// nothing. Without a picker service the status says so.
void sampleScreenColorForForeground(ImageEditorViewModel& viewModel);
void sampleScreenColorForBackground(ImageEditorViewModel& viewModel);

// What a reply does; the picker is the one that asked. Exposed so the
// token rule is tested without a desktop portal.
void applyScreenColorPick(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                          const ScreenColorPicker& picker, ScreenColorPicker::Outcome outcome,
                          std::optional<RGBAColor> color);

} // namespace nilt
