/*
 * Replaces colours by the smallest, largest or middle value of a square window, keeping each
 * pixel's own alpha. Minimum and maximum run along rows into an intermediate image and then down
 * its columns, which works because the extreme of row extremes is the extreme of the square. A
 * median cannot be split that way, so each band slides three channel histograms over the full
 * square. The reach functions share their radius helpers with the kernels.
 */
#include "platform/ParallelRows.h"
#include "render/filters/ImageEditorFilterKernelSupport.h"
#include "render/filters/ImageEditorFilterKernels.h"
#include "render/filters/ImageEditorSlidingWindow.h"

#include <array>

namespace nilt::ImageEditorFilterKernels {

using namespace FilterKernelSupport;

// Takes a copy because nth_element reorders it. An even count gives the upper middle value: 1, 2,
// 3, 4 yields 3. An empty list yields 0.
double medianValue(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

namespace {

// The extremum of each window [i − r, i + r] ∩ [0, count) of a line read with
// `stride`, by a monotonic queue of positions: every value enters and leaves
// once, whatever r.
template <bool IsMaximum>
void slidingExtremum(const uint8_t* in, uint8_t* out, int count, int stride, int r, std::vector<int>& queue)
{
    // The caller's buffer is reused from line to line to save allocations. Every position is
    // queued once, so count entries are enough, and old contents are never read because head and
    // tail restart at 0.
    queue.resize(size_t(count));
    int head = 0;
    int tail = 0;
    // Equal values also push out the older one, since the newer stays in the window longer.
    auto worse = [](uint8_t queued, uint8_t incoming) { return IsMaximum ? queued <= incoming : queued >= incoming; };
    int next = 0;
    for (int i = 0; i < count; ++i) {
        const int last = std::min(count - 1, i + r);
        for (; next <= last; ++next) {
            const uint8_t v = in[size_t(next) * stride];
            // Queued values stay ordered with the best in front. For a maximum over 5, 3, 4, the 4
            // drops the 3 and leaves 5, 4: the 3 could never win again while the 4 is there.
            while (tail > head && worse(in[size_t(queue[size_t(tail - 1)]) * stride], v))
                --tail;
            queue[size_t(tail++)] = next;
        }
        // Drops positions left of the window. The queue cannot run empty, because the newest
        // position queued is at i or beyond.
        while (queue[size_t(head)] < i - r)
            ++head;
        // Input and output must be separate memory, as later windows still read positions already
        // written here.
        out[size_t(i) * stride] = in[size_t(queue[size_t(head)]) * stride];
    }
}

// The column pass reads rows from every band, so the whole row pass must be done before it starts.
template <bool IsMaximum>
void morphology(const QImage& source, QImage& out, int r)
{
    const int width = source.width();
    const int height = source.height();
    const uint8_t* in = source.constBits();
    QImage rows = source.copy();
    uint8_t* mid = rows.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        std::vector<int> queue;
        for (int y = first; y < end; ++y) {
            for (int c = 0; c < 3; ++c)
                slidingExtremum<IsMaximum>(in + size_t(y) * width * 4 + c, mid + size_t(y) * width * 4 + c, width, 4, r,
                                           queue);
        }
    });
    uint8_t* bytes = out.bits();
    // Columns in bands of whole columns keep each column's work on one thread.
    parallelRows(width, std::max(1, (1 << 14) / std::max(1, height)), [&](int first, int end) {
        std::vector<int> queue;
        for (int x = first; x < end; ++x) {
            for (int c = 0; c < 3; ++c)
                slidingExtremum<IsMaximum>(mid + size_t(x) * 4 + c, bytes + size_t(x) * 4 + c, height, width * 4, r,
                                           queue);
        }
    });
    // Each channel's extreme ignores alpha, so a maximum can bring a bright colour into a
    // translucent pixel. A colour of 200 over alpha 128 is cut to 128 to stay valid premultiplied.
    for (qsizetype i = 0; i < qsizetype(width) * height; ++i) {
        uint8_t* p = bytes + i * 4;
        const uint8_t alpha = in[i * 4 + 3];
        p[0] = std::min(p[0], alpha);
        p[1] = std::min(p[1], alpha);
        p[2] = std::min(p[2], alpha);
        p[3] = alpha;
    }
}

} // namespace

namespace {

// The fallback radius runs from 1 pixel at t = 0 to 5 at t = 1, before scaling.
int morphologyWindowRadius(const Settings& settings, double t, int limit)
{
    const Settings n = normalized(settings);
    const double rho = n.morphologyRadius.value_or(4 * t + 1);
    return roundedPixels(rho * n.renderingScale, 1, limit);
}

// A small scale can round the radius to 0, where the window would be the pixel itself; it is
// raised to 1 so the filter still acts.
int medianWindowRadius(double t, double renderingScale, int limit)
{
    const double rho = t < 0.5 ? 1 : 2;
    const int r = roundedPixels(rho * renderingScale, 0, limit);
    return r <= 0 ? 1 : r;
}

} // namespace

int minimumMaximumReach(const Settings& settings, double t, QSize pixels)
{
    return morphologyWindowRadius(settings, t, std::max(pixels.width(), pixels.height()));
}

int medianReach(double t, double renderingScale, QSize pixels)
{
    return medianWindowRadius(t, renderingScale, std::max(pixels.width(), pixels.height()));
}

Result applyMinimumMaximum(const PlatformImage& image, const Settings& settings, double t, bool isMaximum)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int r = morphologyWindowRadius(settings, t, std::max(source->width(), source->height()));
    QImage out = outputPixels(*source);
    if (isMaximum)
        morphology<true>(*source, out, r);
    else
        morphology<false>(*source, out, r);
    return resultImage(image, std::move(out));
}

namespace {

// A 256-bin histogram of one channel that tracks its median as the window
// slides (Huang): the median moves only as far as the values that came and
// went, so a step costs a few bins, not 256.
struct MedianHistogram {
    std::array<int, 256> counts{};
    int total = 0;
    int median = 0;
    // Leaves out the median's own bin. Both add and remove must keep this exact, since value()
    // trusts it instead of recounting.
    int below = 0; // values < median

    // The median itself stays put here, so many values can come and go before value() moves it
    // once.
    void add(uint8_t v)
    {
        ++counts[v];
        ++total;
        if (v < median)
            ++below;
    }
    void remove(uint8_t v)
    {
        --counts[v];
        --total;
        if (v < median)
            --below;
    }
    // The value at sorted index total / 2.
    int value()
    {
        // Needs at least one value, or the upward loop finds no bin to stop at. For 10, 20, 20, 30
        // the index is 2: at 20, one value lies below and two are in the bin, and 1 + 2 exceeds 2,
        // so the median is 20.
        const int k = total / 2;
        // Walks down while too many values lie below, then up while too few are covered. If the
        // first loop moves, the second has nothing left to do.
        while (below > k) {
            --median;
            below -= counts[size_t(median)];
        }
        while (below + counts[size_t(median)] <= k) {
            below += counts[size_t(median)];
            ++median;
        }
        return median;
    }
};

} // namespace

Result applyMedian(const PlatformImage& image, double t, double renderingScale)
{
    auto source = sourcePixels(image);
    if (!source)
        return std::nullopt;
    const int width = source->width();
    const int height = source->height();
    const int r = medianWindowRadius(t, renderingScale, std::max(width, height));
    QImage out = outputPixels(*source);
    const uint8_t* in = source->constBits();
    uint8_t* bytes = out.bits();
    parallelRows(height, bandRows(width), [&](int first, int end) {
        std::array<MedianHistogram, 3> channels{};
        snakeWindow(
            width, height, r, first, end,
            [&](std::size_t i, int sign) {
                // Reads the source, not the output, so pixels already filtered never feed into
                // later windows.
                const uint8_t* p = in + i * 4;
                for (int c = 0; c < 3; ++c) {
                    if (sign > 0)
                        channels[size_t(c)].add(p[c]);
                    else
                        channels[size_t(c)].remove(p[c]);
                }
            },
            [&](int x, int y) {
                uint8_t* p = bytes + (size_t(y) * width + x) * 4;
                const double a = unit(p[3]);
                for (int c = 0; c < 3; ++c) {
                    const double own = unit(p[c]);
                    const double m = unit(uint8_t(channels[size_t(c)].value()));
                    // t also sets the blend: a channel at 0.2 with a median of 0.6 and t = 0.25
                    // becomes 0.3.
                    p[c] = storedByte(clampedColor(own + (m - own) * t, a));
                }
            });
    });
    return resultImage(image, std::move(out));
}

} // namespace nilt::ImageEditorFilterKernels
