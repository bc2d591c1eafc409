// The document composite through the real compositor: a 4096 x 4096
// document of 10 pixel layers in `normal`, rendered by renderedImage, against
// the same layers put together by pixman and by QPainter in the same way our
// compositor does it. Held equal: the canvas's rows are split over the same
// parallelRows split, each band of rows is finished through every layer
// before the next one starts, the opaque bottom layer is copied into the
// band (pixman SRC, QPainter Source; over a clear band that is what OVER
// gives) and every other layer is blended over it (OVER, SourceOver) for the
// rows of the band it covers; the peers write into one canvas made before
// timing, as ours reuses its pooled canvas, and theirs is taken from that
// same pool, so all three write the same kind of memory. Every layer's
// bitmap is made as the editor makes a new layer's, so its rows start where
// a layer's would, and all three read those same bitmaps. Ours takes a band of one row
// through every layer; the peers take the rows a 256 KB band holds, their
// best (bands of 16 and 64 KB are slower for both, of 1 and 4 MB no faster),
// each call's setup spread over many rows. Layers are cropped to their
// content, as the editor keeps them, and framed at their place on the
// canvas. Not held equal, as it is what ours does better: ours reads a
// layer row only between its first and last visible pixel (from spans it
// finds on its first composite of an image and keeps with it), does not
// read what lies under the opaque runs of normal layers above, asks the
// next row's layer pixels of memory while it stores a row, stores the
// columns only the bottom layer reaches straight from its pixels, and where
// normal layers at full opacity overlap densely (the all-semi-transparent
// document) carries each group of pixels through all of them in registers,
// blending from the bottom layer's pixels rather than from a copy of them;
// the peers are given the same whole layer rows as before, every pixel read
// (both skip the arithmetic of transparent source pixels themselves). "xPixman" is
// pixman's time divided by ours (2 means we take half its time), "xQPainter"
// likewise. The goals are set on one core (threads:1); with every core all
// three spread the bands over the same threads.
//
// Two yardsticks that do no compositing at all bound what memory allows:
// "xByteAdd" is a saturating byte add of every layer over the whole canvas,
// layer after layer (the traffic of any layer-by-layer composite), and
// "xByteAddBanded" the same add a band of rows at a time through every layer
// (each source byte read once, each canvas byte written once).
// Rounds of ours and every contender alternate, and each ratio is the median
// of the rounds' ratios, so a busy machine shifts all of them alike.

#include "ResidentBytes.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorDrawnImages.h"
#include "document/ImageEditorLayer.h"
#include "platform/ParallelRows.h"
#include "platform/PlatformImage.h"
#include "platform/WorkingFormat.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>
#include <QRadialGradient>
#include <QThread>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#ifdef NILT_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nilt {
namespace {

constexpr int side = 4096;

uint32_t noise(uint32_t x, uint32_t y)
{
    uint32_t t = x * 374761393u + y * 668265263u;
    t = (t ^ (t >> 13)) * 1274126177u;
    return t ^ (t >> 16);
}

ImageEditorLayer layerOf(const QImage& image, QPoint origin)
{
    ImageEditorLayer layer = ImageEditorLayer::make("layer", QSizeF(image.size()));
    layer.image = PlatformImage(image);
    layer.frame = QRectF(origin, QSizeF(image.size()));
    return layer;
}

// An opaque photo-like background: smooth gradients with a little noise
// (another photo for each seed).
ImageEditorLayer background(uint32_t seed = 0)
{
    QImage image = *makeWorkingBitmap(QSize(side, side));
    for (int y = 0; y < side; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < side; ++x, p += 4) {
            const uint32_t n = noise(uint32_t(x) + seed, uint32_t(y)) & 15;
            p[0] = uint8_t((x / 17 + n) & 255);
            p[1] = uint8_t((y / 19 + n * 3) & 255);
            p[2] = uint8_t(((x + y) / 37 + n) & 255);
            p[3] = 255;
        }
    }
    return layerOf(image, {0, 0});
}

// A few opaque shapes with soft edges, transparent around them, in an image
// cropped to their bounds.
ImageEditorLayer shapes(std::mt19937& random)
{
    std::uniform_int_distribution<int> position(0, side - 1600);
    std::uniform_int_distribution<int> extent(300, 1400);
    std::uniform_int_distribution<int> channel(0, 255);
    const QPoint origin(position(random), position(random));
    QImage image = *makeWorkingBitmap(QSize(1600, 1600));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    std::uniform_int_distribution<int> inner(0, 600);
    for (int i = 0; i < 4; ++i) {
        const QRect rect(inner(random), inner(random), extent(random) * 2 / 3, extent(random) * 2 / 3);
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
    }
    painter.end();
    return layerOf(image, origin);
}

// Every pixel semi-transparent (alpha 20...235), the whole canvas.
ImageEditorLayer semiTransparent(uint32_t seed)
{
    QImage image = *makeWorkingBitmap(QSize(side, side));
    for (int y = 0; y < side; ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < side; ++x, p += 4) {
            const uint32_t h = noise(uint32_t(x / 8) + seed, uint32_t(y / 8));
            const int alpha = 20 + int(((x + y + int(seed)) / 16 + (h & 31)) % 216);
            p[0] = uint8_t(((h >> 8) & 255) * alpha / 255);
            p[1] = uint8_t(((x / 16) & 255) * alpha / 255);
            p[2] = uint8_t(((y / 16) & 255) * alpha / 255);
            p[3] = uint8_t(alpha);
        }
    }
    return layerOf(image, {0, 0});
}

ImageEditorDocument documentOf(std::vector<ImageEditorLayer> layers)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(side, side);
    document.layers = std::move(layers);
    return document;
}

const ImageEditorDocument& realisticDocument()
{
    static const ImageEditorDocument document = [] {
        std::mt19937 random(7);
        std::vector<ImageEditorLayer> layers{background()};
        for (int i = 1; i < 10; ++i)
            layers.push_back(shapes(random));
        return documentOf(std::move(layers));
    }();
    return document;
}

const ImageEditorDocument& semiTransparentDocument()
{
    static const ImageEditorDocument document = [] {
        std::vector<ImageEditorLayer> layers;
        for (uint32_t i = 0; i < 10; ++i)
            layers.push_back(semiTransparent(i * 977));
        return documentOf(std::move(layers));
    }();
    return document;
}

ImageEditorLayer withBlend(ImageEditorLayer layer, ImageEditorBlendMode mode, double opacity)
{
    layer.blendMode = mode;
    layer.opacity = opacity;
    return layer;
}

// A soft round mask over the whole layer: opaque in the middle, fading to
// clear at the edges, as a vignette or a feathered selection leaves one.
ImageEditorLayer masked(ImageEditorLayer layer)
{
    QImage mask = *makeWorkingBitmap(layer.image.bitmap.size());
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    QRadialGradient gradient(QRectF(mask.rect()).center(), mask.width() / 2.0);
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(0.6, Qt::white);
    gradient.setColorAt(1, Qt::transparent);
    painter.fillRect(mask.rect(), gradient);
    painter.end();
    layer.setMask(PlatformImage(std::move(mask)));
    return layer;
}

// Documents whose layers carry an opacity, a blend mode or a mask
// (`kind`): 0, a photo at 70 % over the background; 1, six shape layers
// at 85 %; 2 and 3, a semi-transparent texture in multiply at 70 % and at
// 100 %; 4, all of that mixed as a designer's document has it: the
// texture in multiply at 70 %, six shape layers at 85 %, one in screen
// and one under a mask.
const ImageEditorDocument& documentWithOpacities(int kind)
{
    static const std::vector<ImageEditorDocument> documents = [] {
        using M = ImageEditorBlendMode;
        std::vector<ImageEditorDocument> made;
        made.push_back(documentOf({background(), withBlend(background(5113), M::normal, 0.7)}));
        std::mt19937 random(11);
        std::vector<ImageEditorLayer> shapeLayers{background()};
        for (int i = 0; i < 6; ++i)
            shapeLayers.push_back(withBlend(shapes(random), M::normal, 0.85));
        made.push_back(documentOf(shapeLayers));
        made.push_back(documentOf({background(), withBlend(semiTransparent(31), M::multiply, 0.7)}));
        made.push_back(documentOf({background(), withBlend(semiTransparent(31), M::multiply, 1)}));
        std::vector<ImageEditorLayer> mixed{background(), withBlend(semiTransparent(31), M::multiply, 0.7)};
        mixed.insert(mixed.end(), shapeLayers.begin() + 1, shapeLayers.end());
        mixed.push_back(withBlend(shapes(random), M::screen, 1));
        mixed.push_back(masked(shapes(random)));
        made.push_back(documentOf(std::move(mixed)));
        return made;
    }();
    return documents[std::size_t(kind)];
}

class ThreadLimit {
public:
    explicit ThreadLimit(int threads) : m_saved(QThreadPool::globalInstance()->maxThreadCount())
    {
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    }
    ~ThreadLimit() { QThreadPool::globalInstance()->setMaxThreadCount(m_saved); }

private:
    int m_saved;
};

// The rows of a 256 KB band of the canvas, the peers' band.
int bandRowsOf(int width) { return std::max(1, (1 << 18) / (4 * std::max(1, width))); }

// The canvas's rows split into bands, each handed to `band(top, bottom)`,
// over the pool as ours splits them.
void inBands(int height, int width, const std::function<void(int, int)>& band)
{
    const int bandRows = bandRowsOf(width);
    parallelRows(height, std::max(1, (1 << 15) / width), [&](int first, int end) {
        for (int top = first; top < end; top += bandRows)
            band(top, std::min(end, top + bandRows));
    });
}

// The canvas rows of [top, bottom) a layer covers, as [first, end) in the
// layer's own rows.
struct LayerRows {
    int first;
    int end;
};
LayerRows layerRows(const ImageEditorLayer& layer, int top, int bottom)
{
    const int y = int(layer.frame.y());
    const int height = layer.image.bitmap.height();
    return {std::clamp(top - y, 0, height), std::clamp(bottom - y, 0, height)};
}

// Whether the bottom layer is copied rather than blended (over a clear
// canvas OVER is SRC): here one as wide as the canvas, the peers' copy
// covering whole rows (ours copies any bottom layer in normal mode at full
// opacity; this document's is as wide as the canvas).
bool copiesBottom(const ImageEditorDocument& document, const QImage& canvas)
{
    const ImageEditorLayer& bottom = document.layers.front();
    return int(bottom.frame.x()) == 0 && bottom.image.bitmap.width() == canvas.width();
}

// The band's rows the copied bottom layer does not write, cleared (all of
// them when the bottom layer is blended rather than copied).
void clearUncopiedRows(const ImageEditorDocument& document, QImage& canvas, bool copies, int top, int bottom)
{
    const ImageEditorLayer& layer = document.layers.front();
    const LayerRows rows = layerRows(layer, top, bottom);
    const int y = int(layer.frame.y());
    const int copyTop = copies && rows.end > rows.first ? y + rows.first : bottom;
    const int copyEnd = copies && rows.end > rows.first ? y + rows.end : bottom;
    const size_t rowBytes = size_t(canvas.bytesPerLine());
    uchar* bits = canvas.bits();
    if (copyTop > top)
        std::memset(bits + size_t(top) * rowBytes, 0, rowBytes * size_t(copyTop - top));
    if (bottom > copyEnd)
        std::memset(bits + size_t(copyEnd) * rowBytes, 0, rowBytes * size_t(bottom - copyEnd));
}

#ifdef NILT_HAVE_PIXMAN
// The pixman operator of a layer's blend mode (the modes these documents
// use).
pixman_op_t pixmanOperator(ImageEditorBlendMode mode)
{
    switch (mode) {
    case ImageEditorBlendMode::multiply:
        return PIXMAN_OP_MULTIPLY;
    case ImageEditorBlendMode::screen:
        return PIXMAN_OP_SCREEN;
    case ImageEditorBlendMode::overlay:
        return PIXMAN_OP_OVERLAY;
    case ImageEditorBlendMode::darken:
        return PIXMAN_OP_DARKEN;
    case ImageEditorBlendMode::difference:
        return PIXMAN_OP_DIFFERENCE;
    default:
        return PIXMAN_OP_OVER;
    }
}

// pixman at its best on the same work as ours: each band cleared where the
// bottom layer does not reach, the bottom layer copied into it with SRC and
// every other layer blended over it with its mode's operator, band after
// band. A layer's opacity is a solid mask, and a layer mask is the mask
// itself (pixman applies either to the source in the same pass).
void pixmanComposite(const ImageEditorDocument& document, QImage& canvas)
{
    pixman_image_t* dst =
        pixman_image_create_bits(PIXMAN_a8b8g8r8, canvas.width(), canvas.height(),
                                 reinterpret_cast<uint32_t*>(canvas.bits()), int(canvas.bytesPerLine()));
    const auto bitsOf = [](const QImage& image) {
        return pixman_image_create_bits(PIXMAN_a8b8g8r8, image.width(), image.height(),
                                        reinterpret_cast<uint32_t*>(const_cast<uchar*>(image.constBits())),
                                        int(image.bytesPerLine()));
    };
    std::vector<pixman_image_t*> sources;
    std::vector<pixman_image_t*> masks;
    for (const ImageEditorLayer& layer : document.layers) {
        sources.push_back(bitsOf(layer.image.bitmap));
        if (layer.mask) {
            masks.push_back(bitsOf(layer.mask->bitmap));
        } else if (layer.opacity < 1) {
            const pixman_color_t alpha{0, 0, 0, uint16_t(std::lround(layer.opacity * 0xFFFF))};
            masks.push_back(pixman_image_create_solid_fill(&alpha));
        } else {
            masks.push_back(nullptr);
        }
    }
    const bool copies = copiesBottom(document, canvas);
    inBands(canvas.height(), canvas.width(), [&](int top, int bottom) {
        clearUncopiedRows(document, canvas, copies, top, bottom);
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const ImageEditorLayer& layer = document.layers[i];
            const LayerRows rows = layerRows(layer, top, bottom);
            const int y = int(layer.frame.y());
            if (rows.end <= rows.first)
                continue;
            const pixman_op_t op = i == 0 && copies ? PIXMAN_OP_SRC : pixmanOperator(layer.blendMode);
            pixman_image_composite32(op, sources[i], masks[i], dst, 0, rows.first, 0, rows.first, int(layer.frame.x()),
                                     y + rows.first, layer.image.bitmap.width(), rows.end - rows.first);
        }
    });
    for (pixman_image_t* image : sources)
        pixman_image_unref(image);
    for (pixman_image_t* image : masks) {
        if (image)
            pixman_image_unref(image);
    }
    pixman_image_unref(dst);
}
#endif

QPainter::CompositionMode painterMode(ImageEditorBlendMode mode)
{
    switch (mode) {
    case ImageEditorBlendMode::multiply:
        return QPainter::CompositionMode_Multiply;
    case ImageEditorBlendMode::screen:
        return QPainter::CompositionMode_Screen;
    case ImageEditorBlendMode::overlay:
        return QPainter::CompositionMode_Overlay;
    case ImageEditorBlendMode::darken:
        return QPainter::CompositionMode_Darken;
    case ImageEditorBlendMode::difference:
        return QPainter::CompositionMode_Difference;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

// QPainter at its best on the same work: one painter a band, on a view of
// the band's canvas rows, copying the bottom layer with Source and drawing
// every other layer over it in its mode with its opacity, band after band.
// QPainter takes no mask with a drawing: a masked layer's band rows are
// copied beside, kept by the mask with DestinationIn and drawn from there
// (ours makes a masked copy of the whole layer).
void painterComposite(const ImageEditorDocument& document, QImage& canvas)
{
    uchar* bits = canvas.bits();
    const bool copies = copiesBottom(document, canvas);
    inBands(canvas.height(), canvas.width(), [&](int top, int bottom) {
        QImage view(bits + qsizetype(top) * canvas.bytesPerLine(), canvas.width(), bottom - top, canvas.bytesPerLine(),
                    canvas.format());
        clearUncopiedRows(document, canvas, copies, top, bottom);
        QPainter painter(&view);
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const ImageEditorLayer& layer = document.layers[i];
            const LayerRows rows = layerRows(layer, top, bottom);
            if (rows.end <= rows.first)
                continue;
            painter.setCompositionMode(i == 0 && copies ? QPainter::CompositionMode_Source
                                                        : painterMode(layer.blendMode));
            painter.setOpacity(layer.opacity);
            const QImage& image = layer.image.bitmap;
            const QRect part(0, rows.first, image.width(), rows.end - rows.first);
            const QPoint at(int(layer.frame.x()), int(layer.frame.y()) + rows.first - top);
            if (!layer.mask) {
                painter.drawImage(at, image, part);
                continue;
            }
            thread_local QImage kept;
            if (kept.width() != part.width() || kept.height() < part.height())
                kept = QImage(part.width(), part.height(), image.format());
            QImage band(kept.bits(), part.width(), part.height(), kept.bytesPerLine(), kept.format());
            QPainter keeper(&band);
            keeper.setCompositionMode(QPainter::CompositionMode_Source);
            keeper.drawImage(QPoint(0, 0), image, part);
            keeper.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            keeper.drawImage(QPoint(0, 0), layer.mask->bitmap, part);
            keeper.end();
            painter.drawImage(at, band);
        }
    });
}

// Saturating byte add of a layer's rows [first, end) onto the canvas.
void addRows(const ImageEditorLayer& layer, QImage& canvas, int first, int end)
{
    const QImage& image = layer.image.bitmap;
    const int x = int(layer.frame.x());
    const int y = int(layer.frame.y());
    const int bytes = image.width() * 4;
    for (int row = first; row < end; ++row) {
        uint8_t* d = canvas.scanLine(y + row) + 4 * x;
        const uint8_t* s = image.constScanLine(row);
        int i = 0;
#if defined(__SSE2__)
        for (; i + 16 <= bytes; i += 16) {
            const __m128i sum = _mm_adds_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)),
                                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sum);
        }
#endif
        for (; i < bytes; ++i)
            d[i] = uint8_t(std::min(255, d[i] + s[i]));
    }
}

// Every layer added over the whole canvas, one after the other.
void byteAdd(const ImageEditorDocument& document, QImage& canvas)
{
    canvas.fill(Qt::transparent);
    for (const ImageEditorLayer& layer : document.layers)
        parallelRows(layer.image.bitmap.height(), 64, [&](int first, int end) { addRows(layer, canvas, first, end); });
}

// Every layer added a band of 16 canvas rows at a time (the layers here all
// cover the whole canvas).
void byteAddBanded(const ImageEditorDocument& document, QImage& canvas)
{
    const qsizetype rowBytes = canvas.bytesPerLine();
    parallelRows(canvas.height(), 64, [&](int first, int end) {
        for (int top = first; top < end; top += 16) {
            const int bottom = std::min(end, top + 16);
            std::memset(canvas.scanLine(top), 0, size_t(rowBytes) * size_t(bottom - top));
            for (const ImageEditorLayer& layer : document.layers)
                addRows(layer, canvas, top, bottom);
        }
    });
}

// The bottom layer's rows copied into the canvas with memcpy, in the bands
// and on the threads the peers use: the least any composite of the document
// writes and reads.
void copiedBottomFloor(const ImageEditorDocument& document, QImage& canvas)
{
    const QImage& bottom = document.layers.front().image.bitmap;
    const int height = std::min(bottom.height(), canvas.height());
    const std::size_t bytes = std::size_t(std::min(bottom.width(), canvas.width())) * 4;
    uchar* bits = canvas.bits();
    const qsizetype stride = canvas.bytesPerLine();
    inBands(height, canvas.width(), [&](int top, int end) {
        for (int y = top; y < end; ++y)
            std::memcpy(bits + qsizetype(y) * stride, bottom.constScanLine(y), bytes);
    });
}

double secondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The largest difference of any byte between two canvases of the same size
// and format.
int largestByteDifference(const QImage& one, const QImage& other)
{
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        const uchar* a = one.constScanLine(y);
        const uchar* b = other.constScanLine(y);
        for (int x = 0; x < 4 * one.width(); ++x)
            largest = std::max(largest, std::abs(int(a[x]) - int(b[x])));
    }
    return largest;
}

// `pause`: how long before each composite nothing runs, as between a
// window's frames; its helper threads sleep meanwhile, and each composite,
// ours and the peers' alike, pays their wake. Zero: back to back.
void documentComposite(benchmark::State& state, const ImageEditorDocument& document, bool withYardsticks,
                       std::chrono::milliseconds pause = {}, const ImageEditorDocument* peersDocument = nullptr)
{
    const ImageEditorDocument& theirs = peersDocument ? *peersDocument : document;
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    const ThreadLimit limit(threads);
    const auto ours = [&] {
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
    };
    ours();
    for (auto _ : state) {
        if (pause.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(pause);
            state.ResumeTiming();
        }
        ours();
    }
    const auto timed = [&](const std::function<void()>& work) {
        std::this_thread::sleep_for(pause);
        return secondsOf(work);
    };

    auto pooled = CanvasBufferPool::uninitializedBitmap(QSize(side, side));
    if (!pooled) {
        state.SkipWithError("no canvas for the peers");
        return;
    }
    QImage canvas = std::move(*pooled);
    canvas.fill(Qt::transparent);
    std::vector<std::pair<std::string, std::function<void()>>> contenders;
#ifdef NILT_HAVE_PIXMAN
    contenders.emplace_back("xPixman", [&] { pixmanComposite(theirs, canvas); });
#endif
    contenders.emplace_back("xQPainter", [&] { painterComposite(theirs, canvas); });
    // The floor: the bottom layer's bytes copied into the canvas, band by
    // band on the same threads, with nothing else done; below 1 where ours
    // costs more than that copy.
    contenders.emplace_back("xMemcpy", [&] { copiedBottomFloor(document, canvas); });
    if (withYardsticks) {
        contenders.emplace_back("xByteAdd", [&] { byteAdd(document, canvas); });
        contenders.emplace_back("xByteAddBanded", [&] { byteAddBanded(document, canvas); });
    }
    std::vector<double> oursSeconds;
    std::vector<std::vector<double>> ratios(contenders.size());
    for (int round = 0; round < (pause.count() > 0 ? 31 : 15); ++round) {
        const double mine = timed(ours);
        oursSeconds.push_back(mine);
        for (std::size_t i = 0; i < contenders.size(); ++i)
            ratios[i].push_back(timed(contenders[i].second) / mine);
    }
    state.counters["oursMs"] = median(oursSeconds) * 1000;
    for (std::size_t i = 0; i < contenders.size(); ++i)
        state.counters[contenders[i].first] = median(ratios[i]);
    // How far each peer's pixels lie from ours (the largest difference of
    // any byte), to show that all make the same picture.
    const PlatformImage composite = renderedImage(document);
    for (std::size_t i = 0; i < contenders.size() && !withYardsticks; ++i) {
        if (contenders[i].first == "xMemcpy")
            continue;
        contenders[i].second();
        state.counters["diff" + contenders[i].first.substr(1)] = largestByteDifference(composite.bitmap, canvas);
    }
}

void BM_DocumentCompositeRealistic(benchmark::State& state) { documentComposite(state, realisticDocument(), false); }
void BM_DocumentCompositeSemiTransparent(benchmark::State& state)
{
    documentComposite(state, semiTransparentDocument(), true);
}

// A designer's document of many small layers: the 4096² background and N
// shape layers of `shapeSide`² (opaque cores with soft rims, clear corners,
// each its own bitmap), spread over the canvas at random, in `mode` at
// `opacity` percent. At full opacity normal's cores hide what lies under
// them; at 90 % nothing hides anything. The peers composite the same layers
// as for the realistic document (held equal as there); a row of ours meets
// only the layers that cross it, as a band of theirs does. Shapes of 256² and
// of 200²: each layer of the smaller ones alone has too few pixels to be worth
// what the kernels work out once for an opacity, all of them together do.
// At 37 % and 63 %: a whole percent whose values lie 1/25,500 apart and one
// whose do not, for the kernels' float forms; at the byte opacities 128 and
// 200 out of 255, as a PSD file stores its layers' (the first of those
// whose values lie 1/65,025 apart, the second not). Difference and darken: their
// opaque results are whole bytes, so at 50 %
// half of the colour values lie exactly at a half. `masked`: each layer
// under a soft round mask of its own (at full opacity only: pixman takes
// either a mask or an opacity). `atOnePlace`: every shape at the canvas's
// middle rather than spread, thousands of layers over the same rows.
const ImageEditorDocument& manyLayersDocument(int layers, double opacity, int shapeSide, ImageEditorBlendMode mode,
                                              bool withMasks, bool atOnePlace = false)
{
    static std::optional<ImageEditorDocument> document;
    static std::tuple<int, double, int, ImageEditorBlendMode, bool, bool> made{
        -1, -1, -1, ImageEditorBlendMode::normal, false, false};
    if (made == std::tuple(layers, opacity, shapeSide, mode, withMasks, atOnePlace))
        return *document;
    document.reset();
    std::vector<QImage> kinds;
    for (uint32_t kind = 0; kind < 16; ++kind) {
        QImage image(shapeSide, shapeSide, workingFormat);
        const double rx = shapeSide * (0.3 + 0.012 * kind);
        const double ry = shapeSide * (0.48 - 0.012 * kind);
        for (int y = 0; y < shapeSide; ++y) {
            uint8_t* p = image.scanLine(y);
            for (int x = 0; x < shapeSide; ++x, p += 4) {
                const double d = std::hypot((x + 0.5 - shapeSide / 2.0) / rx, (y + 0.5 - shapeSide / 2.0) / ry);
                const int a = d >= 1 ? 0 : d <= 0.8 ? 255 : int((1 - d) / 0.2 * 255);
                const uint32_t n = noise(uint32_t(x) + kind, uint32_t(y));
                p[0] = uint8_t(((n & 255) * uint32_t(a)) / 255);
                p[1] = uint8_t((((n >> 8) & 255) * uint32_t(a)) / 255);
                p[2] = uint8_t(((40 + 13 * kind) & 255) * uint32_t(a) / 255);
                p[3] = uint8_t(a);
            }
        }
        kinds.push_back(std::move(image));
    }
    std::mt19937 random(11);
    std::uniform_int_distribution<int> position(0, side - shapeSide);
    std::vector<ImageEditorLayer> stack{background()};
    for (int i = 0; i < layers; ++i) {
        const QImage& kind = kinds[std::size_t(i) % kinds.size()];
        QImage image = *makeWorkingBitmap(kind.size());
        for (int y = 0; y < kind.height(); ++y)
            std::memcpy(image.scanLine(y), kind.constScanLine(y), std::size_t(kind.width()) * 4);
        const QPoint spread(position(random), position(random));
        const QPoint middle((side - shapeSide) / 2, (side - shapeSide) / 2);
        ImageEditorLayer layer = layerOf(image, atOnePlace ? middle : spread);
        layer.opacity = opacity;
        layer.blendMode = mode;
        stack.push_back(withMasks ? masked(std::move(layer)) : std::move(layer));
    }
    document = documentOf(std::move(stack));
    made = {layers, opacity, shapeSide, mode, withMasks, atOnePlace};
    return *document;
}

void BM_DocumentCompositeManyLayers(benchmark::State& state)
{
    documentComposite(state,
                      manyLayersDocument(int(state.range(1)), double(state.range(2)) / 100, int(state.range(3)),
                                         ImageEditorBlendMode(state.range(4)), state.range(5) != 0),
                      false);
}

// The many-layers document of 256² shapes, all of them at one place: every
// row of the middle holds the whole stack, thousands deep. "usLayer" is ours
// per layer of the stack, which stays level where the composite is linear in
// the stack's depth.
void BM_DocumentCompositeStackedLayers(benchmark::State& state)
{
    documentComposite(state,
                      manyLayersDocument(int(state.range(1)), double(state.range(2)) / 100, 256,
                                         ImageEditorBlendMode::normal, false, true),
                      false);
    state.counters["usLayer"] = state.counters["oursMs"] * 1000 / double(state.range(1));
}

// `document`'s layers but the bottom one moved half a pixel right and a
// quarter down (`between` 1), as layers imported or nudged at fractions lie,
// and scaled by 1.1 as well (`between` 2), or neither (0), composited by ours
// and by the peer, QPainter, which lays each layer's bitmap at the same place
// at its opacity, smoothly (its bilinear sampling, the bytes ours places them
// with), in bands of rows on as many threads as ours is given, in its own
// byte order at its best as in the other documents; pixels only moved it
// copies to the rounded place, as ours does. "xQPainter" is its time over
// ours, the median of rounds that alternate.
void betweenPixelsComposite(benchmark::State& state, ImageEditorDocument document, int64_t between)
{
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    const ThreadLimit limit(threads);
    for (std::size_t i = 1; i < document.layers.size() && between != 0; ++i) {
        QRectF& frame = document.layers.edit(i).frame;
        frame.translate(0.5, 0.25);
        if (between == 2)
            frame.setSize(frame.size() * 1.1);
    }
    std::vector<QImage> bitmaps;
    for (const ImageEditorLayer& layer : document.layers)
        bitmaps.push_back(layer.image.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    const auto ours = [&] {
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
    };
    const auto painter = [&] {
        uchar* bits = canvas.bits();
        inBands(canvas.height(), canvas.width(), [&](int top, int bottom) {
            QImage view(bits + qsizetype(top) * canvas.bytesPerLine(), canvas.width(), bottom - top,
                        canvas.bytesPerLine(), canvas.format());
            QPainter p(&view);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (std::size_t i = 0; i < bitmaps.size(); ++i) {
                const QRectF frame = document.layers[i].frame;
                if (frame.bottom() < top || frame.top() >= bottom)
                    continue;
                p.setOpacity(document.layers[i].opacity);
                p.drawImage(frame.translated(0, -top), bitmaps[i]);
                p.setCompositionMode(QPainter::CompositionMode_SourceOver);
            }
        });
        benchmark::DoNotOptimize(canvas.constBits());
    };
    ours();
    painter();
    for (auto _ : state)
        ours();
    std::vector<double> oursSeconds;
    std::vector<double> ratios;
    for (int round = 0; round < 15; ++round) {
        const double mine = secondsOf(ours);
        oursSeconds.push_back(mine);
        ratios.push_back(secondsOf(painter) / mine);
    }
    state.counters["oursMs"] = median(oursSeconds) * 1000;
    state.counters["xQPainter"] = median(ratios);
    painter();
    state.counters["diffQPainter"] = largestByteDifference(
        renderedImage(document).bitmap, canvas.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
}

// The many-layers document of 200² shapes at full opacity, moved or scaled
// as `between` says.
void BM_DocumentCompositeManyLayersBetweenPixels(benchmark::State& state)
{
    betweenPixelsComposite(
        state, manyLayersDocument(int(state.range(1)), 1.0, 200, ImageEditorBlendMode::normal, false), state.range(2));
}
BENCHMARK(BM_DocumentCompositeManyLayersBetweenPixels)
    ->ArgNames({"threads", "layers", "between"})
    ->ArgsProduct({{1, 0}, {300, 3000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Thousands of semi-transparent strips of 1024 x 64 at one place over the
// background, normal at full opacity but every 16th at 90 %: the runs of
// fifteen between those reach over enough of a row to be carried through a
// stack where a row goes on its own (no run of 256² layers over a 4096²
// canvas does: their pieces are too short for one), though rows under this
// many go layer by layer over a few at once. Nothing hides anything. Each
// strip is a bitmap of its own, 256 KB: 2.6 GB at 10,000, whose bytes alone
// took 124 ms to read once on one core (13 ms at 1,000), the floor of any
// composite of them. Held equal as for the other documents; "usLayer" as for
// the stacked layers.
const ImageEditorDocument& stackedGroupsDocument(int layers)
{
    static std::optional<ImageEditorDocument> document;
    static int made = -1;
    if (made == layers)
        return *document;
    document.reset();
    constexpr QSize strip(1024, 64);
    std::vector<ImageEditorLayer> stack{background()};
    for (int i = 0; i < layers; ++i) {
        QImage image = *makeWorkingBitmap(strip);
        for (int y = 0; y < strip.height(); ++y) {
            uint8_t* p = image.scanLine(y);
            for (int x = 0; x < strip.width(); ++x, p += 4) {
                const uint32_t n = noise(uint32_t(x + 31 * (i % 16)), uint32_t(y));
                const uint32_t alpha = 20 + (n >> 24) % 216;
                p[0] = uint8_t((n & 255) * alpha / 255);
                p[1] = uint8_t(((n >> 8) & 255) * alpha / 255);
                p[2] = uint8_t(((n >> 16) & 255) * alpha / 255);
                p[3] = uint8_t(alpha);
            }
        }
        ImageEditorLayer layer = layerOf(image, {(side - strip.width()) / 2, (side - strip.height()) / 2});
        layer.opacity = i % 16 == 15 ? 0.9 : 1.0;
        stack.push_back(std::move(layer));
    }
    document = documentOf(std::move(stack));
    made = layers;
    return *document;
}

void BM_DocumentCompositeStackedGroups(benchmark::State& state)
{
    documentComposite(state, stackedGroupsDocument(int(state.range(1))), false);
    state.counters["usLayer"] = state.counters["oursMs"] * 1000 / double(state.range(1));
}

// The stacked layers moved or scaled as `between` says: every row of the
// middle holds the whole stack, each layer's row laid a row at a time where
// it is scaled. Held equal as for the many layers between pixels; "usLayer"
// as for the stacked layers.
void BM_DocumentCompositeStackedLayersBetweenPixels(benchmark::State& state)
{
    betweenPixelsComposite(state,
                           manyLayersDocument(int(state.range(1)), double(state.range(2)) / 100, 256,
                                              ImageEditorBlendMode::normal, false, true),
                           state.range(3));
    state.counters["usLayer"] = state.counters["oursMs"] * 1000 / double(state.range(1));
}

void BM_DocumentCompositeManyLayersAtAByte(benchmark::State& state)
{
    documentComposite(
        state,
        manyLayersDocument(int(state.range(1)), double(state.range(2)) / 255, 256, ImageEditorBlendMode::normal, false),
        false);
}

// The 4096² background and N ellipse shape layers of 200², each drawn from
// its description (a fill colour), normal at full opacity, spread at
// random, a quarter of them between pixels. The peer, QPainter, draws the
// same ellipses in the same colours, antialiased, straight onto a canvas
// holding the background (copied in within the timing, as ours copies its
// bottom layer), with its own parallel fills on as many threads as ours is
// given: no copy of a shape, no compositing, and in its fastest byte order
// (ARGB, where ours gives RGBA: in RGBA QPainter fills at a third of the
// speed, which would be no peer at its best). Ours draws each shape's own
// image and composites it. With `drawnBefore` ours finds the shapes drawn
// by its last composite, as a window's next composite after an edit
// elsewhere does; without, every composite of ours draws them all, as the
// first after an open does (the peer draws them all every time either way).
// With `stroked` each ellipse has a black stroke 3 pixels wide along its
// outline, which the peer draws with a pen of that width (the frame holds
// the whole stroke, so the outline lies 1.5 pixels inside it). "xQPainter" is the
// peer's time over ours, the
// median of rounds that alternate; the time is ours alone. "peakMiB" is what
// one composite of ours adds at its height to what the process held before.
struct DrawnShape {
    QRectF frame;
    RGBAColor color;
};

std::vector<DrawnShape> drawnShapes(int count)
{
    std::mt19937 random(13);
    std::uniform_int_distribution<int> position(0, side - 200);
    std::uniform_int_distribution<int> channel(0, 255);
    std::vector<DrawnShape> shapes;
    for (int i = 0; i < count; ++i) {
        const double offset = i % 4 == 0 ? 0.5 : 0;
        shapes.push_back({QRectF(position(random) + offset, position(random) + offset, 200, 200),
                          RGBAColor{channel(random) / 255.0, channel(random) / 255.0, channel(random) / 255.0, 1}});
    }
    return shapes;
}

void BM_DocumentCompositeDrawnShapes(benchmark::State& state)
{
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    const ThreadLimit limit(threads);
    const std::vector<DrawnShape> shapes = drawnShapes(int(state.range(1)));
    const bool stroked = state.range(3) != 0;
    std::vector<ImageEditorLayer> layers{background()};
    for (const DrawnShape& shape : shapes) {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::ellipse;
        content.fillColor = shape.color;
        if (stroked) {
            content.strokeOpacity = 1;
            content.strokeWidth = 3;
            content.strokePosition = ImageEditorStrokePosition::center;
        }
        layers.push_back(ImageEditorLayer::shape("shape", content, shape.frame));
    }
    const ImageEditorDocument document = documentOf(std::move(layers));
    const QImage bottom = document.layers[0].image.bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage canvas = bottom.copy();
    const bool drawnBefore = state.range(2) != 0;
    const auto ours = [&] {
        if (!drawnBefore)
            ImageEditorDrawnImages::forgetAll();
        const auto start = std::chrono::steady_clock::now();
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto painter = [&] {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(canvas.bits(), bottom.constBits(), std::size_t(bottom.sizeInBytes()));
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(stroked ? QPen(Qt::black, 3) : QPen(Qt::NoPen));
        // A shape's frame holds its whole stroke: the outline lies half the
        // pen inside it.
        const double inset = stroked ? 1.5 : 0;
        for (const DrawnShape& shape : shapes) {
            p.setBrush(QColor::fromRgbF(float(shape.color.red), float(shape.color.green), float(shape.color.blue)));
            p.drawEllipse(shape.frame.adjusted(inset, inset, -inset, -inset));
        }
        p.end();
        benchmark::DoNotOptimize(canvas.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    (void)ours();
    (void)painter();
    // What one composite of ours adds at its height to what the process held
    // before it.
    const long before = bench::residentBytes();
    if (bench::resetHighWaterMark()) {
        (void)ours();
        state.counters["peakMiB"] = double(bench::highWaterMarkBytes() - before) / (1 << 20);
    }
    std::vector<double> ratios;
    std::vector<double> peerSeconds;
    for (auto _ : state) {
        const double mine = ours();
        state.SetIterationTime(mine);
        peerSeconds.push_back(painter());
        ratios.push_back(peerSeconds.back() / mine);
    }
    state.counters["xQPainter"] = median(ratios);
    state.counters["qpainterMs"] = median(peerSeconds) * 1000;
    // How far the peer's pixels lie from ours, to show that both make the
    // same picture.
    const PlatformImage composite = renderedImage(document);
    (void)painter();
    state.counters["diffQPainter"] =
        largestByteDifference(composite.bitmap, canvas.convertToFormat(composite.bitmap.format()));
}

// The 4096² background and N text labels ("Label 1 Wg", 14 to 38 points,
// between pixels and not), composited on a thread of its own as the
// window's composites are, off the window's thread, or on the window's
// thread (`windowsThread`), as a composite asked for there is (a script's
// read of the picture where none is kept). Ours alone: what the labels
// cost, made together on as many threads as the pool allows off the
// window's thread, and one after another on it; with `drawnBefore`, found
// as the last composite on the same kind of thread drew them.
void BM_DocumentCompositeTextLabels(benchmark::State& state)
{
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    const ThreadLimit limit(threads);
    std::mt19937 random(17);
    std::uniform_int_distribution<int> position(0, side - 300);
    std::vector<ImageEditorLayer> layers{background()};
    for (int i = 0; i < int(state.range(1)); ++i) {
        ImageEditorTextContent content;
        content.text = QStringLiteral("Label %1 Wg").arg(i);
        content.fontSize = 14 + i % 5 * 6;
        content.color = {0.1 * (i % 10), 0.2, 0.9, 1};
        layers.push_back(ImageEditorLayer::text(QStringLiteral("text"), content, position(random) + 0.5 * (i % 2),
                                                position(random)));
    }
    const ImageEditorDocument document = documentOf(std::move(layers));
    const auto onAWorker = [&] {
        double seconds = 0;
        std::thread worker([&] {
            const auto start = std::chrono::steady_clock::now();
            const PlatformImage composite = renderedImage(document);
            benchmark::DoNotOptimize(composite.bitmap.constBits());
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
        worker.join();
        return seconds;
    };
    const auto here = [&] {
        const auto start = std::chrono::steady_clock::now();
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const bool onTheWindowsThread = state.range(2) != 0;
    const bool drawnBefore = state.range(3) != 0;
    const auto composite = [&] {
        if (!drawnBefore)
            ImageEditorDrawnImages::forgetAll();
        return onTheWindowsThread ? here() : onAWorker();
    };
    (void)composite();
    for (auto _ : state)
        state.SetIterationTime(composite());
}

// The documents of documentWithOpacities (`document`), ours and the peers
// on the same pixels in the same way as the full-opacity ones: each
// layer's opacity, blend mode and mask given to each peer as it takes them
// at its best (see pixmanComposite, painterComposite).
void BM_DocumentCompositeWithOpacities(benchmark::State& state)
{
    documentComposite(state, documentWithOpacities(int(state.range(1))), false);
}

// The realistic document (`document` 0) and those of documentWithOpacities
// (1 to 5) on every core, each composite `pauseMs` after the last: 16 ms as
// a window's frames come, or 2. Held equal as back to back.
void BM_DocumentCompositeBetweenFrames(benchmark::State& state)
{
    const int kind = int(state.range(1));
    documentComposite(state, kind == 0 ? realisticDocument() : documentWithOpacities(kind - 1), false,
                      std::chrono::milliseconds(state.range(2)));
}

// The realistic document as it is composited while someone paints: before
// each composite one of the shape layers has new pixels (a fresh copy, made
// outside the timing), so what ours keeps of that layer's rows is found
// again while it is blended. Ours alone: the cost of finding it.
void BM_DocumentCompositeRealisticOneLayerChanged(benchmark::State& state)
{
    const ThreadLimit limit(1);
    ImageEditorDocument document = realisticDocument();
    std::size_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changed = 1 + changed % (document.layers.size() - 1);
        QImage& image = document.layers.edit(changed).image.bitmap;
        image = image.copy();
        state.ResumeTiming();
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
    }
}

// A 3000 x 2000 layer under a layer mask (open over its middle, hard
// edged) over the 4096² background, its mask feathered by `feather` points,
// the same document composited again and again, as every edit elsewhere in
// it composites it. Held equal: the peers are given the mask feathered
// already (made once before timing, as a peer would keep it) and composite
// it as they composite any masked layer; ours is given the unfeathered mask
// and its feather.
void BM_DocumentCompositeFeatheredMask(benchmark::State& state)
{
    const QSizeF canvas(side, side);
    ImageEditorDocument document;
    document.canvasSize = canvas;
    QImage background(side, side, workingFormat);
    background.fill(QColor(40, 90, 160));
    ImageEditorLayer bottom = ImageEditorLayer::make(QStringLiteral("Background"), canvas);
    bottom.image = PlatformImage(std::move(background));
    document.layers.push_back(std::move(bottom));
    QImage pixels(3000, 2000, workingFormat);
    pixels.fill(QColor(220, 120, 30));
    QImage mask(3000, 2000, workingFormat);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.fillRect(QRect(300, 300, 2400, 1400), Qt::white);
    }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Masked"), QSizeF(3000, 2000));
    layer.image = PlatformImage(std::move(pixels));
    layer.frame = QRectF(548, 1048, 3000, 2000);
    layer.setMask(PlatformImage(std::move(mask)));
    layer.maskFeather = double(state.range(1));
    document.layers.push_back(std::move(layer));
    ImageEditorDocument peers = document;
    ImageEditorLayer& theirs = peers.layers.edit(1);
    theirs.setMask(theirs.effectiveMaskImage());
    theirs.maskFeather = 0;
    documentComposite(state, document, false, {}, &peers);
}

void threadArguments(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("threads");
    benchmark->Arg(1);
    benchmark->Arg(0); // every core
}

// The realistic document's composite (`document` 0) or the
// semi-transparent one's (1), as a worker reads a lent document:
// under a stop (never asked here) its bands are short, a few hundred over
// the canvas whatever the threads, so that a writer's ask is heard within
// one; without one, a few bands a thread. Held equal: the document, the
// threads (one, or every core the pool allows), the same thread calling,
// the compositor's kept spans warm for both. "xStopped" is the stopped
// composite's time over the unstopped one's, the median of rounds that
// take one of each, in turn which first.
void BM_DocumentCompositeUnderAStop(benchmark::State& state)
{
    const int threads = state.range(0) == 0 ? QThread::idealThreadCount() : int(state.range(0));
    const ThreadLimit limit(threads);
    const ImageEditorDocument& document = state.range(1) == 0 ? realisticDocument() : semiTransparentDocument();
    const std::atomic<bool> neverAsked = false;
    const auto timed = [&](bool underAStop) {
        std::optional<ParallelRowsStop> stop;
        if (underAStop)
            stop.emplace(neverAsked);
        const auto start = std::chrono::steady_clock::now();
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    (void)timed(false);
    (void)timed(true);
    std::vector<double> ratios;
    std::vector<double> plainSeconds;
    bool stoppedFirst = false;
    for (auto _ : state) {
        double plain = 0;
        double stopped = 0;
        if (stoppedFirst) {
            stopped = timed(true);
            plain = timed(false);
        } else {
            plain = timed(false);
            stopped = timed(true);
        }
        stoppedFirst = !stoppedFirst;
        ratios.push_back(stopped / plain);
        plainSeconds.push_back(plain);
    }
    state.counters["plainMs"] = median(plainSeconds) * 1000;
    state.counters["xStopped"] = median(ratios);
}

// How soon a composite read on a worker lent the document gives back once a
// writer has asked it to stop (`asked` 1: asked before it begins, so that
// everything left is what runs between the stop's checks; 0: the whole
// composite, never asked, its peer), for a 4096² canvas of two
// full layers whose top one is under a mask half open: `mask` 0, the
// layer's own at density 0.5; 1, its group's (composited as a unit); 2,
// its group's, passed through; 3, the same thinned to density 0.5. Held
// equal: the document, the thread calling, the threads the pool allows.
void BM_DocumentCompositeStoppedUnderAMask(benchmark::State& state)
{
    constexpr int side = 4096;
    const int mask = int(state.range(0));
    ImageEditorDocument document;
    document.canvasSize = QSizeF(side, side);
    const auto full = [](QColor color) {
        QImage bitmap(side, side, workingFormat);
        bitmap.fill(color);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer"), QSizeF(side, side));
        layer.image = PlatformImage(std::move(bitmap));
        return layer;
    };
    document.layers.push_back(full(Qt::blue));
    ImageEditorLayer top = full(QColor(200, 10, 10));
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), document.canvasSize);
    group.blendMode = mask == 1 ? ImageEditorBlendMode::normal : ImageEditorBlendMode::passThrough;
    ImageEditorLayer& masked = mask == 0 ? top : group;
    QImage half(side, side, workingFormat);
    half.fill(QColor(128, 128, 128, 128));
    masked.setMask(PlatformImage(std::move(half)));
    masked.maskDensity = mask == 0 || mask == 3 ? 0.5 : 1;
    if (mask != 0) {
        top.groupID = group.id;
        document.layers.push_back(std::move(group));
    }
    document.layers.push_back(std::move(top));
    const std::atomic<bool> asked = state.range(1) != 0;
    for (auto _ : state) {
        const ParallelRowsStop stop(asked);
        const PlatformImage composite = renderedImage(document);
        benchmark::DoNotOptimize(composite.bitmap.constBits());
    }
}

// Groups as deep as a document may nest them, each in normal mode (so each
// is composited on a canvas of its own) and holding 20 small layers beside
// the next group: the walks up the tree cost about the depth a layer.
void BM_DocumentCompositeNestedGroups(benchmark::State& state)
{
    constexpr int depth = 64;
    ImageEditorDocument document;
    document.canvasSize = QSizeF(512, 512);
    QImage tile(16, 16, workingFormat);
    tile.fill(QColor(200, 40, 40, 128));
    std::optional<QUuid> parent;
    std::vector<ImageEditorLayer> groups;
    for (int level = 0; level < depth; ++level) {
        groups.push_back(ImageEditorLayer::group("group", document.canvasSize));
        groups.back().blendMode = ImageEditorBlendMode::normal;
        groups.back().groupID = parent;
        parent = groups.back().id;
    }
    // Bottom first: a group's members lie below it, the deepest lowest.
    for (int level = depth - 1; level >= 0; --level) {
        for (int i = 0; i < 20; ++i) {
            ImageEditorLayer layer = layerOf(tile, QPoint(i * 20, level * 7));
            layer.groupID = groups[std::size_t(level)].id;
            document.layers.push_back(std::move(layer));
        }
        document.layers.push_back(groups[std::size_t(level)]);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(renderedImage(document));
}

// Not a measure: the bytes of the composites of this file's documents (and
// of the many layers moved and scaled between pixels, and of the stacked
// ones scaled), one FNV-1a hash each printed to the standard error, so that
// a change meant to move code and not bytes is checked by running it before
// and after on all threads.
void BM_DocumentCompositeHashes(benchmark::State& state)
{
    using M = ImageEditorBlendMode;
    std::vector<std::pair<std::string, std::function<const ImageEditorDocument&()>>> documents{
        {"realistic", [] -> const ImageEditorDocument& { return realisticDocument(); }},
        {"semi-transparent", [] -> const ImageEditorDocument& { return semiTransparentDocument(); }},
    };
    for (int kind = 0; kind < 5; ++kind)
        documents.emplace_back("opacities " + std::to_string(kind),
                               [kind] -> const ImageEditorDocument& { return documentWithOpacities(kind); });
    const std::vector<std::tuple<int, int, int, M, bool, bool>> many{
        {10, 100, 256, M::normal, false, false},  {100, 90, 256, M::normal, false, false},
        {300, 100, 200, M::normal, false, false}, {300, 50, 200, M::difference, false, false},
        {300, 90, 200, M::darken, false, false},  {300, 100, 200, M::normal, true, false},
        {300, 37, 256, M::normal, false, false},  {3000, 100, 256, M::normal, false, true},
        {3000, 90, 256, M::normal, false, true},
    };
    for (const auto& [layers, opacity, shapeSide, mode, withMasks, atOnePlace] : many) {
        documents.emplace_back("many " + std::to_string(layers) + " " + std::to_string(opacity) + " "
                                   + std::to_string(shapeSide) + " mode " + std::to_string(int(mode))
                                   + (withMasks ? " masked" : "") + (atOnePlace ? " at one place" : ""),
                               [=] -> const ImageEditorDocument& {
                                   return manyLayersDocument(layers, opacity / 100.0, shapeSide, mode, withMasks,
                                                             atOnePlace);
                               });
    }
    const auto hashOf = [](const QImage& image) {
        uint64_t hash = 14695981039346656037ull;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (qsizetype x = 0; x < qsizetype(image.width()) * 4; ++x)
                hash = (hash ^ row[x]) * 1099511628211ull;
        }
        return hash;
    };
    for (auto _ : state) {
        for (const auto& [name, document] : documents)
            std::fprintf(stderr, "hash %016llx %s\n", (unsigned long long)hashOf(renderedImage(document()).bitmap),
                         name.c_str());
        for (const int between : {1, 2}) {
            ImageEditorDocument moved = manyLayersDocument(300, 1.0, 200, M::normal, false);
            for (std::size_t i = 1; i < moved.layers.size(); ++i) {
                QRectF& frame = moved.layers.edit(i).frame;
                frame.translate(0.5, 0.25);
                if (between == 2)
                    frame.setSize(frame.size() * 1.1);
            }
            std::fprintf(stderr, "hash %016llx many 300 between %d\n",
                         (unsigned long long)hashOf(renderedImage(moved).bitmap), between);
        }
        for (const int opacity : {90, 100}) {
            ImageEditorDocument scaled = manyLayersDocument(3000, opacity / 100.0, 256, M::normal, false, true);
            for (std::size_t i = 1; i < scaled.layers.size(); ++i) {
                QRectF& frame = scaled.layers.edit(i).frame;
                frame.translate(0.5, 0.25);
                frame.setSize(frame.size() * 1.1);
            }
            std::fprintf(stderr, "hash %016llx many 3000 %d at one place scaled\n",
                         (unsigned long long)hashOf(renderedImage(scaled).bitmap), opacity);
        }
    }
}

BENCHMARK(BM_DocumentCompositeNestedGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentCompositeFeatheredMask)
    ->ArgNames({"threads", "feather"})
    ->ArgsProduct({{1, 0}, {0, 2, 10, 40}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeHashes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocumentCompositeRealistic)->Apply(threadArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentCompositeSemiTransparent)->Apply(threadArguments)->Unit(benchmark::kMillisecond)->UseRealTime();
constexpr int64_t normalMode = int64_t(ImageEditorBlendMode::normal);
constexpr int64_t differenceMode = int64_t(ImageEditorBlendMode::difference);
constexpr int64_t darkenMode = int64_t(ImageEditorBlendMode::darken);
BENCHMARK(BM_DocumentCompositeManyLayers)
    ->ArgNames({"threads", "layers", "opacity", "side", "mode", "masked"})
    ->ArgsProduct({{1, 0}, {10, 100, 300, 1000, 3000}, {100, 90}, {256}, {normalMode}, {0}})
    ->ArgsProduct({{1, 0}, {300, 3000}, {100, 90}, {200}, {normalMode}, {0}})
    ->ArgsProduct({{1, 0}, {300}, {100, 90, 50}, {200}, {differenceMode, darkenMode}, {0}})
    ->ArgsProduct({{1, 0}, {300, 3000}, {100}, {200}, {normalMode}, {1}})
    ->ArgsProduct({{1, 0}, {300}, {37, 63}, {256}, {normalMode}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeStackedLayers)
    ->ArgNames({"threads", "layers", "opacity"})
    ->ArgsProduct({{1, 0}, {1000, 3000, 6000, 10000}, {100, 90}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeStackedGroups)
    ->ArgNames({"threads", "layers"})
    ->ArgsProduct({{1, 0}, {1000, 3000, 6000, 10000}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeStackedLayersBetweenPixels)
    ->ArgNames({"threads", "layers", "opacity", "between"})
    ->ArgsProduct({{1, 0}, {1000, 3000, 6000, 10000}, {100, 90}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeManyLayersAtAByte)
    ->ArgNames({"threads", "layers", "byteOpacity"})
    ->ArgsProduct({{1, 0}, {300}, {128, 200}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeDrawnShapes)
    ->ArgNames({"threads", "layers", "drawnBefore", "stroked"})
    ->ArgsProduct({{1, 0}, {10, 300, 3000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_DocumentCompositeTextLabels)
    ->ArgNames({"threads", "layers", "windowsThread", "drawnBefore"})
    ->ArgsProduct({{1, 0}, {300, 3000}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_DocumentCompositeWithOpacities)
    ->ArgNames({"threads", "document"})
    ->ArgsProduct({{1, 0}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeBetweenFrames)
    ->ArgNames({"threads", "document", "pauseMs"})
    ->ArgsProduct({{0}, {0, 1, 2, 3, 4, 5}, {2, 16}})
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeUnderAStop)
    ->ArgNames({"threads", "document"})
    ->ArgsProduct({{1, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeStoppedUnderAMask)
    ->ArgNames({"mask", "asked"})
    ->ArgsProduct({{0, 1, 2, 3}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DocumentCompositeRealisticOneLayerChanged)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace nilt
