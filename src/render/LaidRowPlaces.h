#pragma once

#include "pixels/ImageEditorSmoothTurn.h"
#include "render/CompositorWalkLayers.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace nilt::compositing {

// Where a composite's band lays the rows of the layers it lays a row at a
// time, each while the walk holds it: two rows a layer, the row blended and
// the one planned a row ahead, by the row's parity. A layer the walk lets
// go of as it plans row y + 1 may still be read as row y goes out (blended
// over the bottom layer's copy there): its place is given to another only
// from row y + 2 on, which a wider layer would otherwise have grown, and
// moved, under it.
//
// A thread keeps its places from band to band: made afresh for each band,
// they were hundreds of rows a composite to allocate, and on 13 cores the
// threads waited on each other's allocations for a tenth of the band pass.
class LaidRowPlaces {
public:
    // Trims the thread's places as a band lets go of them.
    struct Trimmed {
        void operator()(LaidRowPlaces* places) const { places->trim(); }
    };
    using ForBand = std::unique_ptr<LaidRowPlaces, Trimmed>;

    // The calling thread's places, none taken, for a band over `layers`
    // layers, until the band lets go of them.
    static ForBand forBand(std::size_t layers)
    {
        thread_local LaidRowPlaces places;
        places.m_placeOf.assign(layers, -1);
        places.m_leaving.clear();
        places.m_free.clear();
        for (std::size_t place = places.m_rows.size(); place-- > 0;)
            places.m_free.push_back(int32_t(place));
        return ForBand(&places);
    }

    // Lets go of the rows when they hold more than a thread keeps between
    // bands (a few wide layers' worth).
    void trim()
    {
        std::size_t bytes = 0;
        for (const std::vector<uint32_t>& row : m_rows)
            bytes += row.capacity() * sizeof(uint32_t);
        if (bytes > keptBytes) {
            m_rows = {};
            m_free = {};
            m_placeOf = {};
        }
    }
    static constexpr std::size_t keptBytes = std::size_t(1) << 20;

    // Layer `layer`'s place for row `y`, `width` pixels.
    uint32_t* row(uint32_t layer, int y, int width)
    {
        int32_t& place = m_placeOf[layer];
        if (place < 0) {
            if (m_free.empty()) {
                place = int32_t(m_rows.size());
                m_rows.emplace_back();
            } else {
                place = m_free.back();
                m_free.pop_back();
            }
            std::vector<uint32_t>& rows = m_rows[std::size_t(place)];
            if (rows.size() < std::size_t(2 * width))
                rows.resize(std::size_t(2 * width));
        }
        return m_rows[std::size_t(place)].data() + std::ptrdiff_t(y & 1) * width;
    }

    // Row `y` of layer `i` (`layer` its entry), laid by `rows` over its
    // area's columns; nothing off its area or for a layer not laid.
    const uint8_t* line(uint32_t i, const WalkLayer& layer, const TransformedRows* rows, int y)
    {
        if (!rows || y < layer.top || y > layer.bottom)
            return nullptr;
        uint32_t* const pixels = row(i, y, layer.width);
        rows->layRow(y, layer.left, layer.right, pixels);
        return reinterpret_cast<const uint8_t*>(pixels);
    }

    // The layers the walk lets go of as it plans the next row; those it let
    // go of a row before give their places up.
    void letGo(std::span<const uint32_t> layers)
    {
        m_free.insert(m_free.end(), m_leaving.begin(), m_leaving.end());
        m_leaving.clear();
        for (const uint32_t layer : layers) {
            if (layer < m_placeOf.size() && m_placeOf[layer] >= 0) {
                m_leaving.push_back(m_placeOf[layer]);
                m_placeOf[layer] = -1;
            }
        }
    }

private:
    LaidRowPlaces() = default;

    std::vector<int32_t> m_placeOf;
    std::vector<std::vector<uint32_t>> m_rows;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_leaving;
};

} // namespace nilt::compositing
