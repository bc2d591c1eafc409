#include "document/adjustments/ImageEditorFillLayerColors.h"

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

void setFillLayerColors(const ImageEditorFillLayerColors& colors) { publishedFillLayerColors() = colors; }

ScopedFillLayerColors::ScopedFillLayerColors(const ImageEditorFillLayerColors& colors)
    : previous_(std::exchange(scopedFillLayerColors, colors))
{}

ScopedFillLayerColors::~ScopedFillLayerColors() { scopedFillLayerColors = previous_; }

} // namespace nilt
