#pragma once

#include "document/ImageEditorGuide.h"

namespace nilt {

// A smart alignment guide found by snapping while an object moves or
// resizes: a line across the canvas at `position` (document pixels, x for a
// vertical guide, y for a horizontal one).
struct ImageEditorAlignmentGuide {
    ImageEditorGuideOrientation orientation = ImageEditorGuideOrientation::horizontal;
    double position = 0;

    friend bool operator==(const ImageEditorAlignmentGuide&, const ImageEditorAlignmentGuide&) = default;
};

} // namespace nilt
