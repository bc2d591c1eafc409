// Compositing benchmarks: our blend kernels against pixman and QPainter on
// the same 4096 x 4096 premultiplied RGBA buffers. Each benchmark times our
// kernel and then, for the same number of rounds, the other two, and reports
// their times divided by ours ("xPixman" 2 means we take half pixman's time).
// The second argument is the thread count: 1, or every core. pixman and
// QPainter are single-threaded, so with all cores they get the same row bands
// on the same threads as ours. pixman is compared where it has the same
// blend mode (its PDF separable and HSL modes, and OVER for normal); its ADD
// is plain premultiplied addition, not linear dodge, so it is left out.

#include "platform/ParallelRows.h"
#include "render/ImageEditorBlendRows.h"
#include "render/ImageEditorImageBlend.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#ifdef NILT_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;
constexpr int blendSide = 4096;

uint32_t hash(uint32_t x, uint32_t y)
{
    uint32_t t = x * 374761393u + y * 668265263u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

struct Layer {
    QImage image;
    QRect bounds;
};

// An opaque photo-like background: smooth gradients with a little noise.
QImage backgroundImage(uint32_t seed)
{
    QImage image(blendSide, blendSide, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < blendSide; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < blendSide; ++x, p += 4) {
            const uint32_t n = hash(uint32_t(x) + seed, uint32_t(y)) & 15;
            p[0] = uint8_t((x / 17 + n) & 255);
            p[1] = uint8_t((y / 19 + n * 3) & 255);
            p[2] = uint8_t(((x + y) / 37 + n) & 255);
            p[3] = 255;
        }
    }
    return image;
}

// Realistic layer content: transparent around a few opaque shapes whose
// edges fade out softly.
Layer shapesLayer(std::mt19937& random)
{
    Layer layer{QImage(blendSide, blendSide, QImage::Format_RGBA8888_Premultiplied), {}};
    layer.image.fill(Qt::transparent);
    QPainter painter(&layer.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    std::uniform_int_distribution<int> position(0, blendSide - 1);
    std::uniform_int_distribution<int> extent(200, 1400);
    std::uniform_int_distribution<int> channel(0, 255);
    for (int i = 0; i < 5; ++i) {
        const QRect rect(position(random) - 400, position(random) - 400, extent(random), extent(random));
        const QColor color(channel(random), channel(random), channel(random));
        QRadialGradient gradient(rect.center(), std::max(rect.width(), rect.height()) / 2.0);
        gradient.setColorAt(0, color);
        gradient.setColorAt(0.85, color);
        gradient.setColorAt(1, QColor(color.red(), color.green(), color.blue(), 0));
        painter.setBrush(gradient);
        if (i % 2)
            painter.drawEllipse(rect);
        else
            painter.drawRoundedRect(rect, 40, 40);
        layer.bounds |= rect;
    }
    layer.bounds &= layer.image.rect();
    return layer;
}

// Every pixel semi-transparent (alpha 20...235), colours varying.
Layer semiTransparentLayer(uint32_t seed)
{
    Layer layer{QImage(blendSide, blendSide, QImage::Format_RGBA8888_Premultiplied), QRect(0, 0, blendSide, blendSide)};
    for (int y = 0; y < blendSide; ++y) {
        uint8_t* p = layer.image.scanLine(y);
        for (int x = 0; x < blendSide; ++x, p += 4) {
            const uint32_t h = hash(uint32_t(x / 8) + seed, uint32_t(y / 8));
            const int alpha = 20 + int(((x + y + int(seed)) / 16 + (h & 31)) % 216);
            p[0] = uint8_t(((h >> 8) & 255) * alpha / 255);
            p[1] = uint8_t(((x / 16) & 255) * alpha / 255);
            p[2] = uint8_t(((y / 16) & 255) * alpha / 255);
            p[3] = uint8_t(alpha);
        }
    }
    return layer;
}

const std::vector<Layer>& realisticLayers()
{
    static const std::vector<Layer> layers = [] {
        std::vector<Layer> result;
        std::mt19937 random(7);
        result.push_back({backgroundImage(1), QRect(0, 0, blendSide, blendSide)});
        for (int i = 1; i < 10; ++i)
            result.push_back(shapesLayer(random));
        return result;
    }();
    return layers;
}

const std::vector<Layer>& semiTransparentLayers()
{
    static const std::vector<Layer> layers = [] {
        std::vector<Layer> result;
        for (uint32_t i = 0; i < 10; ++i)
            result.push_back(semiTransparentLayer(i * 977));
        return result;
    }();
    return layers;
}

// The pair of the per-mode benchmarks, as the compositor meets it: an opaque
// backdrop, and a source that is opaque on three quarters of its pixels, with
// transparent holes (12%) whose edges fade softly (11%).
const std::pair<QImage, QImage>& modePair()
{
    static const std::pair<QImage, QImage> pair = [] {
        QImage source = backgroundImage(99);
        for (int y = 0; y < blendSide; ++y) {
            uint8_t* p = source.scanLine(y);
            for (int x = 0; x < blendSide; ++x, p += 4) {
                const double cx = x % 512 - 256;
                const double cy = y % 512 - 256;
                const double r = std::sqrt(cx * cx + cy * cy);
                if (r >= 140)
                    continue;
                const int alpha = r < 100 ? 0 : int((r - 100) / 40 * 255);
                for (int c = 0; c < 3; ++c)
                    p[c] = uint8_t(p[c] * alpha / 255);
                p[3] = uint8_t(alpha);
            }
        }
        return std::pair{backgroundImage(5), source};
    }();
    return pair;
}

// The same backdrop under a source whose every pixel is semi-transparent:
// the compositor's slowest case, with no opaque run to take a shortcut.
const std::pair<QImage, QImage>& semiTransparentPair()
{
    static const std::pair<QImage, QImage> pair{backgroundImage(5), semiTransparentLayer(99).image};
    return pair;
}

class BlendThreadLimit {
public:
    explicit BlendThreadLimit(int threads) : m_saved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~BlendThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(m_saved); }

private:
    int m_saved;
};

int threadsFor(const benchmark::State& state)
{
    return state.range(1) == 0 ? QThread::idealThreadCount() : int(state.range(1));
}

// Row bands of a rect on the current thread count, for the single-threaded
// libraries.
template <typename Work>
void bands(const QRect& rect, Work&& work)
{
    parallelRows(rect.height(), 64,
                 [&](int first, int end) { work(QRect(rect.left(), rect.top() + first, rect.width(), end - first)); });
}

#ifdef NILT_HAVE_PIXMAN
pixman_image_t* pixmanView(const QImage& image)
{
    return pixman_image_create_bits(PIXMAN_a8b8g8r8, image.width(), image.height(),
                                    reinterpret_cast<uint32_t*>(const_cast<uchar*>(image.constBits())),
                                    int(image.bytesPerLine()));
}

// Below full opacity through a solid mask of the opacity, pixman's own form.
void pixmanComposite(pixman_op_t op, const QImage& source, QImage& target, const QRect& rect, double opacity = 1)
{
    pixman_image_t* src = pixmanView(source);
    pixman_image_t* dst = pixmanView(target);
    const pixman_color_t solid{0, 0, 0, uint16_t(std::lround(opacity * 0xffff))};
    pixman_image_t* mask = opacity < 1 ? pixman_image_create_solid_fill(&solid) : nullptr;
    bands(rect, [&](const QRect& band) {
        pixman_image_composite32(op, src, mask, dst, band.x(), band.y(), 0, 0, band.x(), band.y(), band.width(),
                                 band.height());
    });
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

std::optional<pixman_op_t> pixmanOperation(M mode)
{
    static const std::map<M, pixman_op_t> table{
        {M::normal, PIXMAN_OP_OVER},
        {M::multiply, PIXMAN_OP_MULTIPLY},
        {M::screen, PIXMAN_OP_SCREEN},
        {M::overlay, PIXMAN_OP_OVERLAY},
        {M::darken, PIXMAN_OP_DARKEN},
        {M::lighten, PIXMAN_OP_LIGHTEN},
        {M::colorDodge, PIXMAN_OP_COLOR_DODGE},
        {M::colorBurn, PIXMAN_OP_COLOR_BURN},
        {M::hardLight, PIXMAN_OP_HARD_LIGHT},
        {M::softLight, PIXMAN_OP_SOFT_LIGHT},
        {M::difference, PIXMAN_OP_DIFFERENCE},
        {M::exclusion, PIXMAN_OP_EXCLUSION},
        {M::hue, PIXMAN_OP_HSL_HUE},
        {M::saturation, PIXMAN_OP_HSL_SATURATION},
        {M::color, PIXMAN_OP_HSL_COLOR},
        {M::luminosity, PIXMAN_OP_HSL_LUMINOSITY},
    };
    const auto it = table.find(mode);
    return it == table.end() ? std::nullopt : std::optional(it->second);
}
#endif

std::optional<QPainter::CompositionMode> painterOperation(M mode)
{
    using C = QPainter::CompositionMode;
    static const std::map<M, C> table{
        {M::normal, C::CompositionMode_SourceOver},     {M::multiply, C::CompositionMode_Multiply},
        {M::screen, C::CompositionMode_Screen},         {M::overlay, C::CompositionMode_Overlay},
        {M::darken, C::CompositionMode_Darken},         {M::lighten, C::CompositionMode_Lighten},
        {M::colorDodge, C::CompositionMode_ColorDodge}, {M::colorBurn, C::CompositionMode_ColorBurn},
        {M::hardLight, C::CompositionMode_HardLight},   {M::softLight, C::CompositionMode_SoftLight},
        {M::difference, C::CompositionMode_Difference}, {M::exclusion, C::CompositionMode_Exclusion},
        {M::linearDodge, C::CompositionMode_Plus},
    };
    const auto it = table.find(mode);
    return it == table.end() ? std::nullopt : std::optional(it->second);
}

void painterComposite(QPainter::CompositionMode operation, const QImage& source, QImage& target, const QRect& rect,
                      double opacity = 1)
{
    uchar* bits = target.bits();
    bands(rect, [&](const QRect& band) {
        // A view of the band's rows, so each thread paints only its own.
        QImage view(bits + band.y() * target.bytesPerLine(), target.width(), band.height(), target.bytesPerLine(),
                    target.format());
        QPainter painter(&view);
        painter.setCompositionMode(operation);
        painter.setOpacity(opacity);
        painter.drawImage(QPoint(band.x(), 0), source, QRect(band.x(), band.y(), band.width(), band.height()));
    });
}

using Contenders = std::vector<std::pair<std::string, std::function<void()>>>;

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the benchmark loop on ours, then a few rounds of ours and every
// contender in turn, and reports each contender's best round divided by our
// best: rounds that alternate and keep the minimum stand up to a busy machine.
void compare(benchmark::State& state, const std::function<void()>& ours, const Contenders& contenders)
{
    ours();
    for (auto _ : state)
        ours();
    std::vector<double> best(contenders.size() + 1, 1e300);
    for (int round = 0; round < 5; ++round) {
        best[0] = std::min(best[0], secondsOf(ours));
        for (size_t i = 0; i < contenders.size(); ++i)
            best[i + 1] = std::min(best[i + 1], secondsOf(contenders[i].second));
    }
    state.counters["oursBestMs"] = best[0] * 1000;
    for (size_t i = 0; i < contenders.size(); ++i)
        state.counters[contenders[i].first] = best[i + 1] / best[0];
}

// pixman as it is, on one thread, whatever the thread count of the run.
template <typename Work>
std::function<void()> singleThreaded(Work work)
{
    return [work] {
        const BlendThreadLimit limit(1);
        work();
    };
}

// The layers put one after another over a cleared canvas, each normal at
// the opacity the first argument gives in percent (0 for full), as a merge
// of each onto the layer below puts it.
void stackComposite(benchmark::State& state, const std::vector<Layer>& layers)
{
    const BlendThreadLimit limit(threadsFor(state));
    const double opacity = state.range(0) == 0 ? 1.0 : double(state.range(0)) / 100;
    QImage canvas(blendSide, blendSide, QImage::Format_RGBA8888_Premultiplied);
    const auto ours = [&] {
        canvas.fill(Qt::transparent);
        PlatformImage backdrop(QSizeF(blendSide, blendSide), canvas);
        canvas = QImage(); // the backdrop's handle is the only one: blend in place
        for (const Layer& layer : layers)
            backdrop =
                *compositeImage(std::move(backdrop), PlatformImage(layer.image), M::normal, opacity, layer.bounds);
        canvas = backdrop.bitmap;
        benchmark::DoNotOptimize(canvas.constBits());
    };
    Contenders contenders;
#ifdef NILT_HAVE_PIXMAN
    const auto pixman = [&] {
        canvas.fill(Qt::transparent);
        for (const Layer& layer : layers)
            pixmanComposite(PIXMAN_OP_OVER, layer.image, canvas, layer.bounds, opacity);
    };
    contenders.emplace_back("xPixman", pixman);
    if (state.range(1) != 1)
        contenders.emplace_back("xPixman1T", singleThreaded(pixman));
#endif
    contenders.emplace_back("xQPainter", [&] {
        canvas.fill(Qt::transparent);
        for (const Layer& layer : layers)
            painterComposite(QPainter::CompositionMode_SourceOver, layer.image, canvas, layer.bounds, opacity);
    });
    compare(state, ours, contenders);
}

void BM_NormalCompositeRealistic(benchmark::State& state) { stackComposite(state, realisticLayers()); }
void BM_NormalCompositeSemiTransparent(benchmark::State& state) { stackComposite(state, semiTransparentLayers()); }

void blendMode(benchmark::State& state, const std::pair<QImage, QImage>& images)
{
    const M mode = M(state.range(0));
    // The layer's opacity in percent: pixman's operation takes it as a
    // solid mask, QPainter's as the painter's opacity.
    const double opacity = double(state.range(2)) / 100;
    state.SetLabel(toString(mode).toStdString());
    const BlendThreadLimit limit(threadsFor(state));
    const auto& [backdropImage, sourceImage] = images;
    const PlatformImage source(sourceImage);
    const QRect whole(0, 0, blendSide, blendSide);
    QImage target = backdropImage.copy();
    // Each round blends into a fresh copy of the backdrop, for all three.
    const auto reset = [&] {
        std::memcpy(target.bits(), backdropImage.constBits(), size_t(backdropImage.sizeInBytes()));
    };
    const auto ours = [&] {
        reset();
        PlatformImage backdrop(QSizeF(blendSide, blendSide), target);
        target = QImage();
        target = compositeImage(std::move(backdrop), source, mode, opacity)->bitmap;
        benchmark::DoNotOptimize(target.constBits());
    };
    Contenders contenders;
#ifdef NILT_HAVE_PIXMAN
    if (const auto op = pixmanOperation(mode)) {
        const auto pixman = [&, op = *op] {
            reset();
            pixmanComposite(op, sourceImage, target, whole, opacity);
        };
        contenders.emplace_back("xPixman", pixman);
        if (state.range(1) != 1)
            contenders.emplace_back("xPixman1T", singleThreaded(pixman));
    }
#endif
    if (const auto op = painterOperation(mode)) {
        contenders.emplace_back("xQPainter", [&, op = *op] {
            reset();
            painterComposite(op, sourceImage, target, whole, opacity);
        });
    }
    compare(state, ours, contenders);
}

// Small layers at 90 % in `mode` over an opaque canvas, each `pixels` wide,
// their rows blended one call a row as a composite of thousands of small shapes
// meets them: at a hundred pixels or so what a call costs before its first
// pixel counts as much as its pixels. Held equal: the layers (soft rims
// around an opaque core, sixteen at their own places on the canvas), one
// thread, and each peer at its best on them: one call a layer, pixman's
// operation with a solid mask of the opacity, QPainter's drawImage at that
// opacity on a painter made once.
void BM_BlendShortRows(benchmark::State& state)
{
    const M mode = M(state.range(0));
    const int pixels = int(state.range(1));
    constexpr int rows = 256;
    constexpr int width = 2048;
    constexpr int layers = 16;
    QImage source(pixels, rows, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rows; ++y) {
        uchar* p = source.scanLine(y);
        for (int x = 0; x < pixels; ++x, p += 4) {
            const int edge = std::min(x, pixels - 1 - x);
            const int alpha = std::clamp(16 + 24 * edge + (y % 7), 0, 255);
            p[0] = uchar((x * 7 + y) % (alpha + 1));
            p[1] = uchar((x * 13 + 3 * y) % (alpha + 1));
            p[2] = uchar(alpha / 2);
            p[3] = uchar(alpha);
        }
    }
    QImage canvas(width, rows, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < rows; ++y) {
        uchar* p = canvas.scanLine(y);
        for (int x = 0; x < width; ++x, p += 4) {
            p[0] = uchar(x);
            p[1] = uchar(x * 3 + y);
            p[2] = uchar(200 - x % 100);
            p[3] = 255;
        }
    }
    const auto columnOf = [&](int layer) { return layer * 97 % (width - pixels + 1); };
    const ImageEditorBlendRows blend(mode, 0.9, qint64(1) << 20);
    const auto ours = [&] {
        for (int layer = 0; layer < layers; ++layer) {
            const int x = columnOf(layer);
            for (int y = 0; y < rows; ++y)
                blend.blendRowOntoValid(canvas.scanLine(y) + 4 * x, source.constScanLine(y), pixels, x, y);
        }
    };
    Contenders contenders;
#ifdef NILT_HAVE_PIXMAN
    pixman_image_t* pixmanSource = pixmanView(source);
    pixman_image_t* pixmanCanvas = pixmanView(canvas);
    const pixman_color_t ninety{0, 0, 0, uint16_t(0.9 * 0xFFFF)};
    pixman_image_t* mask = pixman_image_create_solid_fill(&ninety);
    if (const auto operation = pixmanOperation(mode)) {
        contenders.emplace_back("xPixman", [&, op = *operation] {
            for (int layer = 0; layer < layers; ++layer)
                pixman_image_composite32(op, pixmanSource, mask, pixmanCanvas, 0, 0, 0, 0, columnOf(layer), 0, pixels,
                                         rows);
        });
    }
#endif
    QPainter painter(&canvas);
    painter.setOpacity(0.9);
    painter.setCompositionMode(painterOperation(mode).value_or(QPainter::CompositionMode_SourceOver));
    contenders.emplace_back("xQPainter", [&] {
        for (int layer = 0; layer < layers; ++layer)
            painter.drawImage(QPoint(columnOf(layer), 0), source);
    });
    compare(state, ours, contenders);
    state.SetItemsProcessed(state.iterations() * layers * rows * pixels);
    painter.end();
#ifdef NILT_HAVE_PIXMAN
    pixman_image_unref(mask);
    pixman_image_unref(pixmanCanvas);
    pixman_image_unref(pixmanSource);
#endif
}

void BM_BlendMode(benchmark::State& state) { blendMode(state, modePair()); }
void BM_BlendModeSemiTransparent(benchmark::State& state) { blendMode(state, semiTransparentPair()); }

void threadArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"", "threads"});
    for (const int opacity : {0, 70})
        for (const int threads : {1, 0})
            benchmark->Args({opacity, threads});
}

void modeArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"mode", "threads", "opacity"});
    for (const int threads : {1, 0}) {
        for (const int opacity : {100, 70}) {
            for (int mode = 0; mode < 28; ++mode)
                benchmark->Args({mode, threads, opacity});
        }
    }
}

BENCHMARK(BM_NormalCompositeRealistic)->Apply(threadArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NormalCompositeSemiTransparent)->Apply(threadArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendMode)->Apply(modeArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlendShortRows)
    ->ArgNames({"mode", "pixels"})
    ->ArgsProduct({{int(M::normal), int(M::multiply)}, {8, 24, 120, 1000}});
// The four HSL modes, whose per-pixel work is the heaviest, and the three
// that divide, whose kernels take every alpha apart from opaque pairs.
BENCHMARK(BM_BlendModeSemiTransparent)
    ->ArgNames({"mode", "threads", "opacity"})
    ->ArgsProduct({{int(M::hue), int(M::saturation), int(M::color), int(M::luminosity), int(M::colorDodge),
                    int(M::colorBurn), int(M::vividLight)},
                   {1, 0},
                   {100}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace nilt
