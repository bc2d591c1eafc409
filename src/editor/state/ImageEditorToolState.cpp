#include "editor/state/ImageEditorToolState.h"

#include <algorithm>
#include <cmath>

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorToolState::ImageEditorToolState(ObservableObject* owner) : owner_(owner) {}

double ImageEditorToolState::zoomSliderPosition(double zoom)
{
    if (std::isnan(zoom))
        return 0;
    return std::log(std::max(zoom, minimumZoom) / minimumZoom) / std::log(maximumZoom / minimumZoom);
}

double ImageEditorToolState::zoomForSliderPosition(double position)
{
    const double p = std::isnan(position) ? 0 : std::clamp(position, 0.0, 1.0);
    return minimumZoom * std::pow(maximumZoom / minimumZoom, p);
}

} // namespace nilt
