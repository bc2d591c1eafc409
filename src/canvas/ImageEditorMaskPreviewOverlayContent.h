#pragma once

#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The tinted mask image laid over the canvas and where it goes, in view
// points. The image comes tinted and at its opacity from the view model;
// it is stretched into the rect and drawn without interpolation, so mask
// pixels stay sharp blocks when zoomed in.
struct ImageEditorMaskPreviewOverlayContent {
    PlatformImage image;
    QRectF viewRect;

    // While a smart filter's mask is edited, its overlay over the selected
    // layer's frame; otherwise the canvas-size layer-mask rubylith or
    // quick-mask overlay over the whole canvas; otherwise nothing. Computes
    // no pixels beyond what the view model caches.
    static std::optional<ImageEditorMaskPreviewOverlayContent> make(ImageEditorViewModel& viewModel, QSizeF viewSize);
};

} // namespace nilt
