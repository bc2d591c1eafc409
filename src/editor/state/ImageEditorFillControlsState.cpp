#include "editor/state/ImageEditorFillControlsState.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"

namespace nilt {

std::vector<ImageEditorGradientColorStop> ImageEditorFillControlsState::initialGradientFillColorStops()
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::blueOrange;
    return resolvedColorStops(content);
}

} // namespace nilt
