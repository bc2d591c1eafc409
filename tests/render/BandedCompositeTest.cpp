// The compositor blends runs of layers that go straight onto the canvas a
// row at a time through all of them, skipping the clear ends of each layer
// row and, over a copied bottom layer, what opaque layers above hide; where
// normal layers overlap densely it carries each group of pixels through all
// of them at once; under a stack thousands deep it blends each layer over a
// few rows at once; the normal kernel picks 16-, 8- or 4-pixel vector loops
// by what the processor has. None of it may change a byte: the banded composite must equal
// compositing the layers one at a time, and each vector width must equal the
// per-pixel formula, as must the copy that stands in for blending the bottom
// layer over a clear canvas.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorDrawnImages.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/ImageEditorLayer.h"
#include "platform/ParallelRows.h"
#include "pixels/ImageRowSpans.h"
#include "platform/PlatformImage.h"
#include "platform/LargeBufferCensus.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorCompositorEngine.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorNormalBlendFour.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorOpacityWeights.h"
#include "render/LayerRowSweep.h"
#include "render/RowStreaming.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace nilt {
namespace {

using M = ImageEditorBlendMode;

// Large enough (over 4 MB) that the canvas comes from the buffer pool
// uncleared, and tall enough for many bands.
constexpr int canvasWidth = 1024;
constexpr int canvasHeight = 1100;
// Twice as wide, the canvas is large enough (over 8 MB) that its rows are
// made beside it and streamed out.
const QSize streamedCanvas(2 * canvasWidth, canvasHeight);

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

// A cropped shape: an ellipse inset from the image's edges, opaque within
// most of its radius and fading out at its rim, clear around it (whole rows
// and the ends of the others), with noise inside and now and then a colour
// above its alpha.
QImage shape(QSize size, uint32_t seed)
{
    std::mt19937 random(seed);
    QImage image(size, workingFormat);
    const double cx = size.width() / 2.0;
    const double cy = size.height() / 2.0;
    const double rx = size.width() * 0.4;
    const double ry = size.height() * 0.35;
    for (int y = 0; y < size.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x, p += 4) {
            const double d = std::hypot((x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry);
            const int a = d >= 1 ? 0 : d <= 0.7 ? 255 : int((1 - d) / 0.3 * 255);
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(random() % 64 == 0 ? random() % 256 : random() % (a + 1));
            p[3] = uint8_t(a);
        }
    }
    return image;
}

// Opaque pixels of noisy colour.
QImage opaqueBlock(QSize size, uint32_t seed)
{
    std::mt19937 random(seed);
    QImage image(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        uint8_t* p = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x, p += 4) {
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(random());
            p[3] = 255;
        }
    }
    return image;
}

ImageEditorLayer layerOf(QImage image, QPoint origin, M mode = M::normal, double opacity = 1)
{
    const QSize size = image.size();
    ImageEditorLayer layer = ImageEditorLayer::make("layer", QSizeF(size));
    layer.image = PlatformImage(std::move(image));
    layer.frame = QRectF(origin, QSizeF(size));
    layer.blendMode = mode;
    layer.opacity = opacity;
    return layer;
}

ImageEditorLayer shapeLayer(QSize size, QPoint origin, uint32_t seed, M mode = M::normal, double opacity = 1)
{
    return layerOf(shape(size, seed), origin, mode, opacity);
}

ImageEditorLayer pixelLayer(QSize size, QPoint origin, uint32_t seed, M mode = M::normal, double opacity = 1)
{
    ImageEditorLayer layer = ImageEditorLayer::make("layer", QSizeF(size));
    layer.image = PlatformImage(noise(size, seed));
    layer.frame = QRectF(origin, QSizeF(size));
    layer.blendMode = mode;
    layer.opacity = opacity;
    return layer;
}

ImageEditorDocument documentOf(std::vector<ImageEditorLayer> layers, QSize canvas = {canvasWidth, canvasHeight})
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(canvas);
    document.layers = std::move(layers);
    return document;
}

// The reference: each layer that takes part composited onto the result of
// the one below.
QImage layerByLayer(const ImageEditorDocument& document)
{
    QImage clear(document.canvasSize.toSize(), workingFormat);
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
void poisonPool(QSize canvas = {canvasWidth, canvasHeight})
{
    std::vector<QImage> held;
    for (int i = 0; i < 4; ++i) {
        auto bitmap = CanvasBufferPool::uninitializedBitmap(canvas);
        ASSERT_TRUE(bitmap);
        bitmap->fill(QColor(255, 0, 255));
        held.push_back(*bitmap);
    }
}

struct Case {
    const char* name;
    std::vector<ImageEditorLayer> layers;
};

// Small layers scattered over the canvas, bottom first: each row meets a
// few, taken in at their top row and let go past their bottom one, in every
// kind the walk tells apart (opaque blocks that hide what is under them,
// shapes, other opacities and modes), at most `widest` + 15 pixels wide.
std::vector<ImageEditorLayer> scattered(QSize whole, int count, uint32_t seed, uint32_t widest = 200)
{
    std::mt19937 random(seed);
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < count; ++i) {
        const QSize size(int(16 + random() % widest), int(4 + random() % 120));
        const QPoint origin(int(random() % uint32_t(whole.width() + 100)) - 50,
                            int(random() % uint32_t(whole.height() + 60)) - 30);
        const uint32_t own = seed * 1000 + uint32_t(i);
        switch (i % 5) {
        case 0:
            layers.push_back(layerOf(opaqueBlock(size, own), origin));
            break;
        case 1:
            layers.push_back(shapeLayer(size, origin, own, M::multiply));
            break;
        case 2:
            layers.push_back(shapeLayer(size, origin, own, M::normal, 0.9));
            break;
        default:
            layers.push_back(shapeLayer(size, origin, own));
            break;
        }
    }
    return layers;
}

// The layer under a mask of its own size: shut rows, open rows, and
// between them an alpha running from clear to opaque across the layer.
ImageEditorLayer maskedLayer(ImageEditorLayer layer)
{
    const QSize size = layer.image.bitmap.size();
    QImage mask(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        uint8_t* p = mask.scanLine(y);
        for (int x = 0; x < size.width(); ++x, p += 4) {
            const int a = y % 7 == 0 ? 255 : y % 7 == 1 ? 0 : x * 255 / std::max(1, size.width() - 1);
            std::memset(p, a, 4);
        }
    }
    layer.setMask(PlatformImage(std::move(mask)));
    return layer;
}

// Layers drawn from what they describe rather than from pixels of their
// own: ellipses and rectangles, some between pixels, some faded by their
// fill opacity, some casting a shadow, and gradient fills, enough of them
// that their copies are made together.
std::vector<ImageEditorLayer> drawnLayers(QSize whole, int count, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<ImageEditorLayer> layers{pixelLayer(whole, {0, 0}, seed)};
    for (int i = 0; i < count; ++i) {
        const QRectF frame(double(random() % uint32_t(whole.width())) - 40 + (i % 3 == 0 ? 0.25 : 0),
                           double(random() % uint32_t(whole.height())) - 30 + (i % 4 == 0 ? 0.5 : 0),
                           double(20 + random() % 160), double(12 + random() % 120));
        if (i % 9 == 8) {
            ImageEditorGradientFillContent gradient;
            gradient.preset = ImageEditorGradientFillPreset::foregroundBackground;
            ImageEditorLayer fill = ImageEditorLayer::gradientFillLayer("fill", gradient, frame.size());
            fill.frame = QRectF(frame.topLeft(), frame.size());
            fill.opacity = 0.5;
            layers.push_back(fill);
            continue;
        }
        ImageEditorShapeContent content;
        content.kind = i % 2 ? ImageEditorShapeKind::ellipse : ImageEditorShapeKind::rectangle;
        content.fillColor = {double(random() % 256) / 255, double(random() % 256) / 255, 0.4, 1};
        ImageEditorLayer layer = ImageEditorLayer::shape("shape", content, frame);
        if (i % 5 == 1)
            layer.fillOpacity = 0.6;
        if (i % 7 == 2)
            layer.style.edit().shadowEnabled = true;
        if (i % 6 == 3)
            layer.blendMode = M::multiply;
        layers.push_back(layer);
    }
    return layers;
}

// Drawn shapes whose bitmaps together pass what is kept of them from one
// composite to the next, so that those filled with one colour are laid
// from their runs: three far larger than the canvas, reaching in from its
// sides, among the hundreds of drawnLayers and a few stroked ones, which
// are drawn.
std::vector<ImageEditorLayer> pastTheKeptBudget(QSize whole)
{
    std::vector<ImageEditorLayer> layers = drawnLayers(whole, 200, 62);
    const QRectF frames[] = {{-2600, -300.5, 3000, 2900}, {400.25, -2000, 2900, 2950}, {-900, 700, 2950, 3000}};
    for (int i = 0; i < 3; ++i) {
        ImageEditorShapeContent content;
        content.kind = i == 1 ? ImageEditorShapeKind::rectangle : ImageEditorShapeKind::ellipse;
        content.cornerRadius = 300;
        content.fillColor = {0.2 + 0.3 * i, 0.7, 0.1, 1};
        ImageEditorLayer layer = ImageEditorLayer::shape("large", content, frames[i]);
        layer.blendMode = i == 2 ? M::screen : M::normal;
        layers.insert(layers.begin() + 40 + 50 * i, layer);
    }
    for (int i = 0; i < 8; ++i) {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::ellipse;
        content.fillColor = {0.9, 0.1 * i, 0.3, 1};
        content.strokeOpacity = 1;
        content.strokeWidth = 3;
        layers.insert(layers.begin() + 20 + 25 * i,
                      ImageEditorLayer::shape("stroked", content, QRectF(90.0 * i, 60.0 * i + 0.5, 150, 120)));
    }
    return layers;
}

// A few shapes far larger than the canvas over a layer of its size (or with
// the first of them at the bottom), all normal at full opacity, their edges
// crossing the canvas: past what is kept of their bitmaps, laid from their
// runs, and stacked over the rows they cross together.
std::vector<ImageEditorLayer> stackedPastTheKeptBudget(QSize whole, bool shapeAtTheBottom = false)
{
    std::vector<ImageEditorLayer> layers;
    if (!shapeAtTheBottom)
        layers.push_back(pixelLayer(whole, {0, 0}, 71));
    const QRectF frames[] = {
        {-1500.5, -1200, 3000, 2900}, {-100.25, 300.5, 2900, 2950}, {500, -2000, 2950, 3000}, {-2500, 100, 2960, 2990}};
    for (int i = 0; i < 4; ++i) {
        ImageEditorShapeContent content;
        content.kind = i == 2 ? ImageEditorShapeKind::rectangle : ImageEditorShapeKind::ellipse;
        content.cornerRadius = 400;
        content.fillColor = {0.1 + 0.2 * i, 0.5, 0.9 - 0.2 * i, 1};
        content.fillOpacity = i == 1 ? 0.6 : 1;
        layers.push_back(ImageEditorLayer::shape("large", content, frames[i]));
    }
    return layers;
}

ImageEditorLayer scaledTo(ImageEditorLayer layer, const QRectF& frame)
{
    layer.frame = frame;
    return layer;
}

// Layers placed on a canvas of their own before they are blended: pixel
// layers between pixels, scaled or both, crossing one another and the
// canvas's edges; over a bottom layer of the canvas's size, or over one
// scaled itself (`scaledBottom`), whose rows are laid as they go out.
std::vector<ImageEditorLayer> placedLayers(QSize whole, bool scaledBottom = false)
{
    std::vector<ImageEditorLayer> layers{pixelLayer(whole, {0, 0}, 62)};
    if (scaledBottom) {
        layers[0] = pixelLayer(whole * 3 / 4, {0, 0}, 64);
        layers[0].frame = QRectF(0.5, 0.25, whole.width() - 20.5, whole.height() - 10);
    }
    for (int i = 0; i < 12; ++i) {
        ImageEditorLayer layer = pixelLayer({120 + 17 * i, 90 + 11 * i}, {0, 0}, 63 + uint32_t(i),
                                            i % 3 ? M::normal : M::multiply, i % 4 ? 1.0 : 0.7);
        const QSizeF size = layer.frame.size() * (i % 2 ? 1.5 : 1.0);
        layer.frame = QRectF(i * 83 - 40 + 0.25 * (i % 3), i * 71 - 20 + 0.5 * (i % 2), size.width(), size.height());
        layers.push_back(layer);
    }
    return layers;
}

// Over a thousand layers over the same rows, most below full opacity,
// others of other modes or normal at full opacity (two by two) between
// them: rows that deep are blended layer by layer over a few at once.
// Layers start and end among those rows (ending such a run of rows early),
// each a pixel further right, over a bottom layer narrower than the canvas.
std::vector<ImageEditorLayer> deepStack(QSize whole)
{
    std::vector<ImageEditorLayer> layers{pixelLayer({whole.width() - 100, whole.height() - 30}, {50, 20}, 80)};
    for (int i = 0; i < 1100; ++i) {
        const M mode = i % 50 == 7 ? M::multiply : i % 97 == 3 ? M::dissolve : M::normal;
        const double opacity = i % 31 == 5 || i % 31 == 6 ? 1.0 : 0.9;
        layers.push_back(pixelLayer({60 + i % 7 * 10, 40 + i % 13}, {300 + i % 150, 500 + i % 17}, 1000 + uint32_t(i),
                                    mode, opacity));
    }
    return layers;
}

// Over a thousand shapes at full opacity over the same rows, each wider or
// narrower, taller or shorter than the last, so that the opaque cores above
// hide most of each and its rims show beside them; now and then one below
// full opacity or in another mode, and a few opaque blocks: rows that deep
// are blended layer by layer over a few at once, each layer's row read where
// what lies above leaves it, the cores of the widest hiding a run between
// two such pieces longer than what is read through.
std::vector<ImageEditorLayer> deepShapeStack(QSize whole)
{
    std::vector<ImageEditorLayer> layers{pixelLayer({whole.width() - 100, whole.height() - 30}, {50, 20}, 81)};
    for (int i = 0; i < 1100; ++i) {
        const M mode = i % 50 == 7 ? M::multiply : M::normal;
        const double opacity = i % 37 == 5 ? 0.9 : 1.0;
        const QSize size(200 + i % 9 * 60, 60 + i % 7 * 9);
        const QPoint origin(500 + i % 11 * 5 - size.width() / 2, 360 + i % 5 * 4 - size.height() / 2);
        layers.push_back(shapeLayer(size, origin, 3000 + uint32_t(i), mode, opacity));
        if (i % 300 == 150)
            layers.push_back(layerOf(opaqueBlock({40 + i / 300 * 150, 30}, 4000 + uint32_t(i)), {420, 340 + i / 300}));
    }
    return layers;
}

// The deep stack's layers scaled and between pixels, over a scaled bottom
// layer: each row of theirs laid as it is blended, over a few rows at once.
std::vector<ImageEditorLayer> deepScaledStack(QSize whole)
{
    std::vector<ImageEditorLayer> layers = deepStack(whole);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const QRectF frame = layers[i].frame;
        const double scale = i == 0 ? 0.95 : 1.1 + 0.1 * double(i % 4);
        layers[i].frame =
            QRectF(frame.topLeft() + QPointF(0.25 * double(i % 3), 0.5 * double(i % 2)), frame.size() * scale);
    }
    return layers;
}

// Strips nearly as wide as the canvas, none of their pixels opaque, normal
// at full opacity in runs of fifteen with one at 90 % between: a few dozen
// rows where enough of them lie over each other to be blended over rows
// together, each run of fifteen a stack where a row goes on its own, and the
// rows above and below, under fewer, row by row.
std::vector<ImageEditorLayer> wideStrips(QSize whole)
{
    std::vector<ImageEditorLayer> layers{pixelLayer(whole, {0, 0}, 90)};
    for (int i = 0; i < 170; ++i) {
        const QSize size(whole.width() - 40 - i % 5 * 8, 24 + i % 9);
        ImageEditorLayer layer =
            pixelLayer(size, {20 + i % 5 * 4, 300 + i % 23 * 3}, 2000 + uint32_t(i), M::normal, i % 16 == 15 ? 0.9 : 1);
        QImage bitmap = layer.image.bitmap;
        for (int y = 0; y < bitmap.height(); ++y) {
            uint8_t* p = bitmap.scanLine(y);
            for (int x = 0; x < bitmap.width(); ++x)
                p[4 * x + 3] = std::min(p[4 * x + 3], uint8_t(254));
        }
        layer.image = PlatformImage(bitmap);
        layers.push_back(std::move(layer));
    }
    return layers;
}

std::vector<Case> cases(QSize whole = {canvasWidth, canvasHeight})
{
    ImageEditorLayer hidden = pixelLayer(whole, {0, 0}, 9);
    hidden.isVisible = false;
    std::vector<ImageEditorLayer> many = scattered(whole, 300, 51);
    many.insert(many.begin(), pixelLayer(whole, {0, 0}, 52));
    // Opaque runs too short to be worth searching what they hide.
    std::vector<ImageEditorLayer> narrow = scattered(whole, 400, 55, 40);
    narrow.insert(narrow.begin(), pixelLayer(whole, {0, 0}, 56));
    // Masked copies wait with the layers' own bitmaps, up to a budget that
    // eight masked layers as large as the canvas pass.
    std::vector<ImageEditorLayer> someMasked = scattered(whole, 200, 57);
    for (std::size_t i = 0; i < someMasked.size(); i += 3)
        someMasked[i] = maskedLayer(someMasked[i]);
    someMasked.insert(someMasked.begin(), pixelLayer(whole, {0, 0}, 58));
    std::vector<ImageEditorLayer> largeMasked{pixelLayer(whole, {0, 0}, 59)};
    for (uint32_t i = 0; i < 8; ++i) {
        largeMasked.push_back(maskedLayer(pixelLayer(whole, {0, 0}, 60 + i, i % 2 ? M::multiply : M::normal)));
        largeMasked.push_back(shapeLayer({300, 200}, {int(100 * i), int(120 * i)}, 70 + i));
    }
    return {
        {"semi-transparent normal layers over the whole canvas",
         {pixelLayer(whole, {0, 0}, 1), pixelLayer(whole, {0, 0}, 2), pixelLayer(whole, {0, 0}, 3)}},
        {"offsets, partly off the canvas, opacities and other modes",
         {pixelLayer({300, 500}, {-40, 700}, 4), pixelLayer({1100, 90}, {13, -20}, 5, M::multiply),
          pixelLayer({517, 333}, {400, 401}, 6, M::normal, 0.6),
          pixelLayer({200, 200}, {900, 950}, 7, M::dissolve, 0.5), pixelLayer({64, 1100}, {500, 0}, 8, M::screen),
          pixelLayer(whole, {0, 0}, 10, M::normal, 0), hidden, pixelLayer({333, 77}, {5, 1050}, 11, M::normal, 0.5)}},
        {"an adjustment layer between two runs",
         {pixelLayer({700, 600}, {100, 300}, 12), pixelLayer({900, 200}, {0, 0}, 13),
          ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, QSizeF(whole), 0.7),
          pixelLayer({300, 1000}, {700, 50}, 14, M::overlay), pixelLayer({1024, 40}, {0, 1060}, 15)}},
        {"only a small layer: the rest of the canvas stays clear", {pixelLayer({10, 10}, {500, 540}, 16)}},
        {"a bottom layer as wide as the canvas over part of its height",
         {pixelLayer({1024, 500}, {0, 300}, 17), pixelLayer({1024, 700}, {0, 0}, 18, M::normal, 0.6)}},
        // Opaque cores of normal layers hide the copied bottom; those of
        // other modes and opacities, and the soft rims, do not.
        {"cropped shapes over an opaque bottom layer, some hiding it",
         {pixelLayer(whole, {0, 0}, 19), shapeLayer({600, 500}, {-100, 50}, 20),
          shapeLayer({500, 700}, {300, 200}, 21, M::multiply), shapeLayer({400, 400}, {350, 300}, 22, M::normal, 0.7),
          shapeLayer({700, 300}, {500, 800}, 23), shapeLayer({300, 900}, {800, 400}, 24, M::dissolve),
          shapeLayer({520, 520}, {200, 250}, 25)}},
        // A normal layer at full opacity is not read under the opaque runs
        // of such layers above it, whatever lies between: here wholly
        // under a block in some rows, partly in others, and under a shape's
        // core across another mode.
        {"shapes under the opaque runs of normal layers above them",
         {pixelLayer(whole, {0, 0}, 44), shapeLayer({400, 400}, {100, 100}, 45),
          shapeLayer({300, 300}, {200, 200}, 46, M::multiply), layerOf(opaqueBlock({300, 600}, 47), {150, 50}),
          shapeLayer({500, 300}, {50, 600}, 48), shapeLayer({300, 500}, {0, 500}, 49, M::normal, 0.8),
          shapeLayer({600, 400}, {100, 650}, 50)}},
        // Rows where layers overlap densely take the stack: pieces start
        // from the topmost layer covering them opaquely, and a later run's
        // opaque cores hide an earlier run altogether.
        {"dense overlapping shapes, runs split by another mode",
         {pixelLayer(whole, {0, 0}, 32), shapeLayer({900, 900}, {-50, 0}, 33), shapeLayer({800, 1000}, {150, 60}, 34),
          pixelLayer({1024, 700}, {0, 200}, 35), shapeLayer({700, 700}, {300, 300}, 36, M::multiply),
          shapeLayer({1000, 900}, {40, 150}, 37), shapeLayer({600, 1100}, {424, 0}, 38),
          pixelLayer({1000, 1000}, {17, 50}, 39)}},
        {"a stack over the backdrop an adjustment layer leaves",
         {pixelLayer(whole, {0, 0}, 40),
          ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, QSizeF(whole), 0.5),
          pixelLayer({1000, 1100}, {3, 0}, 41), shapeLayer({1024, 900}, {0, 100}, 42),
          pixelLayer({1021, 1000}, {1, 37}, 43)}},
        // Where a normal layer below full opacity is all there is over the
        // copied bottom layer, the two are blended as the row goes out;
        // elsewhere in its rows other layers cross it, opaque or not, and
        // past the bottom layer's reach it is blended over clear.
        {"a layer below full opacity just over the bottom layer, others crossing it",
         {pixelLayer({whole.width() - 200, whole.height() - 100}, {37, 50}, 54),
          shapeLayer({whole.width() - 20, 900}, {-13, 100}, 55, M::normal, 0.7),
          layerOf(opaqueBlock({300, 200}, 56), {333, 150}), shapeLayer({250, 600}, {901, 300}, 57, M::multiply),
          pixelLayer({140, 300}, {1301, 700}, 58, M::normal, 0.5)}},
        {"hundreds of small layers over an opaque bottom layer", many},
        {"a stack over a thousand deep over a few dozen rows", deepStack(whole)},
        {"a stack of scaled layers over a thousand deep over a few dozen rows", deepScaledStack(whole)},
        {"shapes over a thousand deep, the cores above hiding most of each", deepShapeStack(whole)},
        {"hundreds of wide semi-transparent strips over the same rows", wideStrips(whole)},
        {"hundreds of small layers, no bottom layer to copy", scattered(whole, 300, 53)},
        {"hundreds of narrow layers, opaque blocks among them", narrow},
        {"masked layers among hundreds of small ones", someMasked},
        {"masked layers as large as the canvas, shapes between them", largeMasked},
        {"hundreds of drawn shapes and fills", drawnLayers(whole, 300, 61)},
        {"drawn shapes past what is kept of their bitmaps", pastTheKeptBudget(whole)},
        {"large shapes stacked past what is kept of their bitmaps", stackedPastTheKeptBudget(whole)},
        {"large shapes stacked past what is kept of their bitmaps, one at the bottom",
         stackedPastTheKeptBudget(whole, true)},
        {"layers between pixels and scaled, over others", placedLayers(whole)},
        {"layers between pixels and scaled, over a scaled bottom layer", placedLayers(whole, true)},
        // The first, below full opacity and alone over the bottom layer, is
        // blended with it as its last row goes out, after the wider one
        // below it has taken that row's place.
        {"a scaled layer below full opacity ending where a wider scaled one begins",
         {pixelLayer(whole, {0, 0}, 65),
          scaledTo(pixelLayer({100, 180}, {0, 0}, 66, M::normal, 0.7), {50.5, 100, 110, 200}),
          scaledTo(pixelLayer({500, 180}, {0, 0}, 67), {40.25, 300, 600, 200})}},
        {"a wide scaled layer below full opacity ending where a narrow scaled one begins",
         {pixelLayer(whole, {0, 0}, 68),
          scaledTo(pixelLayer({500, 180}, {0, 0}, 69, M::normal, 0.7), {40.25, 100, 600, 199}),
          scaledTo(pixelLayer({100, 180}, {0, 0}, 70), {50.5, 299, 110, 200})}},
        {"a cropped bottom layer, and shapes partly off the canvas",
         {shapeLayer({800, 900}, {100, 100}, 26), shapeLayer({500, 400}, {700, -150}, 27),
          shapeLayer({400, 600}, {-200, 700}, 28, M::screen), shapeLayer({900, 400}, {300, 900}, 29)}},
    };
}

TEST(BandedComposite, EqualsCompositingTheLayersOneAtATime)
{
    const int savedThreads = QThreadPool::globalInstance()->maxThreadCount();
    for (const QSize canvas : {QSize(canvasWidth, canvasHeight), streamedCanvas}) {
        for (const Case& c : cases(canvas)) {
            const ImageEditorDocument document = documentOf(c.layers, canvas);
            const QImage expected = layerByLayer(document);
            for (const int threads : {1, savedThreads}) {
                SCOPED_TRACE(testing::Message()
                             << c.name << ", " << canvas.width() << " wide, " << threads << " threads");
                QThreadPool::globalInstance()->setMaxThreadCount(threads);
                poisonPool(canvas);
                const QImage actual = toWorkingFormat(renderedImage(document).bitmap);
                ASSERT_EQ(actual.size(), expected.size());
                int mismatches = 0;
                for (int y = 0; y < canvas.height() && mismatches < 5; ++y) {
                    if (std::memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(canvas.width()) * 4)
                        != 0) {
                        ++mismatches;
                        ADD_FAILURE() << "row " << y << " differs";
                    }
                }
            }
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(savedThreads);
}

// Fills that take the foreground and background colours are drawn in the
// colours the compositing thread holds, by whichever thread draws them.
TEST(BandedComposite, FillsMadeTogetherTakeTheColoursOfTheCompositingThread)
{
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::foregroundBackground;
    std::vector<ImageEditorLayer> layers;
    for (int i = 0; i < 96; ++i) {
        ImageEditorLayer fill = ImageEditorLayer::gradientFillLayer("fill", gradient, QSizeF(32, 32));
        fill.frame = QRectF((i % 24) * 40, (i / 24) * 40, 32, 32);
        layers.push_back(fill);
    }
    const ImageEditorDocument document = documentOf(layers);
    const ImageEditorFillLayerColors held{RGBAColor{1, 0, 0, 1}, RGBAColor{0, 0, 1, 1}};
    const ScopedFillLayerColors scoped(held);
    const QImage expected = layerByLayer(document);
    ASSERT_GT(qRed(expected.pixel(0, 16)), 240) << "the held foreground starts each fill";
    ASSERT_LT(qBlue(expected.pixel(0, 16)), 16);
    const QImage actual = toWorkingFormat(renderedImage(document).bitmap);
    EXPECT_TRUE(actual == expected);
}

// Off the window's thread, labels are made together with the other drawn
// layers, and are the labels that thread draws one at a time; on it, where
// text is drawn otherwise, they are the window's own.
TEST(BandedComposite, TextMadeTogetherOffTheWindowsThreadIsTheTextOfOneAtATime)
{
    std::vector<ImageEditorLayer> layers{pixelLayer({canvasWidth, canvasHeight}, {0, 0}, 90)};
    for (int i = 0; i < 120; ++i) {
        ImageEditorTextContent content;
        content.text = QStringLiteral("Label %1 Wg").arg(i);
        content.fontSize = 14 + i % 5 * 6;
        content.color = {0.1 * (i % 10), 0.2, 0.9, 1};
        layers.push_back(ImageEditorLayer::text(QStringLiteral("text"), content, (i % 8) * 120 + 0.5 * (i % 2),
                                                (i / 8) * 70 + 0.25));
    }
    const ImageEditorDocument document = documentOf(layers);
    QImage expected;
    QImage actual;
    std::thread worker([&] {
        expected = layerByLayer(document);
        actual = toWorkingFormat(renderedImage(document).bitmap);
    });
    worker.join();
    ASSERT_FALSE(expected.isNull());
    EXPECT_TRUE(actual == expected) << "off the window's thread";
    EXPECT_TRUE(toWorkingFormat(renderedImage(document).bitmap) == layerByLayer(document)) << "on it";
}

// A row costs the layers over it, not the whole stack: the walk looks at
// as many layers for rows that 10 other layers do not cross as for rows
// that 1,000 do not, though those lie below and above the row's own in the
// stack and would hide them (or, at 90 %, not), whether the row's layers go
// one after the other or as a stack. The canvas is streamed out, so the
// next row's reads are asked for too.
TEST(BandedComposite, LooksAtTheLayersOverARowNotTheWholeStack)
{
    struct Own {
        const char* name;
        std::vector<ImageEditorLayer> layers;
        double othersOpacity;
    };
    const QSize canvas = streamedCanvas;
    // The row's own layers cross rows [400, 600) only.
    const std::vector<Own> owns{
        {"small shapes over opaque others",
         {shapeLayer({300, 200}, {100, 400}, 60), shapeLayer({500, 200}, {300, 400}, 61),
          shapeLayer({200, 200}, {1500, 400}, 62)},
         1},
        {"small shapes over others at 90 %",
         {shapeLayer({300, 200}, {100, 400}, 63), shapeLayer({500, 200}, {300, 400}, 64, M::multiply)},
         0.9},
        {"shapes dense enough for a stack",
         {shapeLayer({2048, 200}, {0, 400}, 65), shapeLayer({2048, 200}, {0, 400}, 66),
          shapeLayer({2048, 200}, {0, 400}, 67), shapeLayer({1800, 200}, {100, 400}, 68)},
         1},
    };
    const int savedThreads = QThreadPool::globalInstance()->maxThreadCount();
    // One band: only its first row (row 0) looks at every layer above it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    for (const Own& own : owns) {
        std::vector<std::vector<int64_t>> looked;
        for (const int others : {10, 1000}) {
            std::vector<ImageEditorLayer> layers{pixelLayer(canvas, {0, 0}, 69)};
            // Opaque blocks in rows [20, 300) and [700, 1000), half of them
            // below the row's own layers in the stack and half above.
            std::mt19937 random(70);
            const auto block = [&] {
                const QPoint origin(int(random() % 2000),
                                    int(random() % 2 ? 20 + random() % 270 : 700 + random() % 290));
                ImageEditorLayer layer = layerOf(opaqueBlock({40, 10}, uint32_t(random())), origin);
                layer.opacity = own.othersOpacity;
                return layer;
            };
            for (int i = 0; i < others / 2; ++i)
                layers.push_back(block());
            layers.insert(layers.end(), own.layers.begin(), own.layers.end());
            for (int i = 0; i < others / 2; ++i)
                layers.push_back(block());
            const compositing::RowWalkCount count(canvas.height());
            (void)renderedImage(documentOf(std::move(layers), canvas));
            std::vector<int64_t>& rows = looked.emplace_back();
            for (int y = 310; y < 690; y += 7)
                rows.push_back(count.at(y));
        }
        SCOPED_TRACE(own.name);
        EXPECT_GT(looked[0].front(), 0);
        EXPECT_EQ(looked[0], looked[1]);
    }
    QThreadPool::globalInstance()->setMaxThreadCount(savedThreads);
}

// Where each layer row holds pixels is kept from one composite to the next
// with the image: a layer painted on in place must be composited anew, not
// through what was kept of its old pixels.
TEST(BandedComposite, FollowsPixelsWrittenSinceTheLastComposite)
{
    ImageEditorDocument document =
        documentOf({pixelLayer({canvasWidth, canvasHeight}, {0, 0}, 30), shapeLayer({600, 600}, {200, 200}, 31)});
    (void)renderedImage(document);
    QImage& painted = document.layers.edit(1).image.bitmap;
    // Paint opaque where the shape was clear, and clear part of its core.
    for (int y = 0; y < 600; y += 7) {
        uint8_t* row = painted.scanLine(y);
        for (int x = 0; x < 40; ++x)
            std::memset(row + 4 * x, 255, 4);
        if (y > 250 && y < 350)
            std::memset(row + 4 * 250, 0, 4 * 100);
    }
    const QImage expected = layerByLayer(document);
    poisonPool();
    const QImage actual = toWorkingFormat(renderedImage(document).bitmap);
    for (int y = 0; y < canvasHeight; ++y)
        ASSERT_EQ(std::memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(canvasWidth) * 4), 0)
            << "row " << y;
}

// A stack deeper than the rows of spans kept at least (2^20): 1,030 layers
// of 1,024 rows over the same rows. The next composite of the same pixels
// finds every layer's spans kept and searches none again; where the kept
// rows stayed fixed, each composite's stores pushed out the spans the next
// one wanted first.
TEST(BandedComposite, KeepsTheRowSpansOfAStackDeeperThanTheRowsKeptAtLeast)
{
    std::vector<ImageEditorLayer> layers;
    for (uint32_t i = 0; i < 1030; ++i)
        layers.push_back(layerOf(i % 2 ? opaqueBlock({4, 1024}, 80 + i) : noise({4, 1024}, 80 + i), {2, 10}));
    const ImageEditorDocument document = documentOf(std::move(layers), {8, 1040});
    const PlatformImage first = renderedImage(document);
    const std::int64_t storedBefore = ImageRowSpans::timesStored();
    const PlatformImage second = renderedImage(document);
    EXPECT_EQ(ImageRowSpans::timesStored(), storedBefore);
    EXPECT_EQ(toWorkingFormat(second.bitmap), toWorkingFormat(first.bitmap));
}

// A composite for a reading asked to stop skips its bands; what it found
// of the layers on the way must not stand for the rows it never reached
// when the same pixels are composited again.
TEST(BandedComposite, AStoppedCompositeLeavesNothingForTheNextOne)
{
    const ImageEditorDocument document =
        documentOf({pixelLayer({canvasWidth, canvasHeight}, {0, 0}, 40), shapeLayer({600, 600}, {200, 200}, 41),
                    pixelLayer({300, 300}, {500, 500}, 42, M::normal, 0.6)});
    const QImage expected = layerByLayer(document);
    {
        const std::atomic<bool> stopAsked = true;
        const ParallelRowsStop stop(stopAsked);
        (void)renderedImage(document);
    }
    poisonPool();
    const QImage actual = toWorkingFormat(renderedImage(document).bitmap);
    for (int y = 0; y < canvasHeight; ++y)
        ASSERT_EQ(std::memcmp(actual.constScanLine(y), expected.constScanLine(y), size_t(canvasWidth) * 4), 0)
            << "row " << y;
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
                    ADD_FAILURE() << "pixel " << i << ": source " << int(s[0]) << ',' << int(s[1]) << ',' << int(s[2])
                                  << ',' << int(s[3]) << " backdrop " << int(b[0]) << ',' << int(b[1]) << ','
                                  << int(b[2]) << ',' << int(b[3]);
                }
            }
        }
    }
}

// A streamed row takes the runs it is given from their own pixels, copied
// over clear (with a layer blended upon the copy, where a run has one), and
// every other byte from the row made beside it: runs at either end, side by
// side and apart, around the lines asked for ahead.
TEST(BandedComposite, AStreamedRowTakesItsCopiedRunsFromTheirPixels)
{
    const auto [source, made] = everyAlphaPair();
    // A layer at 70 % over the copied runs that have one: blended as they
    // go out, with its weights or, without them, as the kernel does.
    const std::vector<uint8_t> over(made.rbegin(), made.rend());
    const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(0.7);
    ASSERT_TRUE(weights.exact);
    constexpr std::size_t line = 64;
    const std::size_t bytes = source.size() / line * line - 4 * 3; // not a whole number of lines
    std::vector<uint8_t> storage(bytes + line);
    uint8_t* to = storage.data() + (line - reinterpret_cast<std::uintptr_t>(storage.data()) % line) % line;
    enum Over { none, weighted, unweighted };
    struct Run {
        std::size_t first; // in lines
        std::size_t count;
        Over over = none;
    };
    using Runs = std::vector<Run>;
    const std::size_t lines = bytes / line;
    for (const Runs& runs :
         {Runs{}, Runs{{0, 3}}, Runs{{0, 2}, {2, 5}, {9, 1}}, Runs{{4, lines - 4}}, Runs{{1, 1}, {3, lines - 4}},
          Runs{{0, lines, weighted}}, Runs{{0, 2, weighted}, {2, 3}, {7, 5, unweighted}, {13, lines - 14, weighted}}}) {
        std::vector<RowStreaming::CopiedOverClear> copied;
        std::vector<uint8_t> expected(made.begin(), made.begin() + std::ptrdiff_t(bytes));
        for (const auto& [first, count, overs] : runs) {
            RowStreaming::CopiedOverClear& run =
                copied.emplace_back(first * line, count * line, source.data() + first * line);
            uint8_t* want = expected.data() + first * line;
            if (overs == none) {
                ImageEditorNormalBlendKernel::copyOverClear(want, source.data() + first * line, int(count * line / 4));
                continue;
            }
            run.over = over.data() + first * line;
            run.opacity = 0.7;
            run.weights = overs == weighted ? &weights : nullptr;
            ImageEditorNormalBlendKernel::copyOverClear(want, source.data() + first * line, int(count * line / 4));
            ImageEditorNormalBlendKernel::blendRow(want, run.over, int(count * line / 4), 0.7);
        }
        const RowStreaming::ReadAhead ahead{source.data(), source.size()};
        // The widest stores this processor has, and those of one without AVX2.
        for (const auto stream : {RowStreaming::streamRow, RowStreaming::streamRowSixteenAtATime}) {
            std::memset(to, 0x5A, bytes);
            stream(to, made.data(), bytes, std::span(&ahead, 1), copied);
            RowStreaming::streamedRowsDone();
            SCOPED_TRACE(testing::Message() << runs.size() << " runs"
                                            << (stream == RowStreaming::streamRow ? "" : ", sixteen bytes at a time"));
            EXPECT_EQ(std::vector<uint8_t>(to, to + bytes), expected);
        }
    }
}

// A row blended past the caches gives blendRow's bytes at full opacity:
// over lines of sixteen opaque pixels (streamed), lines with one pixel short
// of opaque, lines of every alpha pair, lines of sixteen transparent pixels
// (left as they are) and lines with one pixel short of transparent, the row
// starting on a line, a few pixels into one or between pixels, and nothing
// written past it.
TEST(BandedComposite, ARowBlendedPastTheCachesGivesTheKernelsBytes)
{
    auto [source, backdrop] = everyAlphaPair();
    constexpr std::size_t line = 64;
    for (std::size_t at = 0; at + line <= source.size(); at += line) {
        const std::size_t kind = at / line % 5;
        const std::size_t onePixel = at + (at / line) % 16 * 4;
        if (kind == 2)
            continue;
        if (kind >= 3) {
            std::fill_n(source.begin() + std::ptrdiff_t(at), line, uint8_t(0));
            if (kind == 4)
                source[onePixel + 3] = 1;
            continue;
        }
        for (std::size_t b = 3; b < line; b += 4)
            source[at + b] = 255;
        if (kind == 1)
            source[onePixel + 3] = 254;
    }
    constexpr int guard = 16;
    std::vector<uint8_t> storage(backdrop.size() + 2 * line + 4 * guard);
    uint8_t* const aligned = storage.data() + (line - reinterpret_cast<std::uintptr_t>(storage.data()) % line) % line;
    const int pixelCount = int(source.size() / 4);
    for (const std::size_t offset : {std::size_t(0), std::size_t(4), std::size_t(60), std::size_t(2)}) {
        for (const int count : {1, 15, 16, 17, 33, 100, pixelCount - guard}) {
            SCOPED_TRACE(testing::Message() << count << " pixels " << offset << " bytes into a line");
            uint8_t* const to = aligned + offset;
            // The widest lanes this processor has, those of one without AVX2,
            // and those of one without SSE4.1.
            for (const auto blend :
                 {RowStreaming::blendRowAtFullOpacity, RowStreaming::blendRowAtFullOpacityFourAtATime,
                  RowStreaming::blendRowAtFullOpacitySixteenAtATime}) {
                std::memset(aligned, 0x5A, storage.size() - std::size_t(aligned - storage.data()));
                std::memcpy(to, backdrop.data(), std::size_t(count) * 4);
                std::vector<uint8_t> expected(to, to + 4 * (count + guard));
                ImageEditorNormalBlendKernel::blendRow(expected.data(), source.data(), count, 1);
                // The next rows asked for lie past both buffers, as below an
                // image's last row: asks read nothing.
                blend(to, source.data(), count, {.source = 1 << 20, .backdrop = 1 << 20});
                RowStreaming::streamedRowsDone();
                ASSERT_EQ(std::vector<uint8_t>(to, to + 4 * (count + guard)), expected);
            }
        }
    }
}

// A stack of sources blended in one pass gives the bytes of blending them
// one after the other, from each start, over every count the vector loops
// split differently (groups of several, single groups, the masked last one).
// The backdrop holds colours above their alpha, which a pixel no source
// covers must keep.
TEST(BandedComposite, AStackGivesTheBytesOfItsSourcesOneAfterAnother)
{
    using ImageEditorNormalBlendKernel::StackStart;
    const auto [source, backdrop] = everyAlphaPair();
    const int pixelCount = int(source.size() / 4);
    // Sources shifted against each other so every pixel meets a mix, and
    // one wholly clear and one wholly opaque stretch to take the skips.
    std::vector<std::vector<uint8_t>> layers;
    for (int k = 0; k < 9; ++k) {
        std::vector<uint8_t> layer(source.size());
        for (int i = 0; i < pixelCount; ++i)
            std::memcpy(layer.data() + 4 * i, source.data() + 4 * ((i + k * 977) % pixelCount), 4);
        layers.push_back(std::move(layer));
    }
    std::fill(layers[1].begin() + 4 * 64, layers[1].begin() + 4 * 160, uint8_t(0));
    for (int i = 200; i < 300; ++i)
        layers[2][4 * i + 3] = 255;
    for (const StackStart start : {StackStart::backdrop, StackStart::clear, StackStart::copied}) {
        for (const int sources : {0, 1, 2, 3, 9}) {
            for (const int count : {1, 7, 8, 9, 39, 40, 41, 333, pixelCount}) {
                SCOPED_TRACE(testing::Message()
                             << "start " << int(start) << ", " << sources << " sources, " << count << " pixels");
                std::vector<const uint8_t*> pointers;
                for (int k = 0; k < sources; ++k)
                    pointers.push_back(layers[std::size_t(k)].data());
                const std::vector<uint8_t>& base = layers[8];
                std::vector<uint8_t> expected = backdrop;
                if (start == StackStart::clear)
                    std::fill_n(expected.begin(), 4 * count, uint8_t(0));
                else if (start == StackStart::copied)
                    ImageEditorNormalBlendKernel::copyOverClear(expected.data(), base.data(), count);
                for (const uint8_t* layer : pointers)
                    ImageEditorNormalBlendKernel::blendRow(expected.data(), layer, count, 1);
                std::vector<uint8_t> actual = backdrop;
                ImageEditorNormalBlendKernel::blendStackAtFullOpacity(actual.data(), base.data(), pointers, count,
                                                                      start);
                // The four-pixel stack of processors without AVX2 too, from a
                // pixel within the row.
                std::vector<uint8_t> four = backdrop;
                std::copy_n(expected.begin(), 4 * std::min(count, 3), four.begin());
                const bool fourRan = ImageEditorNormalBlendFour::blendStackAtFullOpacity(
                    four.data(), base.data(), pointers, std::min(count, 3), count, start);
                int mismatches = 0;
                for (int i = 0; i < pixelCount && mismatches < 5; ++i) {
                    if (std::memcmp(actual.data() + 4 * i, expected.data() + 4 * i, 4) != 0) {
                        ++mismatches;
                        ADD_FAILURE() << "pixel " << i;
                    }
                    if (fourRan && std::memcmp(four.data() + 4 * i, expected.data() + 4 * i, 4) != 0) {
                        ++mismatches;
                        ADD_FAILURE() << "four at a time, pixel " << i;
                    }
                }
            }
        }
    }
}

// Pixels moved by a fraction are composited at the place the painter
// rounds them to (half a pixel up), as that layer lying there on whole
// pixels is: in the banded pass with the others, their own bitmap, not a
// canvas of their own.
TEST(BandedComposite, ALayerBetweenPixelsLiesWhereThePainterRoundsIt)
{
    const QSize whole(canvasWidth, canvasHeight);
    const QPointF moves[] = {{0.5, 0.25}, {0.49, 0.5}, {-0.5, -0.75}, {0.75, 0}, {1e-9, -1e-9}};
    for (const QPointF move : moves) {
        SCOPED_TRACE(testing::Message() << move.x() << ", " << move.y());
        std::vector<ImageEditorLayer> between = scattered(whole, 60, 71);
        between.insert(between.begin(), pixelLayer(whole, {0, 0}, 72));
        std::vector<ImageEditorLayer> rounded = between;
        for (std::size_t i = 1; i < between.size(); ++i) {
            const QRectF frame = between[i].frame.translated(move);
            between[i].frame = frame;
            rounded[i].frame.moveTopLeft(QPointF(qRound(frame.x()), qRound(frame.y())));
        }
        const QImage expected = toWorkingFormat(renderedImage(documentOf(rounded, whole)).bitmap);
        EXPECT_TRUE(toWorkingFormat(renderedImage(documentOf(between, whole)).bitmap) == expected);
        EXPECT_TRUE(layerByLayer(documentOf(between, whole)) == expected);
    }
}

// Copies made ahead are held to their budget at the size they are laid at:
// small bitmaps stretched over most of the canvas, each copy as large as
// the canvas's pixels it covers, are not made together as if they were
// small.
TEST(BandedComposite, StretchedLayersAreMadeAheadWithinTheCopiesBudget)
{
    const QSize whole(2048, 2048);
    std::vector<ImageEditorLayer> layers{pixelLayer(whole, {0, 0}, 81)};
    for (int i = 0; i < 12; ++i) {
        ImageEditorLayer layer = pixelLayer({100, 100}, {0, 0}, 82 + uint32_t(i), M::normal, 0.5);
        layer.frame = QRectF(0.5 + i, 0.25, 1900, 1900);
        layers.push_back(layer);
    }
    const ImageEditorDocument document = documentOf(layers, whole);
    (void)renderedImage(document);
    const std::int64_t before = LargeBufferCensus::bytesHeld();
    LargeBufferCensus::restartPeak();
    (void)renderedImage(document);
    // The canvas, the budget's copies and one more in the making.
    const std::int64_t copy = std::int64_t(1901) * 1901 * 4;
    const std::int64_t canvas = std::int64_t(whole.width()) * whole.height() * 4;
    EXPECT_LE(LargeBufferCensus::peakBytesHeld() - before, canvas + compositing::Compositor::copiesBudget + copy);
    EXPECT_TRUE(toWorkingFormat(renderedImage(document).bitmap) == layerByLayer(document));
}

// Shapes' drawings are held to what is kept of them from one composite to
// the next, not to the copies' budget: plain shapes whose drawings together
// pass the copies' budget (and not the drawings') go in one pass over the
// canvas, drawn afresh and as they are kept. A drawing larger than its
// frame (a shadow's margin) is a copy like any other: such copies past the
// budget go in more than one.
TEST(BandedComposite, DrawnShapesWaitWithinWhatIsKeptOfThem)
{
    const QSize whole(1024, 1024);
    const QSizeF side(440, 440);
    const int shapes = int(compositing::Compositor::copiesBudget / (442 * 442 * 4)) + 4;
    ASSERT_LT(qint64(shapes) * 442 * 442 * 4, ImageEditorDrawnImages::budgetBytes);
    for (const bool shadowed : {false, true}) {
        SCOPED_TRACE(shadowed ? "shadowed" : "plain");
        std::vector<ImageEditorLayer> layers{pixelLayer(whole, {0, 0}, 90)};
        for (int i = 0; i < shapes; ++i) {
            ImageEditorShapeContent content;
            content.kind = ImageEditorShapeKind::ellipse;
            content.fillColor = {0.1 + 0.02 * i, 0.5, 0.9 - 0.02 * i, 1};
            ImageEditorLayer layer =
                ImageEditorLayer::shape("shape", content, QRectF(QPointF(13.0 * i, 11.0 * i + (i % 2) * 0.5), side));
            if (shadowed)
                layer.style.edit().shadowEnabled = true;
            layers.push_back(layer);
        }
        const ImageEditorDocument document = documentOf(layers, whole);
        const QImage expected = layerByLayer(document);
        ImageEditorDrawnImages::forgetAll();
        for (const char* when : {"afresh", "drawn before", "kept"}) {
            SCOPED_TRACE(when);
            const std::int64_t passes = compositing::waitingBlendsMadeHere();
            EXPECT_TRUE(toWorkingFormat(renderedImage(document).bitmap) == expected);
            if (shadowed)
                EXPECT_GT(compositing::waitingBlendsMadeHere() - passes, 1);
            else
                EXPECT_EQ(compositing::waitingBlendsMadeHere() - passes, 1);
        }
    }
}

} // namespace
} // namespace nilt
