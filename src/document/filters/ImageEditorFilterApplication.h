#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettings.h"

namespace nilt {

// One run of a filter, kept as the last filter applied so it can be
// repeated. Not stored in files.
struct ImageEditorFilterApplication {
    ImageEditorFilter kind = ImageEditorFilter::gaussianBlur;
    double intensity = 0; // as the caller passed it, unclamped
    ImageEditorFilterSettings settings;

    friend bool operator==(const ImageEditorFilterApplication&, const ImageEditorFilterApplication&) = default;
};

} // namespace nilt
