#pragma once

#include "document/ImageEditorLayer.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// Lookups by id in a layer list that may not be a document's yet (the
// planners work on the list they are building). The first match wins, as a
// scan from the bottom finds it.
[[nodiscard]] inline const ImageEditorLayer* findLayer(const std::vector<ImageEditorLayer>& layers, const QUuid& id)
{
    for (const ImageEditorLayer& layer : layers) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

// The position of the layer with `id` in the list, bottom first.
[[nodiscard]] inline std::optional<qsizetype> layerIndex(const std::vector<ImageEditorLayer>& layers, const QUuid& id)
{
    for (std::size_t index = 0; index < layers.size(); ++index) {
        if (layers[index].id == id)
            return qsizetype(index);
    }
    return std::nullopt;
}

[[nodiscard]] inline const ImageEditorLayer* findGroup(const std::vector<ImageEditorLayer>& layers, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(layers, id);
    return layer && layer->isGroup() ? layer : nullptr;
}

} // namespace nilt
