/*
 * Renders the document under the given fill colours and bundles the picture with what it was made
 * from, or gives nothing when the render has no bitmap.
 */
#include "render/ImageEditorPreparedComposite.h"

#include "render/ImageEditorDocumentCompositor.h"

#include <utility>

namespace nilt {

std::optional<ImageEditorPreparedComposite>
ImageEditorPreparedComposite::of(const ImageEditorDocument& document, const ImageEditorFillLayerColors& fillColors)
{
    const ScopedFillLayerColors scoped(fillColors);
    PlatformImage image = renderedImage(document);
    if (!image.hasBitmap())
        return std::nullopt;
    // The key is read before the image is moved from.
    ImageEditorCompositeSource source(document, image.bitmap.cacheKey());
    return ImageEditorPreparedComposite{std::move(image), std::move(source), document, fillColors};
}

} // namespace nilt
