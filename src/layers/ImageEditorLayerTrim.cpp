#include "layers/ImageEditorLayerTrim.h"

namespace nilt {

std::optional<std::map<QUuid, QRectF>> trimTransparentPixelsPlan(const ImageEditorViewModel&, const std::set<QUuid>&)
{
    return std::nullopt;
}

bool trimTransparentPixelsOfSelectedLayers(ImageEditorViewModel&) { return false; }

} // namespace nilt
