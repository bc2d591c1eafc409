#include "pixels/ImageEditorSmoothTurn.h"

#include "pixels/ImageEditorTurnedRows.h"
#include "pixels/TurnRunSampling.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "platform/WorkingFormat.h"

#include <QPainterPath>
#include <QPointF>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

// Qt's own test of whether a transform scales both ways alike, which picks
// how its raster engine lays a turned image's edges; exported by QtGui.
Q_GUI_EXPORT bool qt_scaleForTransform(const QTransform& transform, qreal* scale);

namespace nilt {
namespace {

using turnruns::layNearestRun;
using turnruns::layTurnRun;
using turnruns::SampledBounds;
using turnruns::SourcePixels;

// What follows walks the raster engine's own arithmetic step for step (its
// types, its order of operations, its fixed-point formats), since a pixel
// laid a hair apart is a byte apart: the rows the draw covers are found as
// ImageEditorTurnedRows finds them, the road through the engine is picked
// as the engine picks it, and each pixel samples the source at a 16.16
// position stepped along its row from the start of each run of at most
// turnRunPixels.

constexpr int turnRunPixels = 2048;
constexpr int fixedOne = 1 << 16;
constexpr int fixedHalf = 1 << 15;

std::atomic<std::int64_t> smoothTurnsMade{0};

// The device-to-source mapping the raster engine samples through.
struct TurnSampling {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
};

// Whether the fixed-point path holds for a run of `length` pixels from the
// pixel centre (cx, cy).
bool fitsFixedPoint(const TurnSampling& m, double cx, double cy, int length)
{
    double fx = (m.m21 * cy + m.m11 * cx + m.dx) * fixedOne;
    double fy = (m.m22 * cy + m.m12 * cx + m.dy) * fixedOne;
    double minc = std::min(fx, fy);
    double maxc = std::max(fx, fy);
    fx += std::trunc(m.m11 * fixedOne) * length;
    fy += std::trunc(m.m12 * fixedOne) * length;
    minc = std::min(minc, std::min(fx, fy));
    maxc = std::max(maxc, std::max(fx, fy));
    return minc >= std::numeric_limits<int>::min() && maxc <= std::numeric_limits<int>::max();
}

// Whether every run of every row fits, as fitsFixedPoint checks a run:
// the positions a run starts at move one way along a row and one way down
// a column (each a product and sums of doubles, which rounding keeps in
// order), and where a run ends is its start moved by its length, so over
// rows of one span the extremes lie in the first and last rows, in their
// first, last whole and last runs. Those alone are checked, the same
// answer as every run: each of a few hundred layers laid a row at a time
// spent most of its setting out on the check of every run.
bool fitsFixedPointOverRows(const TurnSampling& m, std::span<const TurnRowSpan> rows, int firstRow)
{
    const auto rowFits = [&](std::size_t i) {
        const TurnRowSpan& span = rows[i];
        const int runs = (span.right + 1 - span.left + turnRunPixels - 1) / turnRunPixels;
        if (runs <= 0)
            return true;
        const double cy = double(firstRow + int(i)) + double(0.5);
        for (const int run : {0, std::max(runs - 2, 0), runs - 1}) {
            const int x = span.left + run * turnRunPixels;
            if (!fitsFixedPoint(m, x + double(0.5), cy, std::min(turnRunPixels, span.right + 1 - x)))
                return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end].left == rows[i].left && rows[end].right == rows[i].right)
            ++end;
        if (!rowFits(i) || !rowFits(end - 1))
            return false;
        i = end;
    }
    return true;
}

// How the raster engine lays an image drawn through a transform: the rows
// it covers and where each of their pixels reads the source.
struct TransformedDraw {
    // The device's rows from `firstRow` on.
    std::vector<TurnRowSpan> rows;
    int firstRow = 0;
    TurnSampling m;
    SampledBounds bounds;
    // Drawn without a scale, the engine copies the source's pixels at a
    // whole offset rather than sample them; none past the source's edge.
    bool untransformed = false;
    int xOffset = 0;
    int yOffset = 0;
};

// The draw over rows [firstRow, endRow) of the device (all of them by
// default).
std::optional<TransformedDraw> transformedDraw(const QImage& source, QSize deviceSize, const QTransform& world,
                                               const QRectF& target, const QRectF& sourceRect, int firstRow = 0,
                                               int endRow = -1)
{
    if (source.isNull() || source.format() != workingFormat || deviceSize.isEmpty() || !target.isValid()
        || !world.isAffine() || !sourceRect.isValid())
        return std::nullopt;
    // Only a part within the bitmap, whose sampled pixels are those the
    // engine's texture bounds hold to: its near corner truncated, its far
    // sides taken up and held to the bitmap's, as the engine aligns them.
    // A part reckoned from frames may overshoot the far sides by a rounding,
    // which the engine holds so too; a part further out the painter cuts to
    // the bitmap first, moving its target with it.
    constexpr double overshoot = 1e-9;
    if (!(sourceRect.x() >= 0 && sourceRect.y() >= 0
          && sourceRect.x() + sourceRect.width() <= source.width() + overshoot
          && sourceRect.y() + sourceRect.height() <= source.height() + overshoot))
        return std::nullopt;
    const QTransform::TransformationType type = world.type();
    // A one-pixel source the engine fills as a colour where the draw does
    // not turn.
    if (type <= QTransform::TxScale && std::floor(sourceRect.left()) == std::ceil(sourceRect.right()) - 1
        && std::floor(sourceRect.top()) == std::ceil(sourceRect.bottom()) - 1)
        return std::nullopt;
    const bool stretched = target.width() != sourceRect.width() || target.height() != sourceRect.height();
    TransformedDraw draw;
    {
        const int left = int(sourceRect.x());
        const int top = int(sourceRect.y());
        const int right = std::min(int(std::ceil(sourceRect.x() + sourceRect.width())), source.width());
        const int bottom = std::min(int(std::ceil(sourceRect.y() + sourceRect.height())), source.height());
        if (right <= left || bottom <= top)
            return std::nullopt;
        draw.bounds = {left, top, right - 1, bottom - 1};
    }
    const int width = deviceSize.width();
    const int height = deviceSize.height();
    const int first = std::clamp(firstRow, 0, height);
    const int end = endRow < 0 ? height : std::clamp(endRow, first, height);
    draw.firstRow = first;
    if (type <= QTransform::TxTranslate && !stretched) {
        // Moved only: the rounded rectangle, its pixels copied. qRound, as
        // the engine rounds.
        const QRectF moved = target.translated(world.dx(), world.dy());
        if (!(std::abs(moved.x()) < 1e9 && std::abs(moved.y()) < 1e9 && std::abs(moved.right()) < 1e9
              && std::abs(moved.bottom()) < 1e9))
            return std::nullopt;
        const int x1 = std::max(qRound(moved.x()), 0);
        const int y1 = std::max(qRound(moved.y()), 0);
        const int x2 = std::min(qRound(moved.right()), width);
        const int y2 = std::min(qRound(moved.bottom()), height);
        draw.rows.resize(std::size_t(end - first));
        for (int y = std::max(y1, first); y < std::min(y2, end) && x2 > x1; ++y)
            draw.rows[std::size_t(y - first)] = {x1, x2 - 1};
        draw.untransformed = true;
        draw.xOffset = -qRound(target.x() + world.dx() - sourceRect.x());
        draw.yOffset = -qRound(target.y() + world.dy() - sourceRect.y());
        return draw;
    }
    QTransform copy = world;
    copy.translate(target.x(), target.y());
    if (stretched)
        copy.scale(target.width() / sourceRect.width(), target.height() / sourceRect.height());
    copy.translate(-sourceRect.x(), -sourceRect.y());
    QTransform nudge;
    nudge.translate(1.0 / 65536, 1.0 / 65536);
    bool invertible = false;
    const QTransform inverse = (nudge * copy).inverted(&invertible);
    if (!invertible || !inverse.isAffine())
        return std::nullopt;
    draw.m = {inverse.m11(), inverse.m12(), inverse.m21(), inverse.m22(), inverse.dx(), inverse.dy()};
    const TurnSampling& m = draw.m;
    if (inverse.type() <= QTransform::TxTranslate) {
        if (!(std::abs(m.dx) < 1e9 && std::abs(m.dy) < 1e9))
            return std::nullopt;
        draw.untransformed = true;
        draw.xOffset = -qRound(-m.dx);
        draw.yOffset = -qRound(-m.dy);
    } else {
        const double f1 = m.m11 * m.m11 + m.m21 * m.m21;
        const double f2 = m.m12 * m.m12 + m.m22 * m.m22;
        if (!(f1 < 1e4 && f2 < 1e4 && f1 > (1.0 / 65536) && f2 > (1.0 / 65536) && std::abs(m.dx) < 1e4
              && std::abs(m.dy) < 1e4))
            return std::nullopt;
    }

    const bool evenlyScaled = qt_scaleForTransform(world, nullptr);
    if (evenlyScaled || type == QTransform::TxScale) {
        const QRectF rect = target.normalized();
        const QPointF a = world.map((rect.topLeft() + rect.bottomLeft()) * 0.5f);
        const QPointF b = world.map((rect.topRight() + rect.bottomRight()) * 0.5f);
        const double thickness = evenlyScaled ? rect.height() / rect.width()
                                              : std::abs((world.m22() * rect.height()) / (world.m11() * rect.width()));
        draw.rows = turnedRectangleRows(a, b, thickness, width, height, first, end);
    } else {
        QPainterPath outline;
        outline.addRect(target);
        // Far out, the engine clips the outline its own way first.
        if (!(world.mapRect(outline.controlPointRect()).toRect() & QRect(-(1 << 22), -(1 << 22), 1 << 23, 1 << 23))
                 .contains(world.mapRect(outline.controlPointRect()).toRect()))
            return std::nullopt;
        std::optional<std::vector<TurnRowSpan>> rows = turnedOutlineRows(world.map(outline), width, height);
        if (!rows)
            return std::nullopt;
        draw.rows.assign(rows->begin() + first, rows->begin() + end);
    }
    if (!draw.untransformed && !fitsFixedPointOverRows(m, draw.rows, first))
        return std::nullopt;
    return draw;
}

// Lays device row `y`'s pixels [from, to] of `draw` (within the row's
// span) into `out`, from pixel `from` on, in pieces that start and end
// where the row's runs do: a pixel's sample depends on where its run began.
void layDrawRow(const TransformedDraw& draw, const SourcePixels& source, bool smooth, int y, TurnRowSpan span, int from,
                int to, std::uint32_t* out)
{
    const TurnSampling& m = draw.m;
    const int fdx = int(m.m11 * fixedOne);
    const int fdy = int(m.m12 * fixedOne);
    const auto layPiece = [&](int runLeft, int x, int pieceEnd) {
        std::uint32_t* const at = out + (x - from);
        const int length = pieceEnd - x + 1;
        if (draw.untransformed) {
            const int sy = y + draw.yOffset;
            if (sy < 0 || sy >= source.height)
                return;
            const auto* in = reinterpret_cast<const std::uint32_t*>(source.bits + source.stride * sy);
            const int first = std::max(x, -draw.xOffset);
            const int last = std::min(pieceEnd, source.width - 1 - draw.xOffset);
            if (last >= first)
                std::copy(in + first + draw.xOffset, in + last + 1 + draw.xOffset, at + (first - x));
            return;
        }
        const int steps = x - runLeft;
        const double cx = runLeft + double(0.5);
        const double cy = y + double(0.5);
        const int fx = int((m.m21 * cy + m.m11 * cx + m.dx) * fixedOne);
        const int fy = int((m.m22 * cy + m.m12 * cx + m.dy) * fixedOne);
        if (smooth)
            layTurnRun(source, draw.bounds, at, fx - fixedHalf + steps * fdx, fy - fixedHalf + steps * fdy, fdx, fdy,
                       length);
        else
            layNearestRun(source, draw.bounds, at, fx + steps * fdx, fy + steps * fdy, fdx, fdy, length);
    };
    for (int x = from; x <= to;) {
        const int runLeft = span.left + (x - span.left) / turnRunPixels * turnRunPixels;
        const int pieceEnd = std::min(to, runLeft + turnRunPixels - 1);
        layPiece(runLeft, x, pieceEnd);
        x = pieceEnd + 1;
    }
}

// Lays `draw` of `source` into `device`, each covered pixel replaced, the
// others left as they are. `device` holds the pixels of the draw's device
// from `origin` on (all of them by default): each is sampled where the
// whole device's would be, and only those within it are laid.
void layTransformedDraw(const TransformedDraw& draw, const QImage& source, QImage& device, bool smooth,
                        QPoint origin = {})
{
    const int width = origin.x() + device.width();
    uchar* const bits = device.bits();
    const qsizetype stride = device.bytesPerLine();
    const int fdy = int(draw.m.m12 * fixedOne);
    const auto rowAt = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits + stride * (y - origin.y())); };
    // Laid in square tiles: a turned row walks across the source's rows, a
    // page apart each, so that row by row nearly every pixel read would
    // miss the caches; a tile reads a compact patch. A pixel's sample
    // depends only on where its run began, so the order changes no byte.
    // A row that does not turn reads two source rows alone, and goes in
    // one piece: cut into tiles, a layer scaled by 1.1 paid each piece's
    // setting out four times a row.
    constexpr int tileSide = 64;
    const int tileWidth = fdy == 0 ? std::max(width, 1) : tileSide;
    const int partLeft = origin.x();
    const SourcePixels pixels = SourcePixels::of(source);
    parallelRows(device.height(), tileSide, [&](int firstRow, int endRow) {
        const int first = origin.y() + firstRow;
        const int end = origin.y() + endRow;
        for (int top = first; top < end; top += tileSide) {
            const int bottom = std::min(end, top + tileSide);
            int left = width;
            int right = -1;
            for (int y = top; y < bottom; ++y) {
                const TurnRowSpan span = draw.rows[std::size_t(y - draw.firstRow)];
                if (span.right < span.left)
                    continue;
                left = std::min(left, std::max(span.left, partLeft));
                right = std::max(right, std::min(span.right, width - 1));
            }
            for (int tileLeft = left; tileLeft <= right; tileLeft += tileWidth) {
                for (int y = top; y < bottom; ++y) {
                    const TurnRowSpan span = draw.rows[std::size_t(y - draw.firstRow)];
                    const int to = std::min({tileLeft + tileWidth - 1, span.right, width - 1});
                    const int from = std::max({tileLeft, span.left, partLeft});
                    if (from <= to)
                        layDrawRow(draw, pixels, smooth, y, span, from, to, rowAt(y) + (from - origin.x()));
                }
            }
        }
    });
}

std::optional<QImage> turnedBitmap(const QImage& source, QSize deviceSize, const QTransform& world,
                                   const QRectF& target, bool smooth)
{
    const std::optional<TransformedDraw> draw =
        transformedDraw(source, deviceSize, world, target, QRectF(0, 0, source.width(), source.height()));
    if (!draw)
        return std::nullopt;
    // Made cleared: a large one in fresh memory, zero as it comes, whose
    // pages the draw does not reach (a turn's corners, near half of it) are
    // never touched.
    QImage turned = clearedLargeImage(deviceSize, workingFormat);
    if (turned.isNull())
        return std::nullopt;
    layTransformedDraw(*draw, source, turned, smooth);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return turned;
}

// Whether the engine would copy an exact quarter turn of the source rather
// than sample it, as it does for a draw that replaces what lies beneath.
bool isQuarterTurnCopy(const QTransform& world, const QRectF& target, const QImage& source)
{
    return world.type() == QTransform::TxRotate && world.m11() == 0 && world.m22() == 0
           && target.size() == QSizeF(source.size());
}

// The source in the working format. The engine reads a straight source
// with alpha converted pixel by pixel, as one conversion of the whole
// converts it. Others it samples its own ways (ARGB32_Premultiplied through
// a road of its own, whose weights round otherwise) or may copy or blend
// without sampling (those without alpha), so they are left to it (a null
// image).
QImage workingSource(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_RGBA8888_Premultiplied:
        return source;
    case QImage::Format_ARGB32:
    case QImage::Format_RGBA8888:
        return convertedOnThisThread(source, workingFormat);
    default:
        return {};
    }
}

} // namespace

std::optional<QImage> smoothlyTurnedBitmap(const QImage& source, QSize deviceSize, const QTransform& world,
                                           const QRectF& target)
{
    return turnedBitmap(workingSource(source), deviceSize, world, target, true);
}

std::optional<QImage> turnedBitmapUnsmoothed(const QImage& source, QSize deviceSize, const QTransform& world,
                                             const QRectF& target)
{
    if (isQuarterTurnCopy(world, target, source))
        return std::nullopt;
    return turnedBitmap(workingSource(source), deviceSize, world, target, false);
}

bool drewTransformedInto(QImage& device, const QImage& source, const QTransform& world, const QRectF& target,
                         bool smooth)
{
    return drewTransformedPartInto(device, source, QRectF(0, 0, source.width(), source.height()), world, target,
                                   smooth);
}

bool drewTransformedPartInto(QImage& device, const QImage& source, const QRectF& sourceRect, const QTransform& world,
                             const QRectF& target, bool smooth)
{
    // A quarter turn of a part is left to the engine, whatever its size, as
    // it may copy that too.
    const bool quarterTurn = world.type() == QTransform::TxRotate && world.m11() == 0 && world.m22() == 0;
    if (device.isNull() || device.format() != workingFormat || isQuarterTurnCopy(world, target, source)
        || (quarterTurn && sourceRect != QRectF(source.rect())))
        return false;
    // Unsmoothed and only moved, the engine copies a part of its own
    // rounding on the calling thread, without Qt's pool: left to it.
    if (!smooth && sourceRect != QRectF(source.rect()) && world.type() <= QTransform::TxTranslate
        && target.size() == sourceRect.size())
        return false;
    const QImage working = workingSource(source);
    const std::optional<TransformedDraw> draw = transformedDraw(working, device.size(), world, target, sourceRect);
    if (!draw)
        return false;
    layTransformedDraw(*draw, working, device, smooth);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool drewTransformedIntoPartOf(QSize wholeSize, QImage& part, QPoint partOrigin, const QImage& source,
                               const QTransform& world, const QRectF& target, bool smooth)
{
    if (part.isNull() || part.format() != workingFormat || isQuarterTurnCopy(world, target, source)
        || !QRect(QPoint(0, 0), wholeSize).contains(QRect(partOrigin, part.size())))
        return false;
    const QImage working = workingSource(source);
    const std::optional<TransformedDraw> draw =
        transformedDraw(working, wholeSize, world, target, QRectF(0, 0, source.width(), source.height()));
    if (!draw)
        return false;
    layTransformedDraw(*draw, working, part, smooth, partOrigin);
    smoothTurnsMade.fetch_add(1, std::memory_order_relaxed);
    return true;
}

struct TransformedRows::Draw {
    TransformedDraw draw;
    QImage working;
    SourcePixels pixels;
    bool smooth = false;
    int width = 0;
    // Where the draw lays one span on each of the rows [sameFirst, sameEnd)
    // and none on the others, as a draw that only scales and moves does,
    // that span alone is kept, not a row's: among thousands of layers each
    // row's read of its own missed the caches.
    TurnRowSpan same;
    int sameFirst = 0;
    int sameEnd = -1;

    TurnRowSpan spanOf(int y) const
    {
        if (sameEnd >= 0)
            return y >= sameFirst && y < sameEnd ? same : TurnRowSpan{0, -1};
        const std::size_t at = std::size_t(y - draw.firstRow);
        return y >= draw.firstRow && at < draw.rows.size() ? draw.rows[at] : TurnRowSpan{0, -1};
    }

    // Keeps the one span of a draw that lays the same on every row it
    // reaches.
    void keepOneSpanWhereAllAreTheSame()
    {
        const auto laysNone = [](const TurnRowSpan& span) { return span.right < span.left; };
        const std::vector<TurnRowSpan>& rows = draw.rows;
        std::size_t first = 0;
        while (first < rows.size() && laysNone(rows[first]))
            ++first;
        std::size_t end = rows.size();
        while (end > first && laysNone(rows[end - 1]))
            --end;
        if (first == end)
            return;
        for (std::size_t at = first; at < end; ++at) {
            if (rows[at].left != rows[first].left || rows[at].right != rows[first].right)
                return;
        }
        same = rows[first];
        sameFirst = draw.firstRow + int(first);
        sameEnd = draw.firstRow + int(end);
        draw.rows = {};
    }
};

std::optional<TransformedRows> TransformedRows::of(QSize wholeSize, QRect part, const QImage& source,
                                                   const QTransform& world, const QRectF& target, bool smooth)
{
    if (isQuarterTurnCopy(world, target, source) || part.isEmpty())
        return std::nullopt;
    QImage working = workingSource(source);
    // Only the part's rows are worked out: a row for every row of the
    // device, for each of thousands of layers waiting, came to a hundred
    // megabytes.
    std::optional<TransformedDraw> draw =
        transformedDraw(working, wholeSize, world, target, QRectF(0, 0, source.width(), source.height()), part.top(),
                        part.bottom() + 1);
    // A turned draw's row walks across the source's rows, which its tiles
    // are laid to keep in the caches: it is laid whole.
    if (!draw || int(draw->m.m12 * fixedOne) != 0)
        return std::nullopt;
    const SourcePixels pixels = SourcePixels::of(working);
    auto made = std::make_shared<Draw>(Draw{std::move(*draw), std::move(working), pixels, smooth, wholeSize.width()});
    made->keepOneSpanWhereAllAreTheSame();
    TransformedRows rows;
    rows.m_draw = std::move(made);
    return rows;
}

TransformedRows TransformedRows::ofFill(std::shared_ptr<const CoveragePathFill::CoverageRows> rows, QPoint origin)
{
    TransformedRows laid;
    laid.m_fill = std::move(rows);
    laid.m_fillOrigin = origin;
    return laid;
}

std::optional<ImageRowSpans::Span> TransformedRows::reachOf(int y) const
{
    if (!m_fill)
        return std::nullopt;
    ImageRowSpans::Span reach = m_fill->reachOf(y - m_fillOrigin.y());
    for (std::int32_t* column : {&reach.first, &reach.end, &reach.opaqueFirst, &reach.opaqueEnd})
        *column += m_fillOrigin.x();
    return reach;
}

void TransformedRows::layRow(int y, int left, int right, std::uint32_t* out) const
{
    if (right <= left)
        return;
    if (m_fill) {
        m_fill->layRow(y - m_fillOrigin.y(), left - m_fillOrigin.x(), right - m_fillOrigin.x(), out);
        return;
    }
    const Draw& d = *m_draw;
    const TurnRowSpan span = d.spanOf(y);
    const int from = std::max(left, span.left);
    const int to = std::min({right - 1, span.right, d.width - 1});
    if (from > to) {
        std::fill(out, out + (right - left), 0u);
        return;
    }
    // A sampled run writes each of its pixels, so only the pixels beside it
    // are cleared: cleared as well, a scaled layer's every row was written
    // twice. A copy at a whole offset writes only what the source holds.
    if (d.draw.untransformed) {
        std::fill(out, out + (right - left), 0u);
    } else {
        std::fill(out, out + (from - left), 0u);
        std::fill(out + (to + 1 - left), out + (right - left), 0u);
    }
    layDrawRow(d.draw, d.pixels, d.smooth, y, span, from, to, out + (from - left));
    // The source rows the next row reads are asked of memory now: laid a
    // row at a time beside other layers, each layer's rows are a run of a
    // few lines the processor's own prefetching does not see coming.
    const TurnRowSpan next = d.spanOf(y + 1);
    if (next.right < next.left)
        return;
    const SampledBounds& b = d.draw.bounds;
    const auto firstRowOf = [&](int row, const TurnRowSpan& laid) {
        if (d.draw.untransformed)
            return row + d.draw.yOffset;
        const TurnSampling& m = d.draw.m;
        const double cy = double(row) + 0.5;
        const double cx = laid.left + 0.5;
        return (int((m.m22 * cy + m.m12 * cx + m.dy) * fixedOne) - (d.smooth ? fixedHalf : 0)) >> 16;
    };
    // Only the rows this one did not read: a layer scaled up reads the same
    // two rows for several rows on end, and asking again for lines already
    // at hand was nearly half of what this function spent outside the
    // sampling it calls.
    const int reads = d.draw.untransformed || !d.smooth ? 1 : 2;
    const int firstRow = firstRowOf(y + 1, next);
    const int readHere = firstRowOf(y, span);
    const qsizetype stride = d.pixels.stride;
    const uchar* const bits = d.pixels.bits;
    for (int row = firstRow; row < firstRow + reads; ++row) {
        if (row < b.top || row > b.bottom || (row >= readHere && row < readHere + reads))
            continue;
        const uchar* line = bits + stride * row + 4 * b.left;
        const uchar* const end = bits + stride * row + 4 * (b.right + 1);
        for (; line < end; line += 64)
            __builtin_prefetch(line);
    }
}

std::int64_t smoothlyTurnedBitmapsMade() { return smoothTurnsMade.load(std::memory_order_relaxed); }

} // namespace nilt
