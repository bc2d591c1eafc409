#include "document/adjustments/ImageEditorFillLayerColors.h"

namespace nilt {
namespace {

ImageEditorFillLayerColors& current()
{
    static ImageEditorFillLayerColors colors;
    return colors;
}

} // namespace

const ImageEditorFillLayerColors& fillLayerColors() { return current(); }

void setFillLayerColors(const ImageEditorFillLayerColors& colors) { current() = colors; }

ScopedFillLayerColors::ScopedFillLayerColors(const ImageEditorFillLayerColors& colors) : previous_(current())
{
    current() = colors;
}

ScopedFillLayerColors::~ScopedFillLayerColors() { current() = previous_; }

} // namespace nilt
