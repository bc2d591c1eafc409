#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace nilt {

struct LayerRecordShapeCounts {
    static inline std::atomic<std::int64_t> taken{0};
    static inline std::atomic<std::int64_t> checks{0};
};

// In the process: the shapes taken of every layer, and the looks over every
// record a kept shape was checked with.
[[nodiscard]] inline std::int64_t layerRecordShapesTaken() { return LayerRecordShapeCounts::taken.load(); }
[[nodiscard]] inline std::int64_t layerRecordShapeChecks() { return LayerRecordShapeCounts::checks.load(); }

// What was worked out from a document state's layers can outlive the state
// when the next one keeps what it was worked out from: `shapes` holds, for
// each layer, the part of it that mattered, and `serials` the records it was
// taken from, frozen so that none is written in place. A record with the
// same serial is then the same layer, so only the records written since are
// compared again: an edit of one layer's contents costs a look at each
// record's serial, not at each layer.

// The serials of every record of `layers`, in order, each frozen.
inline std::vector<std::uint64_t> frozenLayerRecordSerials(const ImageEditorDocumentLayers& layers)
{
    ++LayerRecordShapeCounts::taken;
    std::vector<std::uint64_t> serials(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        layers.record(i)->freeze();
        serials[i] = layers.record(i)->serial;
    }
    return serials;
}

// Takes every layer's shape and record for `keepsLayerShapes` to check.
template <typename Shape, typename ShapeOf>
void takeLayerShapes(std::vector<std::uint64_t>& serials, std::vector<Shape>& shapes,
                     const ImageEditorDocumentLayers& layers, ShapeOf shapeOf)
{
    serials = frozenLayerRecordSerials(layers);
    shapes.clear();
    shapes.reserve(layers.size());
    for (const ImageEditorLayer& layer : layers)
        shapes.push_back(shapeOf(layer));
}

// Whether each layer of `layers` still has its shape in `shapes`
// (`shapeOf(layer)`); notes (and freezes) the records found to have it.
template <typename Shape, typename ShapeOf>
bool keepsLayerShapes(std::vector<std::uint64_t>& serials, const std::vector<Shape>& shapes,
                      const ImageEditorDocumentLayers& layers, ShapeOf shapeOf)
{
    if (serials.size() != layers.size() || shapes.size() != layers.size())
        return false;
    ++LayerRecordShapeCounts::checks;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::uint64_t serial = layers.record(i)->serial;
        if (serial == serials[i])
            continue;
        if (!(shapeOf(layers[i]) == shapes[i]))
            return false;
        layers.record(i)->freeze();
        serials[i] = serial;
    }
    return true;
}

} // namespace nilt
