// The compositor blends runs of layers that go straight onto the canvas a
// band of rows at a time, and the normal kernel picks 16-, 8- or 4-pixel
// vector loops by what the processor has. Neither may change a byte: the
// banded composite must equal compositing the layers one at a time, and each
// vector width must equal the per-pixel formula, as must the copy that
// stands in for blending the bottom layer over a clear canvas.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "platform/PlatformImage.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorNormalBlendKernel.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;

// Large enough (over 4 MB) that the canvas comes from the buffer pool
// uncleared, and tall enough for many bands.
constexpr int canvasWidth = 1024;
constexpr int canvasHeight = 1100;

// Random premultiplied pixels: runs of clear and of opaque pixels between
// semi-transparent ones, and now and then a colour above its alpha.
QImage noise(QSize size, uint32_t seed)
{
    std::mt19937 random(seed);
    QImage image(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        int alpha = 0;
        for (int x = 0; x < size.width(); ++x, p += 4) {
            if (x % 37 == 0) {
                const uint32_t kind = random() % 4;
                alpha = kind == 0 ? 0 : kind == 1 ? 255 : -1;
            }
            const int a = alpha >= 0 ? alpha : int(random() % 256);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(random() % 64 == 0 ? random() % 256 : random() % (a + 1));
            p[3] = uint8_t(a);
        }
    }
    return image;
}

ImageEditorLayer bandedCompositePixelLayer(QSize size, QPoint origin, uint32_t seed, M mode = M::normal, double opacity = 1)
{
    ImageEditorLayer layer = ImageEditorLayer::make("layer", QSizeF(size));
    layer.image = PlatformImage(noise(size, seed));
    layer.frame = QRectF(origin, QSizeF(size));
    layer.blendMode = mode;
    layer.opacity = opacity;
    return layer;
}

ImageEditorDocument bandedCompositeDocumentOf(std::vector<ImageEditorLayer> layers)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(canvasWidth, canvasHeight);
    document.layers = std::move(layers);
    return document;
}

// The reference: each layer that takes part composited onto the result of
// the one below.
QImage layerByLayer(const ImageEditorDocument& document)
{
    QImage clear(canvasWidth, canvasHeight, workingFormat);
    clear.fill(Qt::transparent);
    PlatformImage canvas(document.canvasSize, clear);
    for (qsizetype i = 0; i < qsizetype(document.layers.size()); ++i) {
        if (rendersLayer(document, document.layers[std::size_t(i)], std::nullopt))
            canvas = compositeLayer(document, i, canvas, std::nullopt);
    }
    return toWorkingFormat(canvas.bitmap);
}

// Leaves every spare pooled canvas of the test's size full of opaque
// magenta, so a band the compositor fails to clear shows.
void poisonPool()
{
    std::vector<QImage> held;
    for (int i = 0; i < 4; ++i) {
        auto bitmap = CanvasBufferPool::uninitializedBitmap(QSize(canvasWidth, canvasHeight));
        ASSERT_TRUE(bitmap);
        bitmap->fill(QColor(255, 0, 255));
        held.push_back(*bitmap);
    }
}

struct BandedCompositeCase {
    const char* name;
    std::vector<ImageEditorLayer> layers;
};

std::vector<BandedCompositeCase> cases()
{
    const QSize whole(canvasWidth, canvasHeight);
    ImageEditorLayer hidden = bandedCompositePixelLayer(whole, {0, 0}, 9);
    hidden.isVisible = false;
    return {
        {"semi-transparent normal layers over the whole canvas",
         {bandedCompositePixelLayer(whole, {0, 0}, 1), bandedCompositePixelLayer(whole, {0, 0}, 2), bandedCompositePixelLayer(whole, {0, 0}, 3)}},
        {"offsets, partly off the canvas, opacities and other modes",
         {bandedCompositePixelLayer({300, 500}, {-40, 700}, 4), bandedCompositePixelLayer({1100, 90}, {13, -20}, 5, M::multiply),
          bandedCompositePixelLayer({517, 333}, {400, 401}, 6, M::normal, 0.6), bandedCompositePixelLayer({200, 200}, {900, 950}, 7, M::dissolve, 0.5),
          bandedCompositePixelLayer({64, 1100}, {500, 0}, 8, M::screen), bandedCompositePixelLayer(whole, {0, 0}, 10, M::normal, 0), hidden,
          bandedCompositePixelLayer({333, 77}, {5, 1050}, 11, M::normal, 0.5)}},
        {"an adjustment layer between two runs",
         {bandedCompositePixelLayer({700, 600}, {100, 300}, 12), bandedCompositePixelLayer({900, 200}, {0, 0}, 13),
          ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, QSizeF(whole), 0.7),
          bandedCompositePixelLayer({300, 1000}, {700, 50}, 14, M::overlay), bandedCompositePixelLayer({1024, 40}, {0, 1060}, 15)}},
        {"only a small layer: the rest of the canvas stays clear", {bandedCompositePixelLayer({10, 10}, {500, 540}, 16)}},
        {"a bottom layer as wide as the canvas over part of its height",
         {bandedCompositePixelLayer({1024, 500}, {0, 300}, 17), bandedCompositePixelLayer({1024, 700}, {0, 0}, 18, M::normal, 0.6)}},
    };
}

TEST(BandedComposite, EqualsCompositingTheLayersOneAtATime)
{
    const int savedThreads = QThreadPool::globalInstance()->maxThreadCount();
    for (const BandedCompositeCase& c : cases()) {
        const ImageEditorDocument document = bandedCompositeDocumentOf(c.layers);
        const QImage expected = layerByLayer(document);
        for (const int threads : {1, savedThreads}) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads");
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
            poisonPool();
            const QImage actual = toWorkingFormat(renderedImage(document).bitmap);
            ASSERT_EQ(actual.size(), expected.size());
            int mismatches = 0;
            for (int y = 0; y < canvasHeight && mismatches < 5; ++y) {
                if (std::memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(canvasWidth) * 4) != 0) {
                    ++mismatches;
                    ADD_FAILURE() << "row " << y << " differs";
                }
            }
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(savedThreads);
}

// Every source alpha against every backdrop byte (opaque backdrops) and
// every backdrop alpha, colours at random and sometimes above their alpha.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> everyAlphaPair()
{
    std::mt19937 random(29);
    std::vector<uint8_t> source;
    std::vector<uint8_t> backdrop;
    const auto add = [](std::vector<uint8_t>& pixels, int r, int g, int b, int a) {
        pixels.insert(pixels.end(), {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a)});
    };
    for (int as = 0; as < 256; ++as) {
        const auto byte = [&] { return random() % 16 == 0 ? int(random() % 256) : int(random() % (as + 1)); };
        for (int v = 0; v < 256; ++v) {
            add(source, byte(), byte(), byte(), as);
            add(backdrop, v, 255 - v, v / 2, 255);
            add(source, byte(), byte(), byte(), as);
            add(backdrop, random() % 8 == 0 ? int(random() % 256) : v, v / 3, v, v);
        }
    }
    return {source, backdrop};
}

// A row of 16 takes the widest loop the processor has; 8 and 4 are too short
// for the wider ones, so each width is checked on every input whatever runs
// the test.
TEST(BandedComposite, EveryVectorWidthGivesThePerPixelBytes)
{
    const auto [source, backdrop] = everyAlphaPair();
    const int pixelCount = int(source.size() / 4);
    // Over clear pixels at full opacity, the copy stands in for the blend.
    std::vector<uint8_t> blended(source.size(), 0);
    for (int i = 0; i < pixelCount; ++i)
        ImageEditorNormalBlendKernel::blendRow(blended.data() + 4 * i, source.data() + 4 * i, 1, 1);
    std::vector<uint8_t> copied(source.size(), 0x5A);
    ImageEditorNormalBlendKernel::copyOverClear(copied.data(), source.data(), pixelCount - 3);
    ImageEditorNormalBlendKernel::copyOverClear(copied.data() + 4 * (pixelCount - 3),
                                                source.data() + 4 * (pixelCount - 3), 3);
    EXPECT_EQ(copied, blended);

    for (const double opacity : {1.0, 0.6, 0.5}) {
        std::vector<uint8_t> single = backdrop;
        for (int i = 0; i < pixelCount; ++i)
            ImageEditorNormalBlendKernel::blendRow(single.data() + 4 * i, source.data() + 4 * i, 1, opacity);
        for (const int rowLength : {16, 8, 4}) {
            SCOPED_TRACE(testing::Message() << "opacity " << opacity << ", rows of " << rowLength);
            std::vector<uint8_t> wide = backdrop;
            for (int start = 0; start < pixelCount; start += rowLength)
                ImageEditorNormalBlendKernel::blendRow(wide.data() + 4 * start, source.data() + 4 * start, rowLength,
                                                       opacity);
            int mismatches = 0;
            for (int i = 0; i < pixelCount && mismatches < 5; ++i) {
                if (std::memcmp(wide.data() + 4 * i, single.data() + 4 * i, 4) != 0) {
                    ++mismatches;
                    const uint8_t* s = source.data() + 4 * i;
                    const uint8_t* b = backdrop.data() + 4 * i;
                    ADD_FAILURE() << "pixel " << i << ": source " << int(s[0]) << ',' << int(s[1]) << ','
                                  << int(s[2]) << ',' << int(s[3]) << " backdrop " << int(b[0]) << ',' << int(b[1])
                                  << ',' << int(b[2]) << ',' << int(b[3]);
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
