#include "pixels/CoveragePathFill.h"

#include "platform/ProcessorFeatures.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRgba64>
#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#define NILT_HAVE_AVX2_DISPATCH 1
#endif

namespace nilt::CoveragePathFill {
namespace {

// Qt's raster engine flattens a curve until each piece lies within this
// of its chord, by its own measure, in the device's pixels as the
// transform's largest scale tells them.
constexpr double curveTolerance = 0.25;
// Past this a coordinate's 256ths of a pixel would not fit the sums.
constexpr double farthest = double(1 << 20);
// A pixel's side in the fill's fixed-point coordinates.
constexpr int one = 256;

struct Cubic {
    QPointF a, b, c, d;
};

// The curve's first half into `first`, its second into `curve`.
void splitInHalves(Cubic& curve, Cubic& first)
{
    const QPointF ab = (curve.a + curve.b) * 0.5, bc = (curve.b + curve.c) * 0.5, cd = (curve.c + curve.d) * 0.5;
    const QPointF abc = (ab + bc) * 0.5, bcd = (bc + cd) * 0.5;
    const QPointF middle = (abc + bcd) * 0.5;
    first = {curve.a, ab, abc, middle};
    curve = {middle, bcd, cd, curve.d};
}

// Appends the curve's points after its first, split in halves until the
// control points lie close enough to the chord (or nine times over), the
// measure and order in which the raster engine splits: the same lines,
// and so the same pixels.
void appendFlattened(const Cubic& curve, double tolerance, std::vector<QPointF>& points)
{
    Cubic stack[10];
    int levels[10];
    stack[0] = curve;
    levels[0] = 9;
    int top = 0;
    while (top >= 0) {
        const Cubic& q = stack[top];
        const double dx = q.d.x() - q.a.x(), dy = q.d.y() - q.a.y();
        double length = std::abs(dx) + std::abs(dy);
        double distance;
        if (length > 1) {
            distance = std::abs(dx * (q.a.y() - q.b.y()) - dy * (q.a.x() - q.b.x()))
                       + std::abs(dx * (q.a.y() - q.c.y()) - dy * (q.a.x() - q.c.x()));
        } else {
            distance = std::abs(q.a.x() - q.b.x()) + std::abs(q.a.y() - q.b.y()) + std::abs(q.a.x() - q.c.x())
                       + std::abs(q.a.y() - q.c.y());
            length = 1;
        }
        if (distance < tolerance * length || levels[top] == 0) {
            points.push_back(q.d);
            --top;
        } else {
            splitInHalves(stack[top], stack[top + 1]);
            levels[top + 1] = --levels[top];
            ++top;
        }
    }
}

// a / b rounded down, for b > 0.
inline std::int64_t floorDivided(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return q - std::int64_t(a % b < 0);
}

// The places where a line crosses evenly spaced lines across it, each
// rounded down to a whole 256th as the raster engine's rasteriser rounds
// it: from `start` on, `step` apart, for a line that moves `across` over
// `along` (> 0). Worked in whole numbers, a division for the first and
// one more for the step: the rest are additions.
class Crossings {
public:
    Crossings(std::int64_t start, std::int64_t step, std::int64_t across, std::int64_t along) : along_(along)
    {
        const std::int64_t first = start * across;
        value_ = floorDivided(first, along);
        remainder_ = first - value_ * along;
        const std::int64_t each = step * across;
        lift_ = floorDivided(each, along);
        rest_ = each - lift_ * along;
    }

    int value() const { return int(value_); }

    void advance()
    {
        value_ += lift_;
        remainder_ += rest_;
        if (remainder_ >= along_) {
            remainder_ -= along_;
            ++value_;
        }
    }

private:
    std::int64_t along_, value_, remainder_, lift_, rest_;
};

// A point in 256ths of a pixel, snapped first to the 64ths the raster
// engine hands its rasteriser.
struct Fixed {
    int x, y;
};

Fixed fixedOf(QPointF p) { return {int(std::floor(p.x() * 64 + 0.5)) * 4, int(std::floor(p.y() * 64 + 0.5)) * 4}; }

// A line of the outline from its top to its bottom end; `winding` says
// whether it ran down (+1) or up (-1).
struct Edge {
    int x0, y0, x1, y1;
    int winding;
};

// The edge of the line from `a` to `b`; none for a level line, which
// crosses no row.
std::optional<Edge> edgeOf(Fixed a, Fixed b)
{
    if (a.y == b.y)
        return std::nullopt;
    if (a.y > b.y)
        return Edge{b.x, b.y, a.x, a.y, -1};
    return Edge{a.x, a.y, b.x, b.y, 1};
}

// One row's sums: for each pixel, what a piece of an edge adds to the
// covered area of that pixel and of every pixel right of it, told as a
// change from the pixel before, in 1/(256 × 512) of a pixel; and which
// pixels any piece touched, so that the runs between them are filled
// whole.
class RowSums {
public:
    explicit RowSums(int width)
        : width_(width),
          sums_(std::size_t(width) + 2, 0),
          touched_((std::size_t(width) + 2 + 63) / 64, 0)
    {}

    // A piece of an edge inside one row's band that runs `dy` down (signed
    // by its winding) from `xa` to `xb`. What lies left of the image covers
    // every pixel of it, as the part of an edge left of the raster engine's
    // clip does, and what lies right of it covers none: the line is walked
    // whole, not cut at the sides, so its crossings are rounded as the
    // engine rounds them however far out it begins.
    void addSegment(int xa, int ya, int xb, int yb, int winding)
    {
        if (xa > xb) {
            std::swap(xa, xb);
            std::swap(ya, yb);
        }
        int cell = xa >> 8;
        const int last = xb > xa ? (xb - 1) >> 8 : cell;
        if (cell == last) {
            addPiece(cell, xa - cell * one, xb - cell * one, std::abs(yb - ya) * winding);
            return;
        }
        if (cell >= width_)
            return;
        int x = xa, y = ya;
        if (cell < 0) {
            if (last < 0) {
                addCover(std::abs(yb - ya) * winding);
                return;
            }
            const int yLeft = ya + int(floorDivided(std::int64_t(-xa) * (yb - ya), xb - xa));
            addCover(std::abs(yLeft - ya) * winding);
            x = 0;
            y = yLeft;
            cell = 0;
        }
        // Across several pixels what a piece adds to the pixels after its
        // own is carried to the next piece's, so that each pixel's sum is
        // written once.
        const int first = cell;
        std::int64_t carried = 0;
        Crossings sides(std::int64_t(cell + 1) * one - xa, one, yb - ya, xb - xa);
        const int end = std::min(last, width_);
        for (; cell < end; ++cell, sides.advance()) {
            const int side = (cell + 1) * one;
            const int ySide = ya + sides.value();
            const std::int64_t dy = std::int64_t(std::abs(ySide - y) * winding);
            const std::int64_t twice = x - cell * one + one;
            sums_[std::size_t(cell)] += carried + dy * (2 * one - twice);
            carried = dy * twice;
            x = side;
            y = ySide;
        }
        if (cell < width_) {
            const std::int64_t dy = std::int64_t(std::abs(yb - y) * winding);
            const std::int64_t twice = x - cell * one + xb - cell * one;
            sums_[std::size_t(cell)] += carried + dy * (2 * one - twice);
            sums_[std::size_t(cell) + 1] += dy * twice;
        }
        // Past the image's last pixel what the line adds goes nowhere.
        touchAll(first, std::min(cell, width_ - 1) + 1);
    }

    // Each run of pixels of one coverage in turn, as (first, end, coverage
    // 0-255), the row's sums cleared for the next.
    template <typename Run>
    void eachRun(bool evenOdd, Run&& run)
    {
        std::int64_t sum = 0;
        int from = 0;
        for (std::size_t word = 0; word < touched_.size(); ++word) {
            std::uint64_t bits = touched_[word];
            touched_[word] = 0;
            while (bits) {
                const int x = int(word * 64) + std::countr_zero(bits);
                bits &= bits - 1;
                if (x > from)
                    run(from, std::min(x, width_), coverageOf(sum, evenOdd));
                sum += sums_[std::size_t(x)];
                sums_[std::size_t(x)] = 0;
                if (x < width_)
                    run(x, x + 1, coverageOf(sum, evenOdd));
                from = x + 1;
            }
        }
        if (from < width_)
            run(from, width_, coverageOf(sum, evenOdd));
    }

private:
    void addPiece(int cell, int fx1, int fx2, int dy)
    {
        if (cell < 0) {
            addCover(dy);
            return;
        }
        if (cell >= width_)
            return;
        const std::int64_t twice = fx1 + fx2;
        sums_[std::size_t(cell)] += std::int64_t(dy) * (2 * one - twice);
        sums_[std::size_t(cell) + 1] += std::int64_t(dy) * twice;
        touch(cell);
        touch(cell + 1);
    }

    // A piece wholly left of the image: it covers each pixel of the row by
    // its height.
    void addCover(int dy)
    {
        sums_[0] += std::int64_t(dy) * 2 * one;
        touch(0);
    }

    void touch(int x) { touched_[std::size_t(x) / 64] |= std::uint64_t(1) << (x % 64); }

    // Marks the pixels first to last, both included.
    void touchAll(int first, int last)
    {
        for (int word = first / 64; word <= last / 64; ++word) {
            const int from = std::max(first, word * 64) - word * 64;
            const int to = std::min(last, word * 64 + 63) - word * 64;
            const std::uint64_t upTo = to == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (to + 1)) - 1;
            touched_[std::size_t(word)] |= upTo & ~((std::uint64_t(1) << from) - 1);
        }
    }

    // The rule applied to the area summed, as the raster engine applies it:
    // the winding rounded down to 256ths, its size, for the even-odd rule
    // folded at every second whole turn, and a whole pixel counted as 255.
    static int coverageOf(std::int64_t sum, bool evenOdd)
    {
        std::int64_t coverage = sum >> 9;
        if (coverage < 0)
            coverage = -coverage;
        if (evenOdd) {
            coverage &= 511;
            if (coverage > one)
                coverage = 2 * one - coverage;
            else if (coverage == one)
                coverage = 255;
        } else if (coverage >= one) {
            coverage = 255;
        }
        return int(coverage);
    }

    int width_;
    std::vector<std::int64_t> sums_;
    std::vector<std::uint64_t> touched_;
};

// x × a / 255 for each byte, rounded, as the raster engine's blends work it.
inline std::uint32_t byteTimes(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ffu) * a;
    t = ((t + ((t >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
    std::uint32_t u = ((x >> 8) & 0xff00ffu) * a;
    u = (u + ((u >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
    return t | u;
}

#if defined(NILT_HAVE_AVX2_DISPATCH)
// The same fill in stores of 32 bytes: a large shape's drawing is mostly
// its inside written, which 16 bytes at a time took a fifth of it.
__attribute__((target("avx2"))) void fillWide(std::uint32_t* pixels, int count, std::uint32_t color)
{
    std::fill_n(pixels, count, color);
}
#endif

// Inlined, with the one pixel an edge crosses stored at once: most of a
// shape's runs are such pixels, where a call of its own and the length's
// tests cost more than the store.
inline void fillPixels(std::uint32_t* pixels, int count, std::uint32_t color)
{
    if (count == 1) {
        *pixels = color;
        return;
    }
#if defined(NILT_HAVE_AVX2_DISPATCH)
    if (count >= 16 && processorHasAvx2()) {
        fillWide(pixels, count, color);
        return;
    }
#endif
    std::fill_n(pixels, count, color);
}

// Source over of the premultiplied `color` at `coverage` on a run of
// pixels: a copy where it is opaque and whole, as the engine's solid fill.
inline void blendRun(std::uint32_t* pixels, int count, std::uint32_t color, int coverage)
{
    if (coverage == 0)
        return;
    if (coverage == 255 && color >> 24 == 255) {
        fillPixels(pixels, count, color);
        return;
    }
    const std::uint32_t source = coverage == 255 ? color : byteTimes(color, std::uint32_t(coverage));
    const std::uint32_t left = 255 - (source >> 24);
    if (left == 255)
        return;
    for (int i = 0; i < count; ++i)
        pixels[i] = pixels[i] == 0 ? source : source + byteTimes(pixels[i], left);
}

// The colour premultiplied in the image's byte order, rounded as the
// engine rounds a brush's colour.
std::uint32_t pixelOf(const QColor& color, QImage::Format format)
{
    const std::uint32_t argb = qPremultiply(color.rgba64()).toArgb32();
    if (format == QImage::Format_ARGB32_Premultiplied)
        return argb;
    return (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
}

// How much the transform scales at most, as the raster engine measures it
// to scale its tolerance for curves.
double largestScale(const QTransform& t)
{
    if (t.type() <= QTransform::TxTranslate)
        return 1;
    if (t.type() == QTransform::TxScale)
        return std::max(std::abs(t.m11()), std::abs(t.m22()));
    const double columns[2] = {t.m11() * t.m11() + t.m21() * t.m21(), t.m12() * t.m12() + t.m22() * t.m22()};
    const double rows[2] = {t.m11() * t.m11() + t.m12() * t.m12(), t.m21() * t.m21() + t.m22() * t.m22()};
    const double* pair = std::abs(columns[0] - columns[1]) > std::abs(rows[0] - rows[1]) ? columns : rows;
    return std::sqrt(std::max(pair[0], pair[1]));
}

// The path's points in the device, each subpath's curves flattened where
// the path lies, before it is mapped, as the raster engine flattens them;
// false where a point is not finite or lies too far out.
bool flattenedSubpaths(const QPainterPath& path, const QTransform& transform,
                       std::vector<std::vector<QPointF>>& subpaths)
{
    const double scale = largestScale(transform);
    const double tolerance = scale == 0 ? curveTolerance : curveTolerance / scale;
    const int count = path.elementCount();
    const auto pointAt = [&](int i) {
        const QPainterPath::Element element = path.elementAt(i);
        return QPointF(element.x, element.y);
    };
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo() || subpaths.empty()) {
            subpaths.emplace_back().push_back(pointAt(i));
        } else if (element.isLineTo()) {
            subpaths.back().push_back(pointAt(i));
        } else if (element.isCurveTo() && i + 2 < count) {
            appendFlattened({subpaths.back().back(), pointAt(i), pointAt(i + 1), pointAt(i + 2)}, tolerance,
                            subpaths.back());
            i += 2;
        } else {
            return false;
        }
    }
    for (std::vector<QPointF>& points : subpaths) {
        for (QPointF& point : points) {
            point = transform.map(point);
            if (!(std::abs(point.x()) < farthest) || !(std::abs(point.y()) < farthest))
                return false;
        }
    }
    return true;
}

// Whether the fill applies to an image of `format` through `transform`.
bool applies(QImage::Format format, const QTransform& transform)
{
    return (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGBA8888_Premultiplied)
           && transform.type() <= QTransform::TxShear;
}

// The runs of one coverage in each row of a `width` × `height` image the
// path covers, as `run(row, first, end, coverage)`, rows in order and
// each row's runs left to right (clear runs too, where a row holds any);
// false where the path's points are not finite or lie too far out.
template <typename Run>
bool eachCoverageRun(const QPainterPath& path, const QTransform& transform, int width, int height, Run&& run)
{
    std::vector<std::vector<QPointF>> subpaths;
    if (!flattenedSubpaths(path, transform, subpaths))
        return false;
    if (width <= 0 || height <= 0 || subpaths.empty())
        return true;
    std::vector<Edge> all;
    for (const std::vector<QPointF>& points : subpaths) {
        if (points.size() < 2)
            continue;
        Fixed previous = fixedOf(points.back());
        for (const QPointF& point : points) {
            const Fixed next = fixedOf(point);
            if (const auto edge = edgeOf(previous, next))
                all.push_back(*edge);
            previous = next;
        }
    }
    if (all.empty())
        return true;
    std::sort(all.begin(), all.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    int bottom = 0;
    for (const Edge& edge : all)
        bottom = std::max(bottom, edge.y1);

    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    RowSums sums(width);
    // The edges that cross the row, each with where it leaves the row.
    struct Active {
        const Edge* edge;
        int x;
        Crossings below;
    };
    std::vector<Active> active;
    std::size_t next = 0;
    const int firstRow = std::max(0, all.front().y0 >> 8);
    const int endRow = std::min(height, (bottom + one - 1) >> 8);
    for (int row = firstRow; row < endRow; ++row) {
        const int top = row * one, below = top + one;
        for (; next < all.size() && all[next].y0 < below; ++next) {
            const Edge& edge = all[next];
            if (edge.y1 <= top)
                continue;
            const int dx = edge.x1 - edge.x0, dy = edge.y1 - edge.y0;
            const int y = std::max(edge.y0, top);
            const int x = edge.x0 + int(floorDivided(std::int64_t(y - edge.y0) * dx, dy));
            active.push_back({&edge, x, Crossings(below - edge.y0, one, dx, dy)});
        }
        bool touched = false;
        for (std::size_t k = 0; k < active.size();) {
            Active& a = active[k];
            const Edge& edge = *a.edge;
            const int ya = std::max(edge.y0, top);
            const bool ends = edge.y1 <= below;
            const int yb = ends ? edge.y1 : below;
            const int xb = ends ? edge.x1 : edge.x0 + a.below.value();
            sums.addSegment(a.x, ya, xb, yb, edge.winding);
            touched = true;
            if (ends) {
                a = active.back();
                active.pop_back();
                continue;
            }
            a.x = xb;
            a.below.advance();
            ++k;
        }
        if (touched)
            sums.eachRun(evenOdd, [&](int first, int end, int coverage) { run(row, first, end, coverage); });
    }
    return true;
}

} // namespace

bool fill(QImage& image, const QPainterPath& path, const QTransform& transform, const QColor& color)
{
    const QImage::Format format = image.format();
    if (!applies(format, transform) || image.devicePixelRatio() != 1)
        return false;
    if (image.isNull())
        return true;
    const std::uint32_t pixel = pixelOf(color, format);
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    return eachCoverageRun(
        path, transform, image.width(), image.height(), [&](int row, int first, int end, int coverage) {
            blendRun(reinterpret_cast<std::uint32_t*>(bits + row * stride) + first, end - first, pixel, coverage);
        });
}

// A row's span told by its runs that are not clear, left to right: where
// the first begins and the last ends, and the longest run of opaque pixels
// (runs that meet join), the first of the longest as a search of the row
// finds it.
class SpanOfRuns {
public:
    void startRow(ImageRowSpans::Span& span)
    {
        m_span = &span;
        m_any = false;
        m_opaqueEnd = -1;
    }
    void add(int first, int end, bool opaque)
    {
        ImageRowSpans::Span& span = *m_span;
        if (!m_any) {
            span.first = span.opaqueFirst = span.opaqueEnd = first;
            m_any = true;
        }
        span.end = end;
        if (!opaque)
            return;
        if (m_opaqueEnd != first)
            m_opaqueFirst = first;
        m_opaqueEnd = end;
        if (end - m_opaqueFirst > span.opaqueEnd - span.opaqueFirst) {
            span.opaqueFirst = m_opaqueFirst;
            span.opaqueEnd = end;
        }
    }

private:
    ImageRowSpans::Span* m_span = nullptr;
    bool m_any = false;
    // The opaque run the last runs are in.
    int m_opaqueFirst = 0;
    int m_opaqueEnd = -1;
};

bool fillAlone(QImage& image, const QPainterPath& path, const QTransform& transform, const QColor& color, bool clear,
               ImageRowSpans::Spans& spans)
{
    const QImage::Format format = image.format();
    if (!applies(format, transform) || image.devicePixelRatio() != 1)
        return false;
    const int width = image.width(), height = image.height();
    const std::uint32_t pixel = pixelOf(color, format);
    uchar* bits = image.isNull() ? nullptr : image.bits();
    const qsizetype stride = image.bytesPerLine();
    const auto line = [&](int row) { return reinterpret_cast<std::uint32_t*>(bits + row * stride); };
    spans.assign(std::size_t(std::max(height, 0)), ImageRowSpans::Span{width, width, width, width});
    // Rows before `written` hold their bytes.
    int written = 0;
    int current = -1;
    SpanOfRuns told;
    const auto clearRowsTo = [&](int end) {
        for (; written < end; ++written) {
            if (!clear)
                std::fill_n(line(written), width, 0u);
        }
    };
    const bool made = eachCoverageRun(path, transform, width, height, [&](int row, int first, int end, int coverage) {
        if (row != current) {
            clearRowsTo(row);
            written = row + 1;
            current = row;
            told.startRow(spans[std::size_t(row)]);
        }
        const std::uint32_t value = coverage == 0     ? 0
                                    : coverage == 255 ? pixel
                                                      : byteTimes(pixel, std::uint32_t(coverage));
        if (value >> 24 == 0) {
            if (!clear)
                std::fill_n(line(row) + first, end - first, 0u);
            return;
        }
        fillPixels(line(row) + first, end - first, value);
        told.add(first, end, value >> 24 == 255);
    });
    if (!made) {
        spans.clear();
        return false;
    }
    clearRowsTo(height);
    return true;
}

std::optional<CoverageRows> CoverageRows::of(const QPainterPath& path, const QTransform& transform, const QColor& color,
                                             QSize size, QImage::Format format)
{
    if (!applies(format, transform) || size.isEmpty())
        return std::nullopt;
    const std::uint32_t pixel = pixelOf(color, format);
    CoverageRows rows;
    rows.m_size = size;
    rows.m_rowStarts.assign(std::size_t(size.height()) + 1, 0);
    rows.m_reaches.assign(std::size_t(size.height()), ImageRowSpans::Span{});
    int lastRow = -1;
    SpanOfRuns told;
    const auto closeRowsTo = [&](int row) {
        for (int r = lastRow + 1; r <= row; ++r)
            rows.m_rowStarts[std::size_t(r)] = std::uint32_t(rows.m_runs.size());
        lastRow = row;
        if (row < size.height())
            told.startRow(rows.m_reaches[std::size_t(row)]);
    };
    const bool made =
        eachCoverageRun(path, transform, size.width(), size.height(), [&](int row, int first, int end, int coverage) {
            if (row != lastRow)
                closeRowsTo(row);
            if (coverage == 0)
                return;
            const std::uint32_t value = coverage == 255 ? pixel : byteTimes(pixel, std::uint32_t(coverage));
            if (value == 0)
                return;
            told.add(first, end, value >> 24 == 255);
            // A pixel touched by an edge may hold what the run after it does.
            const bool continues = rows.m_runs.size() > rows.m_rowStarts[std::size_t(row)]
                                   && rows.m_runs.back().end == first && rows.m_runs.back().pixel == value;
            if (continues)
                rows.m_runs.back().end = end;
            else
                rows.m_runs.push_back({first, end, value});
        });
    if (!made)
        return std::nullopt;
    closeRowsTo(size.height());
    // Kept between composites and counted against their budget by what
    // they hold: the runs' spare room would be counted too.
    rows.m_runs.shrink_to_fit();
    return rows;
}

void CoverageRows::layRow(int y, int left, int right, std::uint32_t* out) const
{
    // Cleared whole, then the runs: one clearing of the row costs less
    // than the pieces between the runs cleared apart.
    std::fill(out, out + (right - left), 0u);
    if (y < 0 || y >= m_size.height())
        return;
    const std::uint32_t begin = m_rowStarts[std::size_t(y)], end = m_rowStarts[std::size_t(y) + 1];
    for (std::uint32_t i = begin; i < end; ++i) {
        const Run& run = m_runs[i];
        const int first = std::max(run.first, left), last = std::min(run.end, right);
        if (first < last)
            fillPixels(out + (first - left), last - first, run.pixel);
    }
}

ImageRowSpans::Span CoverageRows::reachOf(int y) const
{
    return y < 0 || y >= m_size.height() ? ImageRowSpans::Span{} : m_reaches[std::size_t(y)];
}

std::size_t CoverageRows::bytes() const
{
    return sizeof(*this) + m_runs.capacity() * sizeof(Run) + m_rowStarts.capacity() * sizeof(std::uint32_t)
           + m_reaches.capacity() * sizeof(ImageRowSpans::Span);
}

} // namespace nilt::CoveragePathFill
