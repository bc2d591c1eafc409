/*
 * Holds the foreground and background colours that gradient fills read while rendering: one set
 * shared by the process and, over it, one per thread that a scope puts in place and takes away
 * again.
 */
#include "document/adjustments/ImageEditorFillLayerColors.h"

#include "document/ImageEditorDocument.h"

#include <utility>

namespace nilt {
namespace {

ImageEditorFillLayerColors& publishedFillLayerColors()
{
    static ImageEditorFillLayerColors colors;
    return colors;
}

// The colours a scope put in place on this thread, over the published ones.
thread_local std::optional<ImageEditorFillLayerColors> scopedFillLayerColors;

} // namespace

const ImageEditorFillLayerColors& fillLayerColors()
{
    return scopedFillLayerColors ? *scopedFillLayerColors : publishedFillLayerColors();
}

bool usesFillLayerColors(const ImageEditorDocument& document)
{
    for (const ImageEditorLayer& layer : document.layers) {
        const auto* fill = layer.kind.get<ImageEditorLayerKind::GradientFill>();
        // The stops are tested after normalising, the form the renderer reads too.
        if (fill && fill->content.preset == ImageEditorGradientFillPreset::foregroundBackground
            && !normalized(fill->content).colorStops)
            return true;
    }
    return false;
}

void setFillLayerColors(const ImageEditorFillLayerColors& colors) { publishedFillLayerColors() = colors; }

// The exchange saves what was in place, even nothing, so nested scopes destroyed in reverse order
// on the same thread each hand back the outer colours.
ScopedFillLayerColors::ScopedFillLayerColors(const ImageEditorFillLayerColors& colors)
    : previous_(std::exchange(scopedFillLayerColors, colors))
{}

ScopedFillLayerColors::~ScopedFillLayerColors() { scopedFillLayerColors = previous_; }

} // namespace nilt
