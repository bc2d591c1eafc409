#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

namespace nilt {

struct LayerRecordShapeCounts {
    static inline std::atomic<std::int64_t> taken{0};
    static inline std::atomic<std::int64_t> checks{0};
    static inline std::atomic<std::int64_t> layersRead{0};
    static inline std::atomic<std::int64_t> serialsRead{0};
};

// In the process: the shapes taken of every layer, the looks over every
// record a kept shape was checked with, and the layers read for a shape.
[[nodiscard]] inline std::int64_t layerRecordShapesTaken() { return LayerRecordShapeCounts::taken.load(); }
[[nodiscard]] inline std::int64_t layerRecordShapeChecks() { return LayerRecordShapeCounts::checks.load(); }
[[nodiscard]] inline std::int64_t layerRecordShapeLayersRead() { return LayerRecordShapeCounts::layersRead.load(); }
// Record serials the checks and retakes compared, in the process.
[[nodiscard]] inline std::int64_t layerRecordShapeSerialsRead() { return LayerRecordShapeCounts::serialsRead.load(); }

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

// How many records at either end of a list are known to be those of the
// list shapes were last brought to: none is then read again.
struct LayerRecordsKept {
    std::size_t below = 0;
    std::size_t above = 0;
};

// The records `layers` keeps at either end of the list named `identity`
// (ImageEditorDocumentLayers::identity()) of `noted` records: all of them
// when it is that list still, those its lineage kept when it was written
// from it (or from a list written from it, and so on), none otherwise. A
// structural edit in the middle of a large stack then costs the records it
// wrote, not a look at every record's serial.
inline LayerRecordsKept keptLayerRecords(std::uint64_t identity, std::size_t noted,
                                         const ImageEditorDocumentLayers& layers)
{
    if (identity == 0)
        return {};
    if (layers.identity() == identity)
        return layers.size() == noted ? LayerRecordsKept{noted, 0} : LayerRecordsKept{};
    const std::optional<ImageEditorDocumentLayers::Lineage> lineage = layers.lineageSince(identity);
    if (!lineage)
        return {};
    const std::size_t shorter = std::min(noted, layers.size());
    const std::size_t below = std::min(lineage->keptBelow, shorter);
    return {below, std::min(lineage->keptAbove, shorter - below)};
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
    LayerRecordShapeCounts::layersRead += std::int64_t(layers.size());
}

// What a retake rewrote: from `first` on, the shapes `removed` gave way to
// `inserted` shapes read again; every shape below and above is the one it
// was, above moved by the difference. What was worked out from the shapes
// can be brought up to date from this part alone.
template <typename Shape>
struct LayerShapesRetaken {
    std::size_t first = 0;
    std::vector<Shape> removed;
    std::size_t inserted = 0;
};

// Takes the shapes again after `keepsLayerShapes` found them changed, as
// `takeLayerShapes` would, reading only the layers between the records both
// lists share at either end: a structural edit (a move, a group, a delete,
// their undo) writes or moves a few records in the middle of a large stack,
// and every record it kept at the ends is the frozen one its shape was taken
// of. The records `kept` at the ends are not read at all.
template <typename Shape, typename ShapeOf>
LayerShapesRetaken<Shape> retakeLayerShapes(std::vector<std::uint64_t>& serials, std::vector<Shape>& shapes,
                                            const ImageEditorDocumentLayers& layers, ShapeOf shapeOf,
                                            LayerRecordsKept kept = {})
{
    if (serials.size() != shapes.size()) {
        LayerShapesRetaken<Shape> all{.removed = std::move(shapes)};
        takeLayerShapes(serials, shapes, layers, shapeOf);
        all.inserted = shapes.size();
        return all;
    }
    ++LayerRecordShapeCounts::taken;
    const std::size_t count = layers.size();
    const std::size_t noted = serials.size();
    const std::size_t shorter = std::min(count, noted);
    std::int64_t read = 0;
    const auto sameSerial = [&](std::size_t index, std::size_t notedIndex) {
        ++read;
        return layers.record(index)->serial == serials[notedIndex];
    };
    std::size_t first = std::min(kept.below, shorter);
    while (first < shorter && sameSerial(first, first))
        ++first;
    std::size_t last = std::min(kept.above, shorter - first);
    while (last < shorter - first && sameSerial(count - 1 - last, noted - 1 - last))
        ++last;
    LayerRecordShapeCounts::serialsRead += read;
    std::vector<std::uint64_t> madeSerials;
    std::vector<Shape> made;
    madeSerials.reserve(count - first - last);
    made.reserve(count - first - last);
    for (std::size_t i = first; i < count - last; ++i) {
        layers.record(i)->freeze();
        madeSerials.push_back(layers.record(i)->serial);
        made.push_back(shapeOf(layers[i]));
    }
    LayerRecordShapeCounts::layersRead += std::int64_t(made.size());
    LayerShapesRetaken<Shape> retaken{.first = first, .removed = {}, .inserted = made.size()};
    const auto from = shapes.begin() + std::ptrdiff_t(first);
    const auto to = shapes.end() - std::ptrdiff_t(last);
    retaken.removed.assign(std::make_move_iterator(from), std::make_move_iterator(to));
    // The rewritten part takes the place of the old one, and the shapes
    // above it move once, by the difference, if at all: a move of a layer
    // keeps the count.
    const std::size_t removed = noted - first - last;
    const auto splice = [&](auto& kept, auto& between) {
        const std::size_t overlap = std::min(removed, between.size());
        const auto from = kept.begin() + std::ptrdiff_t(first);
        std::move(between.begin(), between.begin() + std::ptrdiff_t(overlap), from);
        if (between.size() > removed)
            kept.insert(from + std::ptrdiff_t(overlap),
                        std::make_move_iterator(between.begin() + std::ptrdiff_t(overlap)),
                        std::make_move_iterator(between.end()));
        else
            kept.erase(from + std::ptrdiff_t(overlap), from + std::ptrdiff_t(removed));
    };
    splice(serials, madeSerials);
    splice(shapes, made);
    return retaken;
}

// Whether each layer of `layers` still has its shape in `shapes`
// (`shapeOf(layer)`); notes (and freezes) the records found to have it.
// The records `kept` at the ends are not read.
template <typename Shape, typename ShapeOf>
bool keepsLayerShapes(std::vector<std::uint64_t>& serials, const std::vector<Shape>& shapes,
                      const ImageEditorDocumentLayers& layers, ShapeOf shapeOf, LayerRecordsKept kept = {})
{
    if (serials.size() != layers.size() || shapes.size() != layers.size())
        return false;
    ++LayerRecordShapeCounts::checks;
    const std::size_t end = layers.size() - std::min(kept.above, layers.size());
    for (std::size_t i = std::min(kept.below, end); i < end; ++i) {
        ++LayerRecordShapeCounts::serialsRead;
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
