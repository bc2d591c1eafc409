/*
 * Gives each state filter its symbol and tests layers against it. Visibility and lock are asked of
 * the tree index, so a layer's groups count too, and hidden and unlocked are the exact opposites
 * of visible and locked.
 */
#include "document/ImageEditorLayerStateFilter.h"

#include "document/ImageEditorDocument.h"
#include "document/layers/LayerTreeIndex.h"

namespace nilt {

QString symbolName(ImageEditorLayerStateFilter filter)
{
    using F = ImageEditorLayerStateFilter;
    switch (filter) {
    case F::all:
        return QStringLiteral("circle.grid.2x2");
    case F::visible:
        return QStringLiteral("eye");
    case F::hidden:
        return QStringLiteral("eye.slash");
    case F::locked:
        return QStringLiteral("lock");
    case F::unlocked:
        return QStringLiteral("lock.open");
    }
    return {};
}

bool matches(ImageEditorLayerStateFilter filter, const ImageEditorLayer& layer, const ImageEditorDocument& document)
{
    // The test for all comes first so that no index is built when every layer passes.
    return filter == ImageEditorLayerStateFilter::all || matches(filter, layer, LayerTreeIndex(document));
}

bool matches(ImageEditorLayerStateFilter filter, const ImageEditorLayer& layer, const LayerTreeIndex& tree)
{
    using F = ImageEditorLayerStateFilter;
    switch (filter) {
    case F::all:
        return true;
    case F::visible:
        return tree.isVisibleInHierarchy(layer);
    case F::hidden:
        return !tree.isVisibleInHierarchy(layer);
    case F::locked:
        return tree.isLockedInHierarchy(layer);
    case F::unlocked:
        return !tree.isLockedInHierarchy(layer);
    }
    // Reached only by a value outside the enum, which then lists no layer.
    return false;
}

} // namespace nilt
