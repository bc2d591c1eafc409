#pragma once

#include "platform/RGBAColor.h"

#include <optional>

namespace nilt {

struct ImageEditorDocument;

// The colours a gradient fill layer with the foreground/background preset is
// rendered with. The renderers deep in the compositor see only a layer, so the
// editor publishes its own foreground and background colours here (main
// thread only) instead of every render call carrying them. Until an editor
// publishes any, they are the editor's starting colours, black and white.
// A worker that renders for a window puts that window's colours in place for
// itself with ScopedFillLayerColors.
struct ImageEditorFillLayerColors {
    RGBAColor foreground = RGBAColor::black();
    RGBAColor background = RGBAColor::white();

    friend bool operator==(const ImageEditorFillLayerColors&, const ImageEditorFillLayerColors&) = default;
};

[[nodiscard]] const ImageEditorFillLayerColors& fillLayerColors();
void setFillLayerColors(const ImageEditorFillLayerColors& colors);

// Whether any layer renders from the foreground and background colours: a
// gradient fill with that preset and no stops of its own.
[[nodiscard]] bool usesFillLayerColors(const ImageEditorDocument& document);

// Puts `colors` in place on the calling thread for its lifetime and the
// previous ones back after, so a window renders its own composite with its
// own colours, and a worker rendering for it does too.
class ScopedFillLayerColors {
public:
    explicit ScopedFillLayerColors(const ImageEditorFillLayerColors& colors);
    ~ScopedFillLayerColors();
    ScopedFillLayerColors(const ScopedFillLayerColors&) = delete;
    ScopedFillLayerColors& operator=(const ScopedFillLayerColors&) = delete;

private:
    std::optional<ImageEditorFillLayerColors> previous_;
};

} // namespace nilt
