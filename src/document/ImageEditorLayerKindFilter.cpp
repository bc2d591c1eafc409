/*
 * Gives each choice of the layer kind filter its icon name and decides whether a layer passes it.
 * Both functions switch over the filter without a default label, so a new enumerator needs a case
 * in each.
 */
#include "document/ImageEditorLayerKindFilter.h"

#include "document/ImageEditorLayer.h"

namespace nilt {

QString symbolName(ImageEditorLayerKindFilter filter)
{
    using F = ImageEditorLayerKindFilter;
    switch (filter) {
    case F::all:
        return QStringLiteral("line.3.horizontal.decrease.circle");
    case F::pixel:
        return QStringLiteral("photo");
    case F::text:
        return QStringLiteral("textformat");
    case F::shape:
        return QStringLiteral("square.on.circle");
    case F::adjustment:
        return QStringLiteral("circle.lefthalf.filled");
    case F::filter:
        return QStringLiteral("sparkles");
    case F::solidColorFill:
        return QStringLiteral("paintbrush.pointed");
    case F::patternFill:
        return QStringLiteral("square.grid.3x3.fill");
    case F::gradientFill:
        return QStringLiteral("paintpalette");
    case F::smartObject:
        return QStringLiteral("cube");
    case F::group:
        return QStringLiteral("folder");
    }
    // Reached only by a value outside the enumerators, which gets a null string.
    return {};
}

bool matches(ImageEditorLayerKindFilter filter, const ImageEditorLayer& layer)
{
    using F = ImageEditorLayerKindFilter;
    using C = ImageEditorLayerKind::Case;
    // For a pixel layer, which stores no value, this reads the shared Pixel alternative at index
    // 8.
    const C kind = layer.kind.kindCase();
    // Cases are paired by name because the two enums are ordered differently: 1 is pixel in the
    // filter but filter in the kind, so a cast would mismatch.
    switch (filter) {
    case F::all:
        return true;
    case F::pixel:
        return kind == C::pixel;
    case F::text:
        return kind == C::text;
    case F::shape:
        return kind == C::shape;
    case F::adjustment:
        return kind == C::adjustment;
    case F::filter:
        return kind == C::filter;
    case F::solidColorFill:
        return kind == C::solidColorFill;
    case F::patternFill:
        return kind == C::patternFill;
    case F::gradientFill:
        return kind == C::gradientFill;
    case F::smartObject:
        return kind == C::smartObject;
    case F::group:
        return kind == C::group;
    }
    // An out-of-range filter matches no layer, unlike `all`.
    return false;
}

} // namespace nilt
