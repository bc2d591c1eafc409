#pragma once

#include "document/ImageEditorGuide.h"

namespace nilt {

// A ruler guide being dragged; the position is an image coordinate.
struct ImageEditorGuideDrag {
    ImageEditorGuideOrientation orientation = ImageEditorGuideOrientation::horizontal;
    double position = 0;

    friend bool operator==(const ImageEditorGuideDrag&, const ImageEditorGuideDrag&) = default;
};

} // namespace nilt
