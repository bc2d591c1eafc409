#pragma once

#include "document/ImageEditorDocument.h"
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

    // Nothing for a document with gradient fills: they may draw with the
    // window's colours, which are the main thread's alone.
    [[nodiscard]] static std::optional<ImageEditorPreparedComposite> of(const ImageEditorDocument& document);
};

} // namespace nilt
