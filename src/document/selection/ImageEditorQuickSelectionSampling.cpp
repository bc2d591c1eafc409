/*
 * Turns a stroke or a point into a colour-matched selection. An image is first copied into a
 * tightly packed byte buffer, a canvas point is mapped to one seed pixel in it, and pixels are
 * compared with that seed's four bytes, over the whole bitmap or by a flood fill. Matches go into
 * a one-byte-a-pixel mask along with their bounding box, and both are handed on as a raster
 * selection. Thinning a stroke to a few seed points is separate work that needs no bitmap. No
 * state is kept between calls.
 */
#include "document/selection/ImageEditorQuickSelectionSampling.h"

#include "document/ImageEditorSelectionMask.h"
#include "document/selection/ImageEditorSelectionRasterization.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace nilt::ImageEditorQuickSelectionSampling {
namespace {

// The canvas rectangle's own containment: the far edges are outside.
bool containsPoint(const QRectF& rect, QPointF point)
{
    // A rectangle dragged up or to the left has a negative width or height; normalising it first
    // keeps left below right for the tests.
    const QRectF r = rect.normalized();
    return point.x() >= r.left() && point.x() < r.right() && point.y() >= r.top() && point.y() < r.bottom();
}

bool isFinite(QPointF point) { return std::isfinite(point.x()) && std::isfinite(point.y()); }

// The seed column or row: the canvas coordinate over the image's extent,
// truncated and kept inside the bitmap. Only finite points arrive here.
qint64 seedIndex(double coordinate, double imageExtent, qint64 pixels)
{
    // An extent below 1 counts as 1, so the division never meets zero. Coordinate 50 on an extent
    // of 100 with 200 pixels gives column 100; coordinate 100 gives 200, which is held to 199.
    const double scaled = coordinate / std::max(1.0, imageExtent) * double(pixels);
    // Both range tests come before the cast, because converting a double that does not fit the
    // integer type is undefined.
    if (!(scaled >= 0))
        return 0;
    if (scaled >= double(pixels - 1))
        return pixels - 1;
    return qint64(scaled);
}

// Matching by squared byte distance: sqrt(sum / 255^2) <= t is sum <= t^2 x
// 255^2, kept in integers per pixel.
struct ColorMatcher {
    // Points into the bitmap's own bytes, so the bitmap has to outlive the matcher.
    const std::uint8_t* seed;
    double limit;
    [[nodiscard]] bool matches(const std::uint8_t* pixel) const
    {
        qint64 sum = 0;
        for (int c = 0; c < 4; ++c) {
            const qint64 d = qint64(pixel[c]) - qint64(seed[c]);
            sum += d * d;
        }
        // With a tolerance of 0.1 the limit is about 650.25: one channel off by 25 gives 625 and
        // matches, off by 26 gives 676 and does not.
        return double(sum) <= limit;
    }
};

} // namespace

bool RGBABitmap::isWellFormed() const
{
    // The sides are tested first so that the division by height cannot be by zero, and dividing
    // the maximum instead of multiplying the sides keeps the test itself from overflowing.
    if (width < 1 || height < 1 || width > std::numeric_limits<qint64>::max() / 4 / height)
        return false;
    return bytes.size() == std::size_t(width * height * 4);
}

std::optional<RGBABitmap> rgbaBitmap(const PlatformImage& image)
{
    if (!image.hasBitmap())
        return std::nullopt;
    const QImage working = toWorkingFormat(image.bitmap);
    RGBABitmap bitmap{working.width(), working.height(), {}};
    const std::size_t rowBytes = std::size_t(working.width()) * 4;
    bitmap.bytes.resize(rowBytes * std::size_t(working.height()));
    // Copied row by row because a QImage has its own stride, while the buffer's rows follow one
    // another without padding.
    for (int y = 0; y < working.height(); ++y)
        std::memcpy(bitmap.bytes.data() + rowBytes * std::size_t(y), working.constScanLine(y), rowBytes);
    return bitmap;
}

std::optional<ImageEditorSelection> selection(bool contiguous, const RGBABitmap& bitmap, QPointF point,
                                              QSizeF canvasSize, double tolerance, QSizeF imageSize)
{
    if (!bitmap.isWellFormed() || !isFinite(point))
        return std::nullopt;
    const qint64 width = bitmap.width;
    const qint64 height = bitmap.height;
    const qint64 seedX = seedIndex(point.x(), imageSize.width(), width);
    const qint64 seedY = seedIndex(point.y(), imageSize.height(), height);
    const double t = tolerance < 1 ? std::max(tolerance, 0.0) : 1.0; // NaN fails `< 1`
    const std::uint8_t* pixels = bitmap.bytes.data();
    // The factor just above 1 leaves room for rounding in t * t, so a distance exactly at the
    // tolerance still matches.
    const ColorMatcher matcher{pixels + 4 * (seedY * width + seedX), t * t * 65025.0 * (1 + 1e-12)};

    std::vector<std::uint8_t> mask(std::size_t(width * height), 0);
    // The box can start at the seed because the seed is at distance 0 from itself and so matches
    // at every tolerance, even 0.
    qint64 minX = seedX, maxX = seedX, minY = seedY, maxY = seedY;
    bool matchedAny = false;
    const auto note = [&](qint64 x0, qint64 x1, qint64 y) {
        matchedAny = true;
        minX = std::min(minX, x0);
        maxX = std::max(maxX, x1);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };

    if (!contiguous) {
        for (qint64 y = 0; y < height; ++y) {
            const std::uint8_t* row = pixels + 4 * y * width;
            std::uint8_t* out = mask.data() + y * width;
            for (qint64 x = 0; x < width; ++x) {
                if (matcher.matches(row + 4 * x)) {
                    out[x] = 255;
                    note(x, x, y);
                }
            }
        }
    } else {
        // Scanline flood fill: each popped seed grows into its whole matching
        // run, and only the starts of the matching runs above and below are
        // pushed. The filled set is the 4-connected matching region.
        const auto matchesAt = [&](qint64 x, qint64 y) {
            // The mask doubles as the visited set: a filled pixel no longer matches, which is what
            // ends the fill. The colour is compared with the seed's, not the neighbour's, so the
            // fill does not drift along a gradient.
            return mask[std::size_t(y * width + x)] == 0 && matcher.matches(pixels + 4 * (y * width + x));
        };
        std::vector<std::pair<qint64, qint64>> stack;
        stack.reserve(std::size_t(std::min<qint64>(width * height, 65536)));
        stack.emplace_back(seedX, seedY);
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            // One run can be pushed from the row above and from the row below; whichever copy is
            // popped second finds it filled and is dropped.
            if (!matchesAt(x, y))
                continue;
            qint64 left = x;
            while (left > 0 && matchesAt(left - 1, y))
                --left;
            qint64 right = x;
            while (right + 1 < width && matchesAt(right + 1, y))
                ++right;
            std::memset(mask.data() + y * width + left, 255, std::size_t(right - left + 1));
            note(left, right, y);
            for (const qint64 row : {y - 1, y + 1}) {
                if (row < 0 || row >= height)
                    continue;
                bool inRun = false;
                for (qint64 column = left; column <= right; ++column) {
                    const bool matches = matchesAt(column, row);
                    // Matches at columns 0, 1 and 3 push 0 and 3, one entry per run. A run that
                    // reaches beyond left or right is widened when it is popped.
                    if (matches && !inRun)
                        stack.emplace_back(column, row);
                    inRun = matches;
                }
            }
        }
    }
    if (!matchedAny)
        return std::nullopt;
    // The box's maxima are the last matching column and row themselves, not one past them.
    return rasterSelectionInBox(width, height, std::move(mask), {minX, minY, maxX, maxY}, canvasSize);
}

std::vector<QPointF> seedPoints(const std::vector<QPointF>& strokePoints, qint64 maximumCount, const QRectF& bounds,
                                double minimumSpacing)
{
    if (maximumCount <= 0)
        return {};
    // A spacing that is negative or not finite becomes 0, which keeps every point inside the
    // bounds, repeated ones too.
    const double spacing = std::isfinite(minimumSpacing) && minimumSpacing >= 0 ? minimumSpacing : 0;
    std::vector<QPointF> retained;
    for (const QPointF& point : strokePoints) {
        if (!isFinite(point) || !containsPoint(bounds, point))
            continue;
        // Measured from the last point kept, not the last one seen, so small steps add up: with a
        // spacing of 10, points at 0, 4, 8 and 12 keep 0 and 12.
        if (retained.empty() || std::hypot(point.x() - retained.back().x(), point.y() - retained.back().y()) >= spacing)
            retained.push_back(point);
    }
    if (qint64(retained.size()) <= maximumCount)
        return retained;
    // Has to be handled before the even spread below, which divides by maximumCount - 1.
    if (maximumCount == 1)
        return {retained.front()};
    std::vector<double> lengths;
    double total = 0;
    for (std::size_t i = 1; i < retained.size(); ++i) {
        const double length = std::hypot(retained[i].x() - retained[i - 1].x(), retained[i].y() - retained[i - 1].y());
        lengths.push_back(length);
        total += length;
    }
    // The total is zero when all the kept points coincide, and there is then no length to spread
    // seeds along.
    if (!(total > 0) || !std::isfinite(total))
        return {retained.front()};
    std::vector<QPointF> seeds{retained.front()};
    std::size_t segment = 0;
    double segmentStart = 0;
    for (qint64 j = 1; j <= maximumCount - 2; ++j) {
        // Kept points at 0, 10, 20 and 40 with a maximum of 3 give a total of 40 and one inner
        // target of 20, between the two end points.
        const double target = double(j) * total / double(maximumCount - 1);
        // Targets only rise, so the walk never goes back. It stops at the last segment, even if
        // rounding puts the target past its end, which keeps segment + 1 a valid point.
        while (segment + 1 < lengths.size() && target > segmentStart + lengths[segment]) {
            segmentStart += lengths[segment];
            ++segment;
        }
        const QPointF a = retained[segment];
        const QPointF b = retained[segment + 1];
        const double length = lengths[segment];
        // A segment between two equal points has no length to divide by; its start is taken.
        const double f = length > 0 ? std::clamp((target - segmentStart) / length, 0.0, 1.0) : 0.0;
        seeds.push_back(a + (b - a) * f);
    }
    seeds.push_back(retained.back());
    return seeds;
}

} // namespace nilt::ImageEditorQuickSelectionSampling
