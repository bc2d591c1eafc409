#pragma once

#include "document/ImageEditorLayer.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// Lookups by id in a layer list that may not be a document's yet (the
// planners work on the list they are building). The first match wins, as a
// scan from the bottom finds it. `Layers` is a document's list or a vector.
template <typename Layers>
[[nodiscard]] const ImageEditorLayer* findLayer(const Layers& layers, const QUuid& id)
{
    for (const ImageEditorLayer& layer : layers) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

// The position of the layer with `id` in the list, bottom first.
template <typename Layers>
[[nodiscard]] std::optional<qsizetype> layerIndex(const Layers& layers, const QUuid& id)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index].id == id)
            return qsizetype(index);
    }
    return std::nullopt;
}

template <typename Layers>
[[nodiscard]] const ImageEditorLayer* findGroup(const Layers& layers, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(layers, id);
    return layer && layer->isGroup() ? layer : nullptr;
}

} // namespace nilt
