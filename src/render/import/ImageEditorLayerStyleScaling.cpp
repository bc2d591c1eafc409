#include "render/import/ImageEditorLayerStyleScaling.h"

namespace nilt {

ImageEditorLayerStyle scaled(const ImageEditorLayerStyle& style, double factor)
{
    ImageEditorLayerStyle r = style;
    for (double* size : {&r.strokeWidth, &r.strokePatternScale, &r.shadowBlur, &r.shadowSpread, &r.shadowDistance,
                         &r.innerShadowBlur, &r.innerShadowChoke, &r.innerShadowDistance, &r.outerGlowBlur,
                         &r.outerGlowSpread, &r.innerGlowBlur, &r.innerGlowChoke, &r.patternOverlayScale,
                         &r.satinDistance, &r.satinSize, &r.bevelSize, &r.bevelSoften})
        *size *= factor;
    for (QSizeF* offset : {&r.strokePatternOffset, &r.shadowOffset, &r.patternOverlayOffset})
        *offset = QSizeF(offset->width() * factor, offset->height() * factor);
    return r;
}

} // namespace nilt
