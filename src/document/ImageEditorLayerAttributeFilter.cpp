/*
 * Gives each filter of the layers panel its icon name and decides whether a layer passes it. Both
 * functions switch over the enumerators without a default case, so a new filter needs a case in
 * each.
 */
#include "document/ImageEditorLayerAttributeFilter.h"

#include "document/ImageEditorLayer.h"

namespace nilt {

QString symbolName(ImageEditorLayerAttributeFilter filter)
{
    using F = ImageEditorLayerAttributeFilter;
    switch (filter) {
    case F::all:
        return QStringLiteral("slider.horizontal.3");
    case F::masked:
        return QStringLiteral("circle.dashed");
    case F::styled:
        return QStringLiteral("f.cursive");
    case F::clipping:
        return QStringLiteral("arrow.down.to.line.compact");
    case F::linked:
        return QStringLiteral("link");
    case F::smartFiltered:
        return QStringLiteral("camera.filters");
    }
    // Reached only by a value outside the enumerators; the name is then a null string.
    return {};
}

bool matches(ImageEditorLayerAttributeFilter filter, const ImageEditorLayer& layer)
{
    using F = ImageEditorLayerAttributeFilter;
    switch (filter) {
    case F::all:
        return true;
    case F::masked:
        return layer.mask.has_value() || layer.vectorMask.has_value();
    case F::styled:
        return hasEnabledEffect(layer.style);
    case F::clipping:
        return layer.isClippingMask;
    case F::linked:
        // Reads this layer's own set: one that only another layer's set names does not match.
        return !layer.linkedLayerIDs.empty();
    case F::smartFiltered:
        return !layer.smartFilters.empty();
    }
    return false;
}

} // namespace nilt
