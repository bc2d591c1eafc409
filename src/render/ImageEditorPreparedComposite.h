#pragma once

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorCompositeSource.h"

#include <optional>

namespace nilt {

// A document's composite made before the document is installed, on the
// worker that decoded it, with what it was made from: the window's first
// paint then finds it cached instead of compositing every layer.
struct ImageEditorPreparedComposite {
    PlatformImage image;
    ImageEditorCompositeSource source;
    // A copy of the document it was made from: it shares the layer records
    // with the one installed, so telling the two alike costs a look a layer.
    ImageEditorDocument madeFrom;
    // The window's colours its gradient fills were drawn with, read on the
    // window's thread when the decode began.
    ImageEditorFillLayerColors fillColors;

    [[nodiscard]] static std::optional<ImageEditorPreparedComposite> of(const ImageEditorDocument& document,
                                                                        const ImageEditorFillLayerColors& fillColors);
};

} // namespace nilt
