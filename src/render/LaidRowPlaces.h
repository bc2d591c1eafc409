#pragma once

#include "pixels/ImageEditorSmoothTurn.h"
#include "render/CompositorWalkLayers.h"

#include <cstddef>
#include <cstdint>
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
class LaidRowPlaces {
public:
    explicit LaidRowPlaces(std::size_t layers) : m_placeOf(layers, -1) {}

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
            m_rows[std::size_t(place)].resize(std::size_t(2 * width));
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
    std::vector<int32_t> m_placeOf;
    std::vector<std::vector<uint32_t>> m_rows;
    std::vector<int32_t> m_free;
    std::vector<int32_t> m_leaving;
};

} // namespace nilt::compositing
