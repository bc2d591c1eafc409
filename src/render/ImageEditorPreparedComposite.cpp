#include "render/ImageEditorPreparedComposite.h"

#include "render/ImageEditorDocumentCompositor.h"

#include <utility>

namespace nilt {

std::optional<ImageEditorPreparedComposite> ImageEditorPreparedComposite::of(const ImageEditorDocument& document)
{
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.kind.get<ImageEditorLayerKind::GradientFill>())
            return std::nullopt;
    }
    PlatformImage image = renderedImage(document);
    if (!image.hasBitmap())
        return std::nullopt;
    ImageEditorCompositeSource source(document, image.bitmap.cacheKey());
    return ImageEditorPreparedComposite{std::move(image), std::move(source), document};
}

} // namespace nilt
