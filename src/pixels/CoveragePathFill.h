#pragma once

#include "pixels/ImageRowSpans.h"

#include <QImage>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QColor;
class QPainterPath;
class QTransform;

// A one-colour fill of a path, anti-aliased by the area of each pixel the
// path covers. A shape's drawing was mostly Qt's raster engine filling its
// outline: a document of a few thousand shapes, each drawn afresh, drew
// them at two thirds of the pace of a painter drawing them straight onto
// the canvas. This fill makes the same bytes as that engine (curves
// flattened to the same lines, the corners snapped to the same 64th of a
// pixel, an edge's crossings with the pixels' sides rounded down to the
// same 256th, the fill rules applied to the same sums) in about two thirds
// of its time, all of it in whole numbers past the flattening.
namespace nilt::CoveragePathFill {

// Fills `path`, mapped by `transform` into `image`'s pixels, with `color`
// over what the image holds (source over), as a painter with anti-aliasing
// on, at full opacity and without a clip fills it. False, drawing nothing,
// where it does not apply: an image other than 32-bit premultiplied, a
// transform with perspective, a point that is not finite or lies more than
// a million pixels out. The caller fills with a painter then.
[[nodiscard]] bool fill(QImage& image, const QPainterPath& path, const QTransform& transform, const QColor& color);

// The same fill of a clear image into `image`, whose bytes may be anything
// unless `clear` says they read as clear already: every pixel is written,
// the path's or clear, so a bitmap of a shape filled alone needs no pass to
// clear it first. `spans` is told each row's span and longest opaque run
// (ImageRowSpans::ofRow's of the row filled), known from the runs without
// a look at the pixels. False, writing nothing, where `fill` would not apply.
[[nodiscard]] bool fillAlone(QImage& image, const QPainterPath& path, const QTransform& transform, const QColor& color,
                             bool clear, ImageRowSpans::Spans& spans);

// The same fill of a clear image of `size`, kept as each row's runs of one
// pixel value: a row laid from them holds the bytes the fill gives that
// row. A shape filled with one colour is laid so a row at a time as a
// composite blends it, where its bitmap was drawn, written to memory and
// read back; the runs of a shape a few hundred pixels across take a tenth
// of its bitmap's bytes, and tell where each row is clear and opaque
// without a look at its pixels.
class CoverageRows {
public:
    // Pixels [first, end) of a row, each `pixel` (premultiplied, in the
    // image format's byte order, never clear).
    struct Run {
        int first, end;
        std::uint32_t pixel;
    };

    // Nothing where `fill` would not apply.
    [[nodiscard]] static std::optional<CoverageRows> of(const QPainterPath& path, const QTransform& transform,
                                                        const QColor& color, QSize size, QImage::Format format);

    [[nodiscard]] QSize size() const { return m_size; }
    // Row `y`'s pixels [left, right) into `out`, clear outside the image.
    void layRow(int y, int left, int right, std::uint32_t* out) const;
    // Where row `y` holds anything, [first, end) (first == end for a clear
    // row), and its longest run of opaque pixels [opaqueFirst, opaqueEnd).
    [[nodiscard]] ImageRowSpans::Span reachOf(int y) const;
    // The reaches of row `y` and of every row below it in turn, where they
    // lie; none outside the image.
    [[nodiscard]] const ImageRowSpans::Span* reachesFrom(int y) const
    {
        return y >= 0 && y < m_size.height() ? m_reaches.data() + y : nullptr;
    }
    // Row `y`'s runs, left to right and none overlapping another; the
    // pixels between them are clear. None outside the image.
    [[nodiscard]] std::span<const Run> runsOf(int y) const
    {
        if (y < 0 || y >= m_size.height())
            return {};
        const std::uint32_t begin = m_rowStarts[std::size_t(y)], end = m_rowStarts[std::size_t(y) + 1];
        return std::span(m_runs).subspan(begin, end - begin);
    }
    // What the runs hold in memory.
    [[nodiscard]] std::size_t bytes() const;

private:
    QSize m_size;
    std::vector<Run> m_runs;
    // Row y's runs are m_runs[m_rowStarts[y], m_rowStarts[y + 1]).
    std::vector<std::uint32_t> m_rowStarts;
    std::vector<ImageRowSpans::Span> m_reaches;
};

} // namespace nilt::CoveragePathFill
