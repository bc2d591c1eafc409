#pragma once

#include "document/ImageEditorLayer.h"

#include <QUuid>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

// Lookups by id in a layer list that may not be a document's yet (the
// planners work on the list they are building). The first match wins, as a
// scan from the bottom finds it. `Layers` is a document's list, which
// answers from its id table, or a vector.

// The position of the layer with `id` in the list, bottom first.
template <typename Layers>
[[nodiscard]] std::optional<qsizetype> layerIndex(const Layers& layers, const QUuid& id)
{
    if constexpr (requires { layers.indexOf(id); }) {
        const std::optional<std::size_t> index = layers.indexOf(id);
        return index ? std::optional<qsizetype>(qsizetype(*index)) : std::nullopt;
    } else {
        for (std::size_t index = 0; index < layers.size(); ++index) {
            if (layers[index].id == id)
                return qsizetype(index);
        }
        return std::nullopt;
    }
}

template <typename Layers>
[[nodiscard]] const ImageEditorLayer* findLayer(const Layers& layers, const QUuid& id)
{
    const std::optional<qsizetype> index = layerIndex(layers, id);
    return index ? &std::as_const(layers)[std::size_t(*index)] : nullptr;
}

// The position of the first group with `id`, past a layer of a crafted file
// that shares its id and lies below it.
template <typename Layers>
[[nodiscard]] std::optional<qsizetype> firstGroupIndex(const Layers& layers, const QUuid& id)
{
    const std::optional<qsizetype> first = layerIndex(layers, id);
    if (!first)
        return std::nullopt;
    for (std::size_t index = std::size_t(*first); index < layers.size(); ++index) {
        const ImageEditorLayer& layer = std::as_const(layers)[index];
        if (layer.id == id && layer.isGroup())
            return qsizetype(index);
    }
    return std::nullopt;
}

template <typename Layers>
[[nodiscard]] const ImageEditorLayer* firstGroupWithID(const Layers& layers, const QUuid& id)
{
    const std::optional<qsizetype> index = firstGroupIndex(layers, id);
    return index ? &std::as_const(layers)[std::size_t(*index)] : nullptr;
}

template <typename Layers>
[[nodiscard]] const ImageEditorLayer* findGroup(const Layers& layers, const QUuid& id)
{
    const ImageEditorLayer* layer = findLayer(layers, id);
    return layer && layer->isGroup() ? layer : nullptr;
}

// The id of the topmost layer whose id is in `ids`, where the planners fall
// back to when the active layer is not among the selected ones.
template <typename Layers>
[[nodiscard]] std::optional<QUuid> topmostLayerIDIn(const Layers& layers, const std::set<QUuid>& ids)
{
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (ids.contains(it->id))
            return it->id;
    }
    return std::nullopt;
}

// The positions of the layers whose ids key `byID` (a map by layer id),
// bottom first: a document's list finds them through its id table, so an
// edit of a few layers of a large stack visits those layers only.
template <typename Layers, typename ByID>
[[nodiscard]] std::vector<std::size_t> indicesOfKeys(const Layers& layers, const ByID& byID)
{
    std::set<QUuid> ids;
    for (const auto& entry : byID)
        ids.insert(ids.end(), entry.first);
    return layers.indicesOf(ids);
}

} // namespace nilt
