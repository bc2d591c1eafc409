#pragma once

#include "editor/ImageEditorColorSampleTarget.h"
#include "platform/RGBAColor.h"

#include <QPointF>

namespace nilt {

// The ring shown while the eyedropper samples: the colour it would replace
// beside the colour under the pointer.
struct ImageEditorEyedropperSamplingRingState {
    RGBAColor originalColor;
    RGBAColor sampledColor;
    QPointF canvasPoint; // image coordinates
    ImageEditorColorSampleTarget target = ImageEditorColorSampleTarget::foreground;

    // The original colour is the one the target names.
    static ImageEditorEyedropperSamplingRingState make(ImageEditorColorSampleTarget target, RGBAColor foreground,
                                                       RGBAColor background, RGBAColor sampled, QPointF canvasPoint)
    {
        const RGBAColor original = target == ImageEditorColorSampleTarget::foreground ? foreground : background;
        return {original, sampled, canvasPoint, target};
    }

    friend bool operator==(const ImageEditorEyedropperSamplingRingState& a,
                           const ImageEditorEyedropperSamplingRingState& b)
    {
        return a.originalColor == b.originalColor && a.sampledColor == b.sampledColor
               && a.canvasPoint.x() == b.canvasPoint.x() && a.canvasPoint.y() == b.canvasPoint.y()
               && a.target == b.target;
    }
};

} // namespace nilt
