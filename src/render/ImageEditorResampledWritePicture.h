#pragma once

#include "document/ImageEditorRetainedDocument.h"
#include "platform/PlatformImage.h"

#include <QRect>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

struct ImageEditorDocument;

// A picture to stand for the composite of `document` after writes of the
// pixels of layers drawn resampled (scaled, or turned while their turned
// pixels are still being made, their frames stretching the old ones), whose
// composite cannot be made again in part: `composite`, made of the document
// before the writes, composited again around where each write lands on the
// canvas. Resampled, a region's composite is near the whole one's there but
// not equal to it, so this stands only while the composite is made on a
// worker. Nothing when another layer composites beyond its own pixels, a
// written layer is not plain pixels but for its frame, or the writes cover
// more than a frame's work: `composite` is then left as it was, to stand on
// its own; otherwise the picture is made of it, taken.
struct ImageEditorResampledWritePicture {
    PlatformImage picture;
    // Where it differs from `composite`.
    std::vector<QRect> regions;
};
[[nodiscard]] std::optional<ImageEditorResampledWritePicture>
resampledWritePicture(PlatformImage& composite, const ImageEditorDocument& document,
                      std::span<const ImageEditorLayerPixelsWrite> writes);

} // namespace nilt
