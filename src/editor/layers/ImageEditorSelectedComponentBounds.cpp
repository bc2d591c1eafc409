/*
 * Reports the component kind of the active layer and the joint frame of the selection, for
 * selections made up of component groups. Both read the current document afresh, and
 * hasSelectedComponentBounds needs both to succeed.
 */
#include "editor/layers/ImageEditorSelectedComponentBounds.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "platform/RectMath.h"

#include <QSet>

namespace nilt {
namespace {

bool isComponentGroup(const ImageEditorLayer& layer)
{
    return layer.isGroup() && layer.niltComponentInstance.has_value();
}

} // namespace

std::optional<NiltComponentKind> selectedComponentKind(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!isComponentGroup(layer))
        return std::nullopt;
    return layer.niltComponentInstance->kind;
}

std::optional<QRectF> selectedLayersBounds(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selectedLayerID || document.selectedLayerIDs.empty())
        return std::nullopt;
    // One pass: the first layer of each selected id must be a component
    // group, and every selected id must name a layer.
    QSet<QUuid> named;
    std::optional<QRectF> bounds;
    const auto selected = keptSelectedLayerIndices(viewModel);
    for (const std::size_t i : *selected) {
        const ImageEditorLayer& layer = document.layers[i];
        // The component test applies to the first layer of an id only; a later layer with the same
        // id skips it but still widens the bounds.
        if (!named.contains(layer.id)) {
            if (!isComponentGroup(layer))
                return std::nullopt;
            named.insert(layer.id);
        }
        // A hidden layer has passed the component test by now and adds no area. If all are hidden,
        // bounds stays empty and the result is nothing.
        if (!document.isLayerVisibleInHierarchy(layer))
            continue;
        const QRectF frame = RectMath::standardized(layer.frame);
        bounds = bounds ? RectMath::united(*bounds, frame) : frame;
    }
    // With three selected ids and only two found among the layers, the counts differ and there is
    // no result.
    if (std::size_t(named.size()) != document.selectedLayerIDs.size())
        return std::nullopt;
    return bounds;
}

bool hasSelectedComponentBounds(const ImageEditorViewModel& viewModel)
{
    return selectedComponentKind(viewModel).has_value() && selectedLayersBounds(viewModel).has_value();
}

} // namespace nilt
