#pragma once

#include "document/styles/ImageEditorBlendMode.h"
#include "render/ImageEditorDissolveRows.h"
#include "render/ImageEditorOpacityWeights.h"
#include "render/RowsBelow.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace nilt {

// The per-pixel compositing of one blend call, prepared once for its mode and
// opacity and then run row by row (from any number of threads). Rows are
// premultiplied RGBA8; the source is put over the backdrop in place.
//
// Every mode is its own instantiation, so no pixel switches on the mode.
// Transparent source pixels are skipped: in every mode they leave a valid
// premultiplied backdrop pixel unchanged.
class ImageEditorBlendRows {
public:
    // `opacity` must already be clamped to (0, 1]. `pixelCount` is how many
    // pixels the call will visit: once the calls of a mode and opacity have
    // visited many together, the opaque-over-opaque results of separable
    // modes, or normal's weights, are worked out, and they then serve every
    // call of that mode and opacity, however small.
    ImageEditorBlendRows(ImageEditorBlendMode mode, double opacity, qint64 pixelCount);

    // `count` pixels starting at column x of row y (the dissolve pattern
    // depends on the position). `below`: where the caller blends the next
    // row from, for the modes whose kernels ask memory for it.
    void blendRow(uint8_t* backdrop, const uint8_t* source, int count, int x, int y, RowsBelow below = {}) const
    {
        if (m_weightedRow)
            m_weightedRow(backdrop, source, count, *m_weights, below);
        else
            m_row(*this, backdrop, source, count, x, y, below);
    }

    // blendRow over a backdrop of valid premultiplied pixels (no colour
    // above its alpha), as every canvas the compositor makes holds: the same
    // bytes, in fewer steps where the mode has them.
    void blendRowOntoValid(uint8_t* backdrop, const uint8_t* source, int count, int x, int y,
                           RowsBelow below = {}) const
    {
        if (m_weightedValidRow)
            m_weightedValidRow(backdrop, source, count, *m_weights, below);
        else
            m_validRow(*this, backdrop, source, count, x, y, below);
    }

    using RowFunction = void (*)(const ImageEditorBlendRows&, uint8_t*, const uint8_t*, int, int, int, RowsBelow);

    double opacity() const { return m_opacity; }
    // Whether its rows ask memory for the row below the caller names.
    bool asksRowsBelow() const { return m_weightedRow != nullptr; }
    // For separable modes other than normal on a large call:
    // the channel byte of an opaque source byte s over an opaque backdrop
    // byte b at [b × 256 + s], three bytes more readable past its end. For
    // soft light at full opacity a second half follows before those three:
    // at [65536 + b × 256 + s], the byte under a source byte s of alpha 254
    // (a source of even alpha As and byte s' ≤ As gives the byte at s' +
    // (254 − As) / 2 there, one of odd alpha the opaque one at s' + (255 −
    // As) / 2).
    const uint8_t* opaqueTable() const { return m_opaqueTable.get(); }
    // For the separable modes' eight-pixel kernels: whether their doubles may
    // decide the lanes their floats leave at a half, at this opacity.
    bool halvesInDoubles() const { return m_halvesInDoubles; }
    // For normal, darker colour and lighter colour below full opacity on a
    // large call: normal's kernel's weights.
    const ImageEditorOpacityWeights* opacityWeights() const { return m_weights.get(); }
    // For the separable modes' kernels and hue's below full opacity on a
    // large call: on a processor with AVX2 and FMA, the weights whose two
    // multiply-adds give every offset exactly, where the opacity has them; on
    // any other with SSE4.1, exact whole-number weights.
    const ImageEditorOpacityWeights* modeWeights() const { return m_modeWeights.get(); }
    // For dissolve: the steps of its pattern that show each source alpha.
    const ImageEditorDissolveRows::Thresholds& dissolveThresholds() const { return *m_dissolveThresholds; }

    // Whether a copy of these rows is what rows made for `mode` and
    // `opacity` would be: normal rows made for them that need nothing more
    // worked out. Layers side by side at one opacity share one lookup of
    // what is kept for it.
    bool servesAlso(ImageEditorBlendMode mode, double opacity) const;

private:
    RowFunction m_row = nullptr;
    RowFunction m_validRow = nullptr;
    // Normal below full opacity with exact weights, on a processor that
    // runs their kernel: its rows called straight, every choice made here.
    WeightedRow m_weightedRow = nullptr;
    WeightedRow m_weightedValidRow = nullptr;
    double m_opacity = 1;
    bool m_normal = false;
    bool m_halvesInDoubles = false;
    std::shared_ptr<const uint8_t[]> m_opaqueTable;
    std::shared_ptr<const ImageEditorOpacityWeights> m_weights;
    std::shared_ptr<const ImageEditorOpacityWeights> m_modeWeights;
    std::shared_ptr<const ImageEditorDissolveRows::Thresholds> m_dissolveThresholds;
};

#if defined(__GNUC__) && defined(__x86_64__)
// The separable modes' four-pixel kernel alone, as a processor without
// AVX2 runs it, whatever this one runs (it needs SSE4.1), with exact
// `weights` below full opacity or ImageEditorOpacityWeights::
// wholeAtFullOpacity at it, in the fastest form they have: how many pixels
// it blended from the start of the row, a whole number of fours, or none
// for a mode it does not take. Colour dodge, colour burn and vivid light
// take only the weights' opacity, and the table of opaque results made for
// it (ImageEditorBlendRows::opaqueTable) where given.
int blendModeFourAtATime(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count,
                         const ImageEditorOpacityWeights& weights, const uint8_t* opaqueTable = nullptr);
// The separable modes' eight-pixel kernel with exact `weights` below full
// opacity that have the rounded form, as the rows run it with AVX2 and
// FMA: how many pixels it blended, a whole number of eights, or none for a
// mode it does not take or a processor without them.
int blendModeEightAtATime(ImageEditorBlendMode mode, uint8_t* backdrop, const uint8_t* source, int count,
                          const ImageEditorOpacityWeights& weights);
#endif

} // namespace nilt
