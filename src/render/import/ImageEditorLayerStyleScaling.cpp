/*
 * Copies a layer style and multiplies, through the shared field walker, just those sizes that are
 * marked as following the layer's size.
 */
#include "render/import/ImageEditorLayerStyleScaling.h"

#include "document/styles/ImageEditorLayerStyleFields.h"

namespace nilt {

ImageEditorLayerStyle scaled(const ImageEditorLayerStyle& style, double factor)
{
    ImageEditorLayerStyle r = style;
    forEachLayerStyleSize([&](auto member, const ImageEditorLayerStyleSize& size) {
        if (size.followsLayerSize)
            scaleLayerStyleSize(r.*member, factor);
    });
    return r;
}

} // namespace nilt
