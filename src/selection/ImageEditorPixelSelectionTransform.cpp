/*
 * Moves the covered pixels of an RGBA buffer by mirroring, by quarter turns or by a mapping from
 * one rectangle onto another. Flips and turns push pixels forward: the covered pixels are cut from
 * a copy, then each is composited at its computed target. The rectangle mapping pulls instead:
 * destination pixels are mapped back to a source position and sampled there, for the coverage in
 * transformedMask and for the colours in transformedPixels. The second takes the first one's mask
 * as `transformed`, so both need the same frame, source and destination, or colours and mask no
 * longer line up.
 */
#include "selection/ImageEditorPixelSelectionTransform.h"

#include "pixels/ImageEditorPixelMoveCoverageBounds.h"
#include "platform/RectMath.h"
#include "selection/ImageEditorPixelSelectionMovePixels.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPixelSelectionTransform {
namespace {

using Bounds = ImageEditorPixelMoveCoverageBounds;
using Bytes = std::vector<std::uint8_t>;

// Ties both buffers to the given size before anything is indexed: a 4 by 3 image needs 12 coverage
// bytes and 48 pixel bytes. The box that comes back is half-open, so its upper column and row lie
// one past the last covered ones.
std::optional<Bounds> checkedBounds(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                                    int width, int height)
{
    // Has to come before the casts below, where a negative int would turn into a huge unsigned
    // count.
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (coverage.size() != count || pixels.size() != count * 4)
        return std::nullopt;
    return Bounds::ofMask(coverage, width, height);
}

// Each covered pixel of the box composited at `target(x, y)` (nothing when
// that lies outside the buffer).
template <typename Target>
void paste(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage, int width, int height,
           const Bounds& box, Bytes& result, Target target)
{
    for (int y = box.rows.lower; y < box.rows.upper; ++y) {
        for (int x = box.columns.lower; x < box.columns.upper; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(width) + std::size_t(x);
            if (coverage[i] == 0)
                continue;
            // A target may be negative or past the far edge, so it is tested as an int before
            // being made an index.
            const auto [tx, ty] = target(x, y);
            if (tx < 0 || ty < 0 || tx >= width || ty >= height)
                continue;
            // The colour is read from `pixels` and never from `result`, so a pixel pasted earlier
            // can't be picked up and moved a second time where targets overlap the box.
            ImageEditorPremultipliedPixelCompositing::sourceOver(
                pixels, i, result, std::size_t(ty) * std::size_t(width) + std::size_t(tx), coverage[i] / 255.0);
        }
    }
}

bool finiteRect(const QRectF& r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// Widths and heights are divisors in sourcePosition, so zero has to be refused as well as NaN and
// infinity.
bool usableRect(const QRectF& r) { return finiteRect(r) && r.width() > 0 && r.height() > 0; }

std::uint8_t byte(double value) { return std::uint8_t(std::clamp(std::round(value), 0.0, 255.0)); }

// The source pixel grid position of the destination pixel (j, i), or
// nothing when it falls outside the coverage box widened by half a pixel.
std::optional<std::pair<double, double>> sourcePosition(int j, int i, int width, int height, const QRectF& frame,
                                                        const QRectF& source, const QRectF& destination,
                                                        const Bounds& box, QPointF* centre = nullptr)
{
    // The half steps to the pixel's centre. With a frame at 10, 200 wide and holding 100 pixels,
    // column 0 has its centre at 11.
    const double cx = frame.x() + (j + 0.5) * frame.width() / width;
    const double cy = frame.y() + (i + 0.5) * frame.height() / height;
    // Written before the range test can return nothing, because transformedMask reads the centre
    // even when there is no position.
    if (centre)
        *centre = QPointF(cx, cy);
    const double px = source.x() + (cx - destination.x()) * source.width() / destination.width();
    const double py = source.y() + (cy - destination.y()) * source.height() / destination.height();
    // Back to a grid on which whole numbers are pixel centres. When source and destination are
    // equal this undoes the steps above and sx comes out as j, apart from rounding.
    const double sx = (px - frame.x()) * width / frame.width() - 0.5;
    const double sy = (py - frame.y()) * height / frame.height() - 0.5;
    // Half a pixel to each side reaches the outer edges of the box's pixels. Columns 2 up to but
    // not including 5 accept 1.5 to 4.5, both ends included.
    if (sx < box.columns.lower - 0.5 || sx > box.columns.upper - 0.5 || sy < box.rows.lower - 0.5
        || sy > box.rows.upper - 0.5)
        return std::nullopt;
    return std::pair{sx, sy};
}

// The two columns and two rows around a sample position, with fx and fy as the shares of x1 and
// y1.
struct Taps {
    int x0, x1, y0, y1;
    double fx, fy;
};

// Keeps the taps inside the box, so positions in the half-pixel border repeat the edge pixel. With
// columns 2 to 5 (exclusive), sx 1.7 gives x0 2 and fx 0, and sx 4.4 gives 4 for both columns,
// which makes the fraction harmless.
Taps taps(double sx, double sy, const Bounds& box)
{
    Taps t{};
    t.x0 = std::clamp(int(std::floor(sx)), box.columns.lower, box.columns.upper - 1);
    t.x1 = std::min(t.x0 + 1, box.columns.upper - 1);
    t.fx = std::clamp(sx - t.x0, 0.0, 1.0);
    t.y0 = std::clamp(int(std::floor(sy)), box.rows.lower, box.rows.upper - 1);
    t.y1 = std::min(t.y0 + 1, box.rows.upper - 1);
    t.fy = std::clamp(sy - t.y0, 0.0, 1.0);
    return t;
}

} // namespace

std::optional<Bytes> flippedPixels(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                                   int width, int height, bool horizontal)
{
    const std::optional<Bounds> box = checkedBounds(pixels, coverage, width, height);
    if (!box)
        return std::nullopt;
    // The cut comes first, as pasting before it would erase pasted pixels that land on covered
    // ones.
    Bytes result = ImageEditorPixelSelectionMovePixels::cutPixels(pixels, coverage, width, *box);
    // Targets stay inside the box, so paste drops none of them. With columns 2 to 5 (exclusive), x
    // 2 goes to 4, 3 stays and 4 goes to 2.
    paste(pixels, coverage, width, height, *box, result, [&](int x, int y) {
        return horizontal ? std::pair{box->columns.upper - 1 - (x - box->columns.lower), y}
                          : std::pair{x, box->rows.upper - 1 - (y - box->rows.lower)};
    });
    return result;
}

std::optional<Bytes> rotatedPixels(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                                   int width, int height, long long quarterTurns)
{
    const std::optional<Bounds> box = checkedBounds(pixels, coverage, width, height);
    if (!box)
        return std::nullopt;
    // The mask gives a result from 0 to 3 for negative counts too: −1 becomes 3, where the
    // remainder operator would give −1.
    const int turns = int(quarterTurns & 3);
    // Whole turns return the input bytes as they are, so partly covered pixels don't go through a
    // cut and a blend.
    if (turns == 0)
        return Bytes(pixels.begin(), pixels.end());
    Bytes result = ImageEditorPixelSelectionMovePixels::cutPixels(pixels, coverage, width, *box);
    const int x0 = box->columns.lower;
    const int y0 = box->rows.lower;
    const int wb = box->columns.upper - x0;
    const int hb = box->rows.upper - y0;
    // Odd turns swap the extents, so the copy spans hb columns and wb rows from the same corner.
    // For a box 3 wide and 2 high at (0, 0), the pixel (0, 0) goes to (1, 0) for one turn, (2, 1)
    // for two and (0, 2) for three.
    paste(pixels, coverage, width, height, *box, result, [&](int x, int y) {
        const int dx = x - x0;
        const int dy = y - y0;
        switch (turns) {
        case 1:
            return std::pair{x0 + hb - 1 - dy, y0 + dx};
        case 2:
            return std::pair{x0 + wb - 1 - dx, y0 + hb - 1 - dy};
        default:
            return std::pair{x0 + dy, y0 + wb - 1 - dx};
        }
    });
    return result;
}

std::optional<Range> pixelRange(int count, double start, double end, double origin, double length)
{
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(origin) || !std::isfinite(length)
        || !(length > 0))
        return std::nullopt;
    // Finds the first index whose centre is at or past `at`. With 10 pixels over a length of 10
    // from 0, 2.5 gives 2 and 5.5 gives 5, so [2.5, 5.5) holds pixels 2, 3 and 4. The inner max
    // keeps the clamp's limits in order for a negative count.
    const auto edge = [&](double at) {
        return int(std::clamp(std::ceil(count * (at - origin) / length - 0.5), 0.0, double(std::max(count, 0))));
    };
    const int lower = edge(start);
    // An end before the start gives an empty range at `lower`, not a reversed one.
    return Range{lower, std::max(lower, edge(end))};
}

std::optional<Bytes> transformedMask(std::span<const std::uint8_t> coverage, int width, int height,
                                     const std::optional<QRectF>& clip, bool nearest, const QRectF& frame,
                                     const QRectF& source, const QRectF& destination)
{
    // The limit only has to be finite, as it is standardized before use; the three mapping
    // rectangles must also have positive sizes.
    const QRectF limit = clip.value_or(destination);
    if (!finiteRect(limit) || !usableRect(frame) || !usableRect(source) || !usableRect(destination) || width <= 0
        || height <= 0 || coverage.size() != std::size_t(width) * std::size_t(height))
        return std::nullopt;
    const std::optional<Bounds> box = Bounds::ofMask(coverage, width, height);
    if (!box)
        return std::nullopt;
    // Pixels skipped below keep this zero, so a mask can come back without any coverage when no
    // centre falls inside the region.
    Bytes result(coverage.size(), 0);
    const std::optional<QRectF> region = RectMath::intersection(RectMath::standardized(limit), frame);
    if (!region || region->isEmpty())
        return std::nullopt;
    const auto columns = pixelRange(width, region->left(), region->right(), frame.x(), frame.width());
    const auto rows = pixelRange(height, region->top(), region->bottom(), frame.y(), frame.height());
    if (!columns || !rows)
        return std::nullopt;
    const QRectF clipRect = RectMath::standardized(limit);
    const auto at = [&](int x, int y) {
        return double(coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
    };
    for (int i = rows->lower; i < rows->upper; ++i) {
        for (int j = columns->lower; j < columns->upper; ++j) {
            QPointF centre;
            const auto position = sourcePosition(j, i, width, height, frame, source, destination, *box, &centre);
            // Decides edge pixels by the centre itself, half-open like pixelRange, so two clips
            // that share an edge don't both claim a pixel on it.
            if (centre.x() < clipRect.left() || centre.x() >= clipRect.right() || centre.y() < clipRect.top()
                || centre.y() >= clipRect.bottom() || !position)
                continue;
            const auto [sx, sy] = *position;
            std::uint8_t value;
            if (nearest) {
                // At the upper end of the accepted range rounding steps out of the box: with
                // columns 2 to 5 (exclusive), sx 4.5 gives 5, which the clamp brings back to 4.
                const int x = std::clamp(int(std::floor(sx + 0.5)), box->columns.lower, box->columns.upper - 1);
                const int y = std::clamp(int(std::floor(sy + 0.5)), box->rows.lower, box->rows.upper - 1);
                value = std::uint8_t(at(x, y));
            } else {
                const Taps t = taps(sx, sy, *box);
                // Each row is rounded to a byte before the rows are blended, which shows in the
                // result. Taps 0 and 255 at fx 0.25 give 64; with 255 below and fy 0.5 the value
                // is 160, where a single blend would give 159.
                const std::uint8_t top = byte(at(t.x0, t.y0) + (at(t.x1, t.y0) - at(t.x0, t.y0)) * t.fx);
                const std::uint8_t bottom = byte(at(t.x0, t.y1) + (at(t.x1, t.y1) - at(t.x0, t.y1)) * t.fx);
                value = byte(top + (double(bottom) - top) * t.fy);
            }
            result[std::size_t(i) * std::size_t(width) + std::size_t(j)] = value;
        }
    }
    return result;
}

std::optional<Bytes> transformedPixels(std::span<const std::uint8_t> pixels, std::span<const std::uint8_t> coverage,
                                       std::span<const std::uint8_t> transformed, int width, int height,
                                       const QRectF& frame, const QRectF& source, const QRectF& destination)
{
    // Only compares the two masks with each other; checkedBounds then ties `coverage`, and with it
    // `transformed`, to width times height.
    if (!usableRect(frame) || !usableRect(source) || !usableRect(destination) || transformed.size() != coverage.size())
        return std::nullopt;
    const std::optional<Bounds> box = checkedBounds(pixels, coverage, width, height);
    // Stays empty when there is no box, so the one test below also guarantees that `box` can be
    // dereferenced from there on.
    const std::optional<Bounds> target = box ? Bounds::ofMask(transformed, width, height) : std::nullopt;
    if (!target)
        return std::nullopt;
    Bytes result = ImageEditorPixelSelectionMovePixels::cutPixels(pixels, coverage, width, *box);
    for (int i = target->rows.lower; i < target->rows.upper; ++i) {
        for (int j = target->columns.lower; j < target->columns.upper; ++j) {
            const std::size_t d = std::size_t(i) * std::size_t(width) + std::size_t(j);
            if (transformed[d] == 0)
                continue;
            const auto position = sourcePosition(j, i, width, height, frame, source, destination, *box);
            if (!position)
                continue;
            const Taps t = taps(position->first, position->second, *box);
            // The four shares add up to 1. At the edge of the box the same pixel may be listed
            // twice, and its shares simply add.
            const struct {
                int x, y;
                double w;
            } neighbours[] = {{t.x0, t.y0, (1 - t.fx) * (1 - t.fy)},
                              {t.x1, t.y0, t.fx * (1 - t.fy)},
                              {t.x0, t.y1, (1 - t.fx) * t.fy},
                              {t.x1, t.y1, t.fx * t.fy}};
            double sums[4] = {0, 0, 0, 0};
            double weight = 0;
            for (const auto& n : neighbours) {
                const std::size_t s = std::size_t(n.y) * std::size_t(width) + std::size_t(n.x);
                // Uncovered neighbours get no weight, so their colour can't bleed in. With full
                // coverage left, none right and fx 0.25 on one row, the weight is 0.75 and the
                // division below gives back the left colour unchanged.
                const double w = n.w * coverage[s] / 255.0;
                for (std::size_t c = 0; c < 4; ++c)
                    sums[c] += pixels[s * 4 + c] * w;
                weight += w;
            }
            // The taps may all be uncovered where the box has holes; the division below would then
            // be by zero.
            if (!(weight > 0))
                continue;
            // Dividing takes the coverage out again, because `transformed` applies it in the next
            // step; otherwise soft edges would be weakened twice.
            const std::uint8_t colour[4] = {byte(sums[0] / weight), byte(sums[1] / weight), byte(sums[2] / weight),
                                            byte(sums[3] / weight)};
            // `colour` is a buffer of one pixel, hence the source index 0.
            ImageEditorPremultipliedPixelCompositing::sourceOver(colour, 0, result, d, transformed[d] / 255.0);
        }
    }
    return result;
}

} // namespace nilt::ImageEditorPixelSelectionTransform
