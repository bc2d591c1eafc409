#pragma once

#include "platform/RGBAColor.h"

namespace nilt {

// The colours a gradient fill layer with the foreground/background preset is
// rendered with. The renderers deep in the compositor see only a layer, so the
// editor publishes its own foreground and background colours here (main
// thread only) instead of every render call carrying them. Until an editor
// publishes any, they are the editor's starting colours, black and white.
struct ImageEditorFillLayerColors {
    RGBAColor foreground = RGBAColor::black();
    RGBAColor background = RGBAColor::white();

    friend bool operator==(const ImageEditorFillLayerColors&, const ImageEditorFillLayerColors&) = default;
};

[[nodiscard]] const ImageEditorFillLayerColors& fillLayerColors();
void setFillLayerColors(const ImageEditorFillLayerColors& colors);

// Puts `colors` in place for its lifetime and the previous ones back after,
// so a window renders its own composite with its own colours.
class ScopedFillLayerColors {
public:
    explicit ScopedFillLayerColors(const ImageEditorFillLayerColors& colors);
    ~ScopedFillLayerColors();
    ScopedFillLayerColors(const ScopedFillLayerColors&) = delete;
    ScopedFillLayerColors& operator=(const ScopedFillLayerColors&) = delete;

private:
    ImageEditorFillLayerColors previous_;
};

} // namespace nilt
