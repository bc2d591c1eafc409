#include "editor/state/ImageEditorFillControlsState.h"

#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorFillControlsState::ImageEditorFillControlsState(ObservableObject* owner) : owner_(owner) {}

std::vector<ImageEditorGradientColorStop> ImageEditorFillControlsState::initialGradientFillColorStops()
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::blueOrange;
    return resolvedColorStops(content);
}

} // namespace nilt
