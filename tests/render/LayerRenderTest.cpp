#include "CompositorFixtures.h"

#include "platform/ParallelRows.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/selection/ImageEditorLayerUpsampling.h"
#include "render/styles/ImageEditorLayerEffectRendering.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <utility>

namespace nilt {
namespace {

using namespace fixtures;
using ImageEditorMaskSampling::upsampledLayer;

constexpr Pixel half{64, 32, 16, 128};

ImageEditorSmartFilter blurFilter(bool appliesToBackdrop)
{
    ImageEditorFilterSettings settings;
    settings.gaussianBlurRadius = 1;
    return ImageEditorSmartFilter::make(QUuid::createUuid(), ImageEditorFilter::gaussianBlur, 1, settings, true, 1,
                                        ImageEditorBlendMode::normal, appliesToBackdrop);
}

// A closed path covering the left half of a w x h image.
ImageEditorShapeContent leftHalfPath(double w, double h)
{
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.isPathClosed = true;
    path.pathPoints = {{0, 0}, {w / 2, 0}, {w / 2, h}, {0, h}};
    return path;
}

TEST(LayerRender, APlainPixelLayerRendersToItsOwnImage)
{
    ImageEditorLayer layer = pixelLayer(imageOf(2, {red, half}));
    const std::vector<ImageEditorLayer> variants = [&] {
        std::vector<ImageEditorLayer> result{layer};
        ImageEditorLayer disabledMask = layer;
        disabledMask.setMask(maskOf(2, {0, 0}));
        disabledMask.isMaskEnabled = false;
        result.push_back(disabledMask);
        ImageEditorLayer disabledVector = layer;
        disabledVector.vectorMask = leftHalfPath(2, 1);
        disabledVector.isVectorMaskEnabled = false;
        result.push_back(disabledVector);
        ImageEditorLayer switchedOff = layer;
        switchedOff.style.edit().colorOverlayEnabled = true;
        switchedOff.style.edit().effectsEnabled = false;
        result.push_back(switchedOff);
        ImageEditorLayer backdropOnly = layer;
        backdropOnly.smartFilters.push_back(blurFilter(true));
        result.push_back(backdropOnly);
        return result;
    }();
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_EQ(renderedImage(variants[i]), layer.image) << "variant " << i;
        EXPECT_EQ(renderedBounds(variants[i]), layer.frame) << "variant " << i;
    }
}

TEST(LayerRender, MasksCombineAndTheCutoutActsLast)
{
    ImageEditorLayer layer = pixelLayer(filled(4, 1, red));
    layer.setMask(maskOf(4, {255, 255, 0, 255}));
    layer.vectorMask = leftHalfPath(4, 1);
    const PlatformImage masked = renderedImage(layer);
    EXPECT_EQ(pixelsOf(masked), (std::vector<Pixel>{red, red, clear, clear}));

    // A cutout alone limits the layer through a white mask of its size.
    ImageEditorLayer cut = pixelLayer(filled(4, 1, red));
    cut.postFilterCutoutMask = maskOf(4, {0, 255, 255, 0});
    EXPECT_EQ(pixelsOf(renderedImage(cut)), (std::vector<Pixel>{clear, red, red, clear}));
    const auto mask = cutoutLimitedMaskImage(cut);
    ASSERT_TRUE(mask);
    EXPECT_EQ(pixelAt(*mask, 0, 0)[3], 0);
    EXPECT_EQ(pixelAt(*mask, 1, 0)[3], 255);
    EXPECT_FALSE(combinedMaskImage(cut));
}

TEST(LayerRender, SmartFiltersRunInOrderAndSkipWhatTheyCannotMask)
{
    ImageEditorLayer layer = pixelLayer(imageOf(5, {clear, clear, red, clear, clear}));
    ImageEditorLayer filtered = layer;
    filtered.smartFilters.push_back(blurFilter(false));
    EXPECT_NE(pixelsOf(contentImage(filtered)), pixelsOf(layer.image));

    // A mask whose bytes do not match its size cannot be made: the filter is
    // skipped, not applied unmasked.
    filtered.smartFilters[0].mask = ImageEditorSelectionMask{5, 1, {255, 255}};
    EXPECT_EQ(contentImage(filtered), layer.image);
    filtered.smartFilters[0].isEnabled = false;
    filtered.smartFilters[0].mask.reset();
    EXPECT_EQ(contentImage(filtered), layer.image);
}

TEST(LayerRender, FillOpacityAndEffects)
{
    ImageEditorLayer layer = pixelLayer(filled(2, 2, red));
    layer.fillOpacity = 0;
    EXPECT_EQ(pixelsOf(renderedImage(layer)), std::vector<Pixel>(4, clear));

    layer.fillOpacity = 0.5;
    EXPECT_EQ(pixelAt(renderedImage(layer), 0, 0), (Pixel{128, 0, 0, 128}));

    // A visible effect grows the canvas by the effect margin on every side.
    layer.fillOpacity = 1;
    layer.style.edit().colorOverlayEnabled = true;
    const PlatformImage styled = renderedImage(layer);
    EXPECT_EQ(styled.bitmap.size(), QSize(6, 6));
    EXPECT_EQ(pixelAt(styled, 0, 0), clear);
    // The default overlay, system red at 0.55, over the red pixels.
    EXPECT_EQ(pixelAt(styled, 2, 2), (Pixel{255, 32, 26, 255}));
    EXPECT_EQ(renderedBounds(layer), QRectF(-2, -2, 6, 6));
}

// Effects made for a reading asked to stop skip its bands; kept, they
// would stand for the same content's effects in every later composite.
TEST(LayerRender, EffectsMadeForAStoppedReadingAreNotKept)
{
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    const auto effects = [&](QColor colour) {
        QImage pixels(300, 300, workingFormat);
        pixels.fill(colour);
        return effectCanvasImage(style, std::nullopt, QSizeF(400, 400), PlatformImage(std::move(pixels)),
                                 QRectF(40, 40, 300, 300), 1);
    };
    {
        const std::atomic<bool> stopAsked = true;
        const ParallelRowsStop stop(stopAsked);
        (void)effects(Qt::red);
    }
    const std::optional<PlatformImage> afterTheStop = effects(Qt::red);
    // Others' effects push whatever was kept out; the red content's are
    // then made afresh.
    for (int i = 0; i < 9; ++i)
        (void)effects(QColor(0, 0, 10 + i));
    const std::optional<PlatformImage> afresh = effects(Qt::red);
    ASSERT_TRUE(afterTheStop && afresh);
    EXPECT_EQ(afterTheStop->bitmap, afresh->bitmap);
}

TEST(LayerRender, BoundsConvertTheMarginToCanvasUnits)
{
    // An outside stroke of 8 needs a margin of 10; a frame twice the image's
    // size grows by 20 on every side.
    ImageEditorLayer layer = pixelLayer(filled(10, 10, red));
    layer.frame = QRectF(100, 50, 20, 20);
    layer.style.edit().strokeEnabled = true;
    layer.style.edit().strokeWidth = 8;
    layer.style.edit().strokePosition = ImageEditorStrokePosition::outside;
    EXPECT_EQ(renderedBounds(layer), QRectF(80, 30, 60, 60));

    // The light angle matters only through light-dependent effects.
    EXPECT_EQ(renderedBounds(layer, 0), renderedBounds(layer, 90));
    layer.style.edit().strokeEnabled = false;
    layer.style.edit().shadowEnabled = true;
    layer.style.edit().shadowDistance = 30;
    layer.style.edit().shadowUsesGlobalLight = true;
    EXPECT_NE(renderedBounds(layer, 0), renderedBounds(layer, 45));
}

TEST(LayerRender, FineMasksRenderAtAFinerDensity)
{
    struct Case {
        const char* name;
        QSize mask;
        bool maskEnabled;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {"same size mask", {10, 10}, true, std::nullopt},
        {"three times finer", {30, 30}, true, 3},
        {"finer on one axis", {11, 10}, true, 2},
        {"disabled fine mask", {30, 30}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        ImageEditorLayer layer = pixelLayer(filled(10, 10, red));
        layer.setMask(filled(c.mask.width(), c.mask.height(), white));
        layer.isMaskEnabled = c.maskEnabled;
        const auto upsampled = upsampledLayer(layer);
        ASSERT_EQ(upsampled.has_value(), c.factor.has_value()) << c.name;
        if (!upsampled)
            continue;
        EXPECT_EQ(upsampled->factor, *c.factor) << c.name;
        EXPECT_TRUE(upsampled->layer.kind.isPixel()) << c.name;
        const PlatformImage rendered = renderedImage(layer);
        EXPECT_EQ(rendered.size, QSizeF(10, 10)) << c.name;
        EXPECT_EQ(rendered.bitmap.size(), c.mask.expandedTo({10, 10})) << c.name;
    }

    // A vector mask is drawn at frame resolution: a 400-point frame over a
    // 200-pixel image doubles the density, and the path moves with it.
    ImageEditorLayer layer = pixelLayer(filled(200, 200, red));
    layer.frame = QRectF(0, 0, 400, 400);
    layer.vectorMask = leftHalfPath(200, 200);
    layer.style.edit().colorOverlayEnabled = true;
    layer.style.edit().colorOverlayColor = RGBAColor{1, 0, 0, 1}; // red over red stays red
    layer.style.edit().strokeWidth = 4;
    const auto upsampled = upsampledLayer(layer);
    ASSERT_TRUE(upsampled);
    EXPECT_EQ(upsampled->factor, 2);
    EXPECT_EQ(upsampled->layer.image.size, QSizeF(400, 400));
    EXPECT_EQ(upsampled->layer.vectorMask->pathPoints[2], QPointF(200, 400));
    EXPECT_EQ(upsampled->layer.style->strokeWidth, 8);

    // With effects, the finer render keeps the same points, margin included.
    const PlatformImage rendered = renderedImage(layer);
    EXPECT_EQ(rendered.size, QSizeF(204, 204));
    EXPECT_EQ(rendered.bitmap.size(), QSize(408, 408));
    EXPECT_EQ(pixelAt(rendered, 4 + 10, 200), red);
    EXPECT_EQ(pixelAt(rendered, 4 + 300, 200), clear);
}

TEST(LayerRender, ContentByKind)
{
    ImageEditorLayer fill = ImageEditorLayer::solidColorFillLayer("fill", QSizeF(2, 1), 0, 0, 1);
    EXPECT_EQ(pixelsOf(renderedImage(fill)), (std::vector<Pixel>{{0, 0, 255, 255}, {0, 0, 255, 255}}));

    // Kinds without content of their own draw their image.
    ImageEditorLayer smart = ImageEditorLayer::smartObjectLayer("smart", imageOf(1, {half}), "source.png");
    EXPECT_EQ(pixelsOf(contentImage(smart)), (std::vector<Pixel>{half}));
}

// A layer placed between pixels is spread over one more column and row by
// its fractions, in 1/256: every output byte against the weighted sum of
// the four source bytes over it, rounded as the shift rounds, for images
// narrower and wider than a vector's groups and at fractions at the ends,
// through the kernel this processor takes and the one of processors
// without AVX2.
TEST(LayerRender, APixelShiftSpreadsEachByteByItsFractions)
{
    for (const auto shift : {subpixelShiftedImage, subpixelShiftedImageEightAtATime})
        for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(4, 5), QSize(5, 3), QSize(37, 4)}) {
            QImage image(size, workingFormat);
            for (int y = 0; y < size.height(); ++y) {
                uchar* row = image.scanLine(y);
                for (int x = 0; x < size.width(); ++x) {
                    const int alpha = (x * 97 + y * 31 + 40) % 256;
                    row[4 * x + 3] = uchar(alpha);
                    for (int c = 0; c < 3; ++c)
                        row[4 * x + c] = uchar((x * 13 + y * 7 + c * 50) % (alpha + 1));
                }
            }
            for (const auto& [fx, fy] : {std::pair(0.5, 0.5), std::pair(0.0, 0.25), std::pair(0.999, 0.0),
                                         std::pair(0.3, 0.002), std::pair(0.75, 0.9)}) {
                SCOPED_TRACE(testing::Message()
                             << size.width() << " x " << size.height() << " by " << fx << ", " << fy);
                const QImage shifted = shift(image, fx, fy);
                if (shifted.isNull() && shift == subpixelShiftedImageEightAtATime && !__builtin_cpu_supports("sse4.1"))
                    continue;
                ASSERT_EQ(shifted.size(), size + QSize(1, 1));
                const int wx1 = int(std::lround(fx * 256));
                const int wy1 = int(std::lround(fy * 256));
                const auto byte = [&](int x, int y, int c) {
                    return x < 0 || y < 0 || x >= size.width() || y >= size.height()
                               ? 0u
                               : uint32_t(image.constScanLine(y)[4 * x + c]);
                };
                for (int y = 0; y <= size.height(); ++y) {
                    for (int x = 0; x <= size.width(); ++x) {
                        for (int c = 0; c < 4; ++c) {
                            const uint32_t here =
                                byte(x, y, c) * uint32_t(256 - wx1) + byte(x - 1, y, c) * uint32_t(wx1);
                            const uint32_t above =
                                byte(x, y - 1, c) * uint32_t(256 - wx1) + byte(x - 1, y - 1, c) * uint32_t(wx1);
                            const uint32_t expected =
                                (above * uint32_t(wy1) + here * uint32_t(256 - wy1) + 32768) >> 16;
                            ASSERT_EQ(shifted.constScanLine(y)[4 * x + c], expected)
                                << x << ", " << y << " channel " << c;
                        }
                    }
                }
            }
        }
}

} // namespace
} // namespace nilt
