#include "document/ImageEditorLayerStateFilter.h"

#include "document/ImageEditorDocument.h"

namespace nilt {

QString symbolName(ImageEditorLayerStateFilter filter)
{
    using F = ImageEditorLayerStateFilter;
    switch (filter) {
    case F::all: return QStringLiteral("circle.grid.2x2");
    case F::visible: return QStringLiteral("eye");
    case F::hidden: return QStringLiteral("eye.slash");
    case F::locked: return QStringLiteral("lock");
    case F::unlocked: return QStringLiteral("lock.open");
    }
    return {};
}

bool matches(ImageEditorLayerStateFilter filter, const ImageEditorLayer& layer, const ImageEditorDocument& document)
{
    using F = ImageEditorLayerStateFilter;
    switch (filter) {
    case F::all: return true;
    case F::visible: return document.isLayerVisibleInHierarchy(layer);
    case F::hidden: return !document.isLayerVisibleInHierarchy(layer);
    case F::locked: return document.isLayerLockedInHierarchy(layer);
    case F::unlocked: return !document.isLayerLockedInHierarchy(layer);
    }
    return false;
}

} // namespace nilt
