#include "pixels/ImageEditorPaintBucketFill.h"

#include "platform/LargeImageBuffer.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace nilt::ImageEditorPaintBucketFill {
namespace {

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0.0; }

int seedCoordinate(double point, double pointExtent, int pixels)
{
    const double scaled = finiteOrZero(point) / std::max(1.0, finiteOrZero(pointExtent)) * pixels;
    // Clamped while still a double: a huge value must not overflow the int.
    const double clamped = std::clamp(std::trunc(scaled), 0.0, double(pixels - 1));
    return int(clamped);
}

// The largest squared byte distance that still matches: the distance test
// in bytes, so the inner loop compares integers.
long long matchLimit(double tolerance)
{
    const double t = std::isnan(tolerance) ? 0.0 : std::clamp(tolerance, 0.0, 1.0);
    long long limit = std::llround(t * 255 * t * 255);
    while (limit >= 0 && std::sqrt(double(limit)) / 255 > t)
        --limit;
    while (std::sqrt(double(limit + 1)) / 255 <= t && limit < 4 * 255 * 255)
        ++limit;
    return limit;
}

struct Matcher {
    std::array<int, 4> seed{};
    std::uint32_t seedWord = 0;
    long long limit = 0;

    bool operator()(const std::uint8_t* p) const
    {
        // Flat areas are most of what a flood crosses: a pixel equal to the
        // seed is at distance 0, which every limit admits.
        std::uint32_t word;
        std::memcpy(&word, p, sizeof word);
        if (word == seedWord)
            return true;
        long long sum = 0;
        for (int c = 0; c < 4; ++c) {
            const int d = int(p[c]) - seed[std::size_t(c)];
            sum += d * d;
        }
        return sum <= limit;
    }
};

} // namespace

QPoint seedPixel(QPointF point, QSizeF pointSize, int width, int height)
{
    return QPoint(seedCoordinate(point.x(), pointSize.width(), width),
                  seedCoordinate(point.y(), pointSize.height(), height));
}

std::optional<std::vector<std::uint8_t>> fillMask(std::span<const std::uint8_t> pixels, int width, int height,
                                                  QPoint seed, double tolerance, bool contiguous)
{
    if (width <= 0 || height <= 0)
        return std::nullopt;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (pixels.size() / 4 != count || pixels.size() % 4 != 0)
        return std::nullopt;
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= width || seed.y() >= height)
        return std::nullopt;

    const std::uint8_t* data = pixels.data();
    const std::size_t seedIndex = std::size_t(seed.y()) * std::size_t(width) + std::size_t(seed.x());
    Matcher matches;
    for (int c = 0; c < 4; ++c)
        matches.seed[std::size_t(c)] = data[seedIndex * 4 + std::size_t(c)];
    std::memcpy(&matches.seedWord, data + seedIndex * 4, sizeof matches.seedWord);
    matches.limit = matchLimit(tolerance);

    std::vector<std::uint8_t> mask(count, 0);
    if (!contiguous) {
        for (std::size_t i = 0; i < count; ++i)
            mask[i] = matches(data + i * 4) ? 255 : 0;
        return mask;
    }

    // A scanline fill: the same 4-connected region as a pixel-by-pixel
    // flood, found a run at a time. The mask doubles as the visited flag,
    // since only matching pixels are ever entered.
    const auto at = [&](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    std::vector<std::pair<int, int>> work;
    work.reserve(std::min<std::size_t>(count, 65'536));
    work.emplace_back(seed.x(), seed.y());
    while (!work.empty()) {
        const auto [sx, y] = work.back();
        work.pop_back();
        if (mask[at(sx, y)])
            continue;
        int left = sx;
        while (left > 0 && !mask[at(left - 1, y)] && matches(data + at(left - 1, y) * 4))
            --left;
        int right = sx;
        while (right + 1 < width && !mask[at(right + 1, y)] && matches(data + at(right + 1, y) * 4))
            ++right;
        std::fill(mask.begin() + std::ptrdiff_t(at(left, y)), mask.begin() + std::ptrdiff_t(at(right, y)) + 1,
                  std::uint8_t(255));
        for (const int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= height)
                continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                const std::size_t i = at(x, ny);
                const bool open = !mask[i] && matches(data + i * 4);
                if (open && !inRun)
                    work.emplace_back(x, ny);
                inRun = open;
            }
        }
    }
    return mask;
}

namespace {

// Source-over of one colour on premultiplied bytes, one table per channel:
// the same rounding as the per-pixel formula, without its cost.
struct FillTables {
    std::array<std::array<std::uint8_t, 256>, 4> table{};

    FillTables(const RGBAColor& color, double opacity)
    {
        const double clampedOpacity = std::isnan(opacity) ? 0.0 : std::clamp(opacity, 0.0, 1.0);
        const double a = clampedOpacity * color.alpha;
        const std::array<double, 4> fill{color.red * a, color.green * a, color.blue * a, a};
        for (std::size_t c = 0; c < 4; ++c) {
            for (int b = 0; b < 256; ++b) {
                const double value = std::round((b / 255.0 * (1 - a) + fill[c]) * 255);
                table[c][std::size_t(b)] = std::uint8_t(std::isnan(value) ? 0 : std::clamp(value, 0.0, 255.0));
            }
        }
    }

    bool changesAny(const std::uint8_t* pixels, std::span<const std::uint8_t> mask) const
    {
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] != 255)
                continue;
            const std::uint8_t* p = pixels + i * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                if (table[c][p[c]] != p[c])
                    return true;
            }
        }
        return false;
    }

    void apply(std::uint8_t* pixels, std::span<const std::uint8_t> mask) const
    {
        for (std::size_t i = 0; i < mask.size(); ++i) {
            if (mask[i] != 255)
                continue;
            std::uint8_t* p = pixels + i * 4;
            for (std::size_t c = 0; c < 4; ++c)
                p[c] = table[c][p[c]];
        }
    }
};

} // namespace

bool fillMaskedPixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> mask, const RGBAColor& color,
                      double opacity)
{
    if (pixels.size() != mask.size() * 4)
        return false;
    FillTables(color, opacity).apply(pixels.data(), mask);
    return true;
}

} // namespace nilt::ImageEditorPaintBucketFill

namespace nilt {

PaintBucketFillOutcome paintBucketFillInPlace(QImage& bitmap, QSizeF pointSize, const RGBAColor& color, bool contiguous,
                                              QPointF point, double opacity, double tolerance)
{
    using Outcome = PaintBucketFillOutcome;
    try {
        if (bitmap.isNull())
            return Outcome::shortOfMemory;
        if (bitmap.format() != workingFormat)
            bitmap = toWorkingFormat(bitmap);
        if (bitmap.bytesPerLine() != bitmap.width() * 4 && !bitmap.isNull())
            bitmap = bitmap.copy();
        if (bitmap.isNull())
            return Outcome::shortOfMemory;
        const int width = bitmap.width();
        const int height = bitmap.height();
        const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
        const QPoint seed = ImageEditorPaintBucketFill::seedPixel(point, pointSize, width, height);
        // The mask is read from the shared bitmap, which is copied only once
        // a pixel is known to change: that copy is the one the commit keeps.
        const QImage& shared = bitmap;
        const auto mask = ImageEditorPaintBucketFill::fillMask(std::span<const std::uint8_t>(shared.constBits(), bytes),
                                                               width, height, seed, tolerance, contiguous);
        // The seed is clamped into a bitmap whose rows are packed, so the
        // mask is made, and holds the seed at least.
        const auto filled = [](std::uint8_t m) { return m != 0; };
        if (!mask || std::ranges::none_of(*mask, filled))
            return Outcome::unchanged;
        // Only the span from the first to the last filled pixel is tested and
        // painted: a small region in a large layer leaves the rest untouched.
        const auto first = std::ranges::find_if(*mask, filled);
        const auto last = std::find_if(mask->rbegin(), mask->rend(), filled).base();
        const std::size_t offset = std::size_t(first - mask->begin());
        const std::span<const std::uint8_t> touched(&*first, std::size_t(last - first));
        const ImageEditorPaintBucketFill::FillTables tables(color, opacity);
        if (!tables.changesAny(shared.constBits() + offset * 4, touched))
            return Outcome::unchanged;
        if (!bitmap.isDetached())
            bitmap = largeImageCopy(bitmap);
        std::uint8_t* pixels = bitmap.bits();
        if (!pixels)
            return Outcome::shortOfMemory;
        tables.apply(pixels + offset * 4, touched);
        return Outcome::filled;
    } catch (const std::bad_alloc&) {
        return Outcome::shortOfMemory;
    }
}

std::optional<PlatformImage> paintBucketFilledImage(const PlatformImage& image, const RGBAColor& color, bool contiguous,
                                                    QPointF point, double opacity, double tolerance)
{
    if (!image.hasBitmap())
        return std::nullopt;
    QImage bitmap = image.bitmap;
    if (paintBucketFillInPlace(bitmap, image.size, color, contiguous, point, opacity, tolerance)
        == PaintBucketFillOutcome::shortOfMemory)
        return std::nullopt;
    return PlatformImage(image.size, std::move(bitmap));
}

} // namespace nilt
