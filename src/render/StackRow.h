#pragma once

#include "render/ImageEditorNormalBlendKernel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace nilt::compositing {

// The most layers one stack takes: each is a bit of a mask, the top bit
// the base's.
constexpr std::size_t stackCapacity = 63;

// One canvas row of a stack of normal layers at full opacity, cut where any
// of them starts or ends or covers opaquely, so each piece is blended
// through the layers that cover all of it. An opaque pixel of such a layer
// is the result whatever lies under it: a piece starts from the topmost
// layer covering it opaquely, and nothing below that is read. Each layer row
// is given by the address of its first pixel the canvas row reaches.
class StackRow {
public:
    // A row whose own bytes are not read (`copied` base layer or clear).
    void begin(int width, bool hasBase)
    {
        m_layers.clear();
        m_hidden.clear();
        m_left.clear();
        m_width = width;
        m_hasBase = hasBase;
        m_base = {};
    }
    // The bottom layer copied over clear within [first, end), the rest of
    // the row clear.
    void setBase(int first, int end, const uint8_t* pixels) { m_base = {first, end, 0, 0, pixels}; }
    // A layer above the others so far, opaque within [opaqueFirst, opaqueEnd).
    void add(int first, int end, int opaqueFirst, int opaqueEnd, const uint8_t* pixels)
    {
        m_layers.push_back({first, end, opaqueFirst, opaqueEnd, pixels});
    }
    // Columns a layer blended later covers opaquely: whatever this row holds
    // there is overwritten, so none of its layers is read there.
    void hide(int first, int end) { m_hidden.emplace_back(first, end); }
    // Columns no layer of the stack reaches that are written elsewhere: the
    // row's bytes there are neither read nor written.
    void leave(int first, int end) { m_left.emplace_back(first, end); }

    void blend(uint8_t* row)
    {
        using ImageEditorNormalBlendKernel::StackStart;
        m_cuts.clear();
        if (m_hasBase)
            m_cuts.insert(m_cuts.end(), {0, m_width, m_base.first, m_base.end});
        for (const auto& [first, end] : m_hidden)
            m_cuts.insert(m_cuts.end(), {first, end});
        for (const auto& [first, end] : m_left)
            m_cuts.insert(m_cuts.end(), {first, end});
        for (const Piece& layer : m_layers) {
            m_cuts.insert(m_cuts.end(), {layer.first, layer.end});
            if (layer.opaqueEnd > layer.opaqueFirst)
                m_cuts.insert(m_cuts.end(), {layer.opaqueFirst, layer.opaqueEnd});
        }
        std::ranges::sort(m_cuts);
        m_cuts.erase(std::ranges::unique(m_cuts).begin(), m_cuts.end());
        if (m_cuts.size() < 2)
            return;
        const std::size_t pieces = m_cuts.size() - 1;
        m_cover.assign(pieces, 0);
        m_opaque.assign(pieces, 0);
        const auto mark = [&](std::vector<uint64_t>& masks, int first, int end, uint64_t bit) {
            if (end <= first)
                return;
            const auto from = std::size_t(std::ranges::lower_bound(m_cuts, first) - m_cuts.begin());
            const auto to = std::size_t(std::ranges::lower_bound(m_cuts, end) - m_cuts.begin());
            for (std::size_t piece = from; piece < to; ++piece)
                masks[piece] |= bit;
        };
        constexpr uint64_t baseBit = uint64_t(1) << stackCapacity;
        if (m_hasBase)
            mark(m_cover, m_base.first, m_base.end, baseBit);
        for (const auto& [first, end] : m_hidden)
            mark(m_opaque, first, end, baseBit);
        m_skipped.assign(pieces, 0);
        for (const auto& [first, end] : m_left)
            mark(m_skipped, first, end, 1);
        for (std::size_t j = 0; j < m_layers.size(); ++j) {
            const Piece& layer = m_layers[j];
            mark(m_cover, layer.first, layer.end, uint64_t(1) << j);
            mark(m_opaque, layer.opaqueFirst, layer.opaqueEnd, uint64_t(1) << j);
        }
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            const int first = m_cuts[piece];
            const int end = m_cuts[piece + 1];
            if (m_skipped[piece])
                continue;
            uint64_t layers = m_cover[piece] & ~baseBit;
            const uint64_t opaque = m_opaque[piece];
            StackStart start = StackStart::backdrop;
            const uint8_t* base = nullptr;
            if (opaque & baseBit) {
                // Overwritten later: left as it is, or clear when the row
                // holds nothing yet.
                if (!m_hasBase)
                    continue;
                layers = 0;
                start = StackStart::clear;
            } else if (opaque) {
                const int top = 63 - std::countl_zero(opaque);
                start = StackStart::copied;
                base = m_layers[std::size_t(top)].at(first);
                layers &= ~((uint64_t(2) << top) - 1);
            } else if (m_hasBase) {
                const bool covered = m_cover[piece] & baseBit;
                start = covered ? StackStart::copied : StackStart::clear;
                base = covered ? m_base.at(first) : nullptr;
            } else if (layers == 0) {
                continue;
            }
            m_sources.clear();
            for (; layers; layers &= layers - 1)
                m_sources.push_back(m_layers[std::size_t(std::countr_zero(layers))].at(first));
            ImageEditorNormalBlendKernel::blendStackAtFullOpacity(row + 4 * first, base, m_sources, end - first, start);
        }
    }

private:
    struct Piece {
        int first;
        int end;
        int opaqueFirst;
        int opaqueEnd;
        const uint8_t* pixels; // column `first`
        const uint8_t* at(int x) const { return pixels + 4 * std::ptrdiff_t(x - first); }
    };
    std::vector<Piece> m_layers;
    std::vector<std::pair<int, int>> m_hidden;
    std::vector<std::pair<int, int>> m_left;
    std::vector<int> m_cuts;
    std::vector<uint64_t> m_cover;
    std::vector<uint64_t> m_opaque;
    std::vector<uint64_t> m_skipped;
    std::vector<const uint8_t*> m_sources;
    Piece m_base{};
    int m_width = 0;
    bool m_hasBase = false;
};

} // namespace nilt::compositing
