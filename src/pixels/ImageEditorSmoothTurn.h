#pragma once

#include "pixels/CoveragePathFill.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace nilt {

// The bitmap QPainter makes when it draws `source` (a working bitmap) into
// `target` (the painter's coordinates) of a cleared working bitmap of
// `deviceSize`, under `world`, smoothly (bilinear) and without antialiased
// edges: the same bytes, for a source of well-formed premultiplied pixels
// (or a straight 32-bit one, ARGB32 or RGBA8888, converted first).
// Made here in row bands on our helper threads, at the calling thread's
// priority, where the raster engine would spread the fill over Qt's pool at
// the window's. For a turn, a scale, a flip or a move alike, within the
// fixed-point reach of the raster engine's fast path: nothing otherwise
// (a source of another format, a one-pixel source, a perspective), for the
// caller to paint it.
[[nodiscard]] std::optional<QImage> smoothlyTurnedBitmap(const QImage& source, QSize deviceSize,
                                                         const QTransform& world, const QRectF& target);
// The same without SmoothPixmapTransform, drawn with CompositionMode_Source:
// each pixel the source pixel it falls in. Nothing too for an exact quarter
// turn, which the engine copies whole.
[[nodiscard]] std::optional<QImage> turnedBitmapUnsmoothed(const QImage& source, QSize deviceSize,
                                                           const QTransform& world, const QRectF& target);
// The same draw, with CompositionMode_Source, smoothly or not, into a
// working bitmap already made (`device`): the pixels the draw covers are
// replaced, the others left as they are. False, with nothing written, where
// the functions above give nothing.
[[nodiscard]] bool drewTransformedInto(QImage& device, const QImage& source, const QTransform& world,
                                       const QRectF& target, bool smooth);
// The same for a part of the source (`sourceRect`, its pixels, within the
// bitmap or past its far sides by a rounding) drawn into `target`, as
// QPainter::drawImage(target, source, sourceRect) lays it: sampled only
// within that part, its corners truncated and its far sides taken up to
// whole pixels. False too for a part only moved and unsmoothed, which the
// painter copies on the calling thread.
[[nodiscard]] bool drewTransformedPartInto(QImage& device, const QImage& source, const QRectF& sourceRect,
                                           const QTransform& world, const QRectF& target, bool smooth);
// drewTransformedInto for a device of `wholeSize` of which `part` holds
// only the pixels from `partOrigin`: the same bytes there, the draw worked
// out over the whole device, as a layer spread over a canvas is laid into
// a bitmap of the pixels it covers alone.
[[nodiscard]] bool drewTransformedIntoPartOf(QSize wholeSize, QImage& part, QPoint partOrigin, const QImage& source,
                                             const QTransform& world, const QRectF& target, bool smooth);

// drewTransformedIntoPartOf's draw laid a row at a time, worked out once
// over the whole device: each row can be laid where and when it is read,
// as a composite's band blends it, with no copy of the whole part kept.
class TransformedRows {
public:
    // Nothing where drewTransformedIntoPartOf would draw nothing, or for a
    // draw that turns (its rows cross the source's, which whole tiles keep
    // in the caches). Only the rows of `part` are laid.
    [[nodiscard]] static std::optional<TransformedRows> of(QSize wholeSize, QRect part, const QImage& source,
                                                           const QTransform& world, const QRectF& target, bool smooth);
    // The device's row `y` of the part, pixels [left, right), into `out`:
    // the bytes a part holding them would get, clear where the draw does
    // not reach.
    void layRow(int y, int left, int right, std::uint32_t* out) const;

    // A one-colour fill's rows laid the same way, their image's top left
    // pixel at `origin` on the device.
    [[nodiscard]] static TransformedRows ofFill(std::shared_ptr<const CoveragePathFill::CoverageRows> rows,
                                                QPoint origin);
    // Where the device's row `y` holds anything and where it is opaque, as
    // the fill's runs tell it, in the device's columns; nothing for a draw,
    // whose rows are looked at for it.
    [[nodiscard]] std::optional<ImageRowSpans::Span> reachOf(int y) const;
    // The fill's reaches of the device's row `y` and the rows below it, in
    // the fill's own columns, where they lie; none for a draw.
    [[nodiscard]] const ImageRowSpans::Span* fillReachesFrom(int y) const
    {
        return m_fill ? m_fill->reachesFrom(y - m_fillOrigin.y()) : nullptr;
    }
    // The fill's runs of the device's row `y`, their columns in the fill's
    // own (`fillOriginX` the device column of its first); none for a draw.
    [[nodiscard]] std::span<const CoveragePathFill::CoverageRows::Run> fillRunsOf(int y) const
    {
        return m_fill ? m_fill->runsOf(y - m_fillOrigin.y()) : std::span<const CoveragePathFill::CoverageRows::Run>();
    }
    [[nodiscard]] bool isFill() const { return bool(m_fill); }
    [[nodiscard]] int fillOriginX() const { return m_fillOrigin.x(); }

private:
    struct Draw;
    std::shared_ptr<const Draw> m_draw;
    std::shared_ptr<const CoveragePathFill::CoverageRows> m_fill;
    QPoint m_fillOrigin;
};

// How many bitmaps the functions above have made or drawn into, in every
// thread.
[[nodiscard]] std::int64_t smoothlyTurnedBitmapsMade();

} // namespace nilt
