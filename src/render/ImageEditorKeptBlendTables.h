#pragma once

// For the blend rows only: the tables and weights they keep across calls.

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorOpacityWeights.h"

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

namespace nilt::ImageEditorKeptBlendTables {

// A table of opaque results (or weights) for the mode at the opacity, made
// once for the last few asked: a document holds few of either, and each
// composite asks again for every layer (a table takes longer to make than a
// small layer to blend). It is made once the calls of its mode and opacity
// have visited `worthPixels` together, and then serves every call of them,
// however small: judged call by call, a thousand small layers at one
// opacity were blended without it, in four times as long as with it.
// Weights are small and kept for as many opacities as a byte holds; the
// tables take 64 KB each (soft light's at full opacity 128 KB).
template <typename Made, typename Make>
std::shared_ptr<const Made> kept(ImageEditorBlendMode mode, double opacity, qint64 pixelCount, qint64 worthPixels,
                                 Make&& make)
{
    struct Kept {
        ImageEditorBlendMode mode;
        double opacity;
        std::shared_ptr<const Made> table;
    };
    struct Visited {
        ImageEditorBlendMode mode;
        double opacity;
        qint64 pixels;
    };
    constexpr std::size_t capacity = std::is_same_v<Made, ImageEditorOpacityWeights> ? 256 : 8;
    // Opacities met (a slider dragged meets many) are tallied a few hundred
    // at a time.
    constexpr std::size_t tallied = 256;
    static std::mutex mutex;
    static std::vector<Kept> kept;
    static std::vector<Visited> visited;
    {
        const std::lock_guard lock(mutex);
        for (const Kept& entry : kept) {
            if (entry.mode == mode && entry.opacity == opacity)
                return entry.table;
        }
        auto tally = std::ranges::find_if(
            visited, [&](const Visited& entry) { return entry.mode == mode && entry.opacity == opacity; });
        if (tally == visited.end()) {
            if (visited.size() >= tallied)
                visited.erase(visited.begin());
            tally = visited.insert(visited.end(), {mode, opacity, 0});
        }
        tally->pixels += std::max<qint64>(0, pixelCount);
        if (tally->pixels < worthPixels)
            return nullptr;
        visited.erase(tally);
    }
    std::shared_ptr<const Made> table = make();
    const std::lock_guard lock(mutex);
    if (kept.size() >= capacity)
        kept.erase(kept.begin());
    kept.push_back({mode, opacity, table});
    return table;
}

} // namespace nilt::ImageEditorKeptBlendTables
