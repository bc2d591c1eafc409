#include "render/ImageEditorBlendRows.h"

#include "pixels/PixelMath.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"
#include "render/ImageEditorHslBlendKernel.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <cstring>

namespace nilt {

namespace {

using M = ImageEditorBlendMode;

// Below this many pixels the table of opaque results costs more than it saves.
constexpr qint64 opaqueTableMinimumPixels = qint64(1) << 18;

// The compositing formula for one pixel whose effective source alpha a is
// above 0:
//   αo = αb × (1 − a) + a
//   channel = a × ((1 − αb) × Cs + αb × B) + (1 − a) × αb × Cb
// with B the mode's blend of the straight colours Cb and Cs (Cs taken with the
// source's own alpha, not with a).
template <ImageEditorBlendMode Mode>
inline void compositePixel(uint8_t* b, const uint8_t* s, double a)
{
    const double* unit = PixelMath::unitTable().data();
    const double* straight = PixelMath::straightTable();
    const int sa = s[3];
    const int ba = b[3];
    const double alphaB = unit[ba];
    const double alphaO = alphaB * (1 - a) + a;
    const BlendRGB cb{straight[ba * 256 + b[0]], straight[ba * 256 + b[1]], straight[ba * 256 + b[2]]};
    const BlendRGB cs{straight[sa * 256 + s[0]], straight[sa * 256 + s[1]], straight[sa * 256 + s[2]]};
    const BlendRGB blended = BlendFormula::pixel<Mode>(cb, cs);
    const double keep = (1 - a) * alphaB;
    b[0] = PixelMath::byteFromUnit(a * ((1 - alphaB) * cs.red + alphaB * blended.red) + keep * cb.red);
    b[1] = PixelMath::byteFromUnit(a * ((1 - alphaB) * cs.green + alphaB * blended.green) + keep * cb.green);
    b[2] = PixelMath::byteFromUnit(a * ((1 - alphaB) * cs.blue + alphaB * blended.blue) + keep * cb.blue);
    b[3] = PixelMath::byteFromUnit(alphaO);
}

// Modes whose blend, premultiplied by both alphas, is a whole number for
// whole-byte inputs: P = As × Ab × B(b' / Ab, s' / As), with s' = min(s, As)
// and b' = min(b, Ab) (the clamped straight values).
constexpr bool hasWholeProduct(ImageEditorBlendMode mode)
{
    switch (mode) {
    case M::passThrough:
    case M::normal:
    case M::multiply:
    case M::screen:
    case M::overlay:
    case M::darken:
    case M::lighten:
    case M::linearDodge:
    case M::linearBurn:
    case M::subtract:
    case M::hardLight:
    case M::linearLight:
    case M::pinLight:
    case M::difference:
    case M::exclusion:
        return true;
    default:
        return false;
    }
}

template <ImageEditorBlendMode Mode>
inline int wholeProduct(int b, int ab, int s, int as)
{
    const int bs = as * b; // As × Ab × Cb
    const int sb = ab * s; // As × Ab × Cs
    const int both = as * ab;
    if constexpr (Mode == M::multiply) {
        return b * s;
    } else if constexpr (Mode == M::screen) {
        return bs + sb - b * s;
    } else if constexpr (Mode == M::overlay) {
        return 2 * b < ab ? 2 * b * s : both - 2 * (ab - b) * (as - s);
    } else if constexpr (Mode == M::hardLight) {
        return 2 * s < as ? 2 * b * s : both - 2 * (ab - b) * (as - s);
    } else if constexpr (Mode == M::darken) {
        return std::min(bs, sb);
    } else if constexpr (Mode == M::lighten) {
        return std::max(bs, sb);
    } else if constexpr (Mode == M::linearDodge) {
        return std::min(both, bs + sb);
    } else if constexpr (Mode == M::linearBurn) {
        return std::max(0, bs + sb - both);
    } else if constexpr (Mode == M::subtract) {
        return std::max(0, bs - sb);
    } else if constexpr (Mode == M::linearLight) {
        return std::clamp(bs + 2 * sb - both, 0, both);
    } else if constexpr (Mode == M::pinLight) {
        return 2 * s < as ? std::min(2 * sb, bs) : std::max(bs, 2 * sb - both);
    } else if constexpr (Mode == M::difference) {
        return std::abs(bs - sb);
    } else if constexpr (Mode == M::exclusion) {
        return bs + sb - 2 * b * s;
    } else {
        return sb; // B = Cs
    }
}

// At full opacity (a = αs) the formula's value × 255 is, exactly,
//   ((255 − Ab) s' + P + (255 − As) b') / 255   and   As + Ab (255 − As) / 255
// for colour and alpha: whole numbers over 255, never within 1 / 510 of a
// half, while the double evaluation stays within 1e-12 of them. The
// thresholds of overlay, hard light and pin light (Cb < 0.5, Cs < 0.5) fall on
// the same side in both, and these modes are continuous there anyway. So
// integer arithmetic rounds to the very bytes of the formula.
template <ImageEditorBlendMode Mode>
inline void compositePixelAtFullOpacity(uint8_t* b, const uint8_t* s)
{
    const int as = s[3];
    const int ab = b[3];
    for (int c = 0; c < 3; ++c) {
        const int sc = std::min<int>(s[c], as);
        const int bc = std::min<int>(b[c], ab);
        const int n = (255 - ab) * sc + wholeProduct<Mode>(bc, ab, sc, as) + (255 - as) * bc;
        b[c] = uint8_t((n + 127) / 255);
    }
    b[3] = uint8_t(as + (ab * (255 - as) + 127) / 255);
}

template <ImageEditorBlendMode Mode>
void modeRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int)
{
    const double opacity = rows.opacity();
    const double* unit = PixelMath::unitTable().data();
    const uint8_t* table = rows.opaqueTable();
    const bool full = opacity >= 1;
    if constexpr (Mode == M::hue || Mode == M::saturation || Mode == M::color || Mode == M::luminosity) {
        const int done = ImageEditorHslBlendKernel::blendLeadingPixels(Mode, b, s, count, opacity);
        b += 4 * done;
        s += 4 * done;
        count -= done;
    }
    for (int i = 0; i < count; ++i, b += 4, s += 4) {
        const int sa = s[3];
        if (sa == 0)
            continue;
        if constexpr (BlendFormula::isSeparable(Mode)) {
            if (table && (sa & b[3]) == 255) {
                b[0] = table[b[0] * 256 + s[0]];
                b[1] = table[b[1] * 256 + s[1]];
                b[2] = table[b[2] * 256 + s[2]];
                continue;
            }
        }
        if constexpr (hasWholeProduct(Mode)) {
            if (full) {
                compositePixelAtFullOpacity<Mode>(b, s);
                continue;
            }
        }
        compositePixel<Mode>(b, s, opacity * unit[sa]);
    }
}

// A dissolved pixel is either the backdrop unchanged (a = 0) or the source
// put on fully (a = 1).
void dissolveRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int x, int y)
{
    const double opacity = rows.opacity();
    const double* unit = PixelMath::unitTable().data();
    for (int i = 0; i < count; ++i, b += 4, s += 4) {
        const int sa = s[3];
        if (sa == 0)
            continue;
        const double e = opacity * unit[sa];
        if (e < 1 && !(dissolveValue(uint64_t(x + i), uint64_t(y)) < e))
            continue;
        // With a = 1 an opaque source pixel comes out as itself: the formula
        // gives (1 − αb) × Cs + αb × Cs, within an ulp of s / 255.
        if (sa == 255) {
            std::memcpy(b, s, 4);
            continue;
        }
        compositePixel<M::dissolve>(b, s, 1.0);
    }
}

void normalRow(const ImageEditorBlendRows& rows, uint8_t* b, const uint8_t* s, int count, int, int)
{
    ImageEditorNormalBlendKernel::blendRow(b, s, count, rows.opacity());
}

template <ImageEditorBlendMode Mode>
std::shared_ptr<uint8_t[]> makeOpaqueTable(double opacity)
{
    std::shared_ptr<uint8_t[]> table(new uint8_t[65536]);
    uint8_t backdrop[4];
    uint8_t source[4];
    for (int bv = 0; bv < 256; ++bv) {
        for (int sv = 0; sv < 256; ++sv) {
            backdrop[0] = backdrop[1] = backdrop[2] = uint8_t(bv);
            backdrop[3] = 255;
            source[0] = source[1] = source[2] = uint8_t(sv);
            source[3] = 255;
            compositePixel<Mode>(backdrop, source, opacity);
            table[bv * 256 + sv] = backdrop[0];
        }
    }
    return table;
}

} // namespace

ImageEditorBlendRows::ImageEditorBlendRows(ImageEditorBlendMode mode, double opacity, qint64 pixelCount)
    : m_opacity(opacity)
{
    if (mode == M::normal) {
        m_row = normalRow;
        return;
    }
    if (mode == M::dissolve) {
        m_row = dissolveRow;
        return;
    }
    visitBlendMode(mode, [&]<ImageEditorBlendMode Mode>() {
        m_row = modeRow<Mode>;
        if constexpr (BlendFormula::isSeparable(Mode)) {
            if (pixelCount >= opaqueTableMinimumPixels)
                m_opaqueTable = makeOpaqueTable<Mode>(opacity);
        }
    });
}

} // namespace nilt
