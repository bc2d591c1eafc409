/*
 * Checks what a freshly made layer record contains and how its queries answer. Factories for the
 * different kinds run through one table that compares the case, blend mode, image and frame, and
 * the shared defaults. The remaining tests cover the locked background, the smart object's copied
 * picture, the queries that answer for a single kind, and the way a mask and its settings change
 * together.
 */
#include "document/ImageEditorLayer.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Case = ImageEditorLayerKind::Case;

TEST(LayerRecord, FactoriesGiveKindBlendModeImageAndFrame)
{
    // The gamma of -5 and the gradient scale of 99 serve to show that the factories store
    // normalized settings; the checks after the loop compare them with normalized() of the same
    // input.
    ImageEditorAdjustmentSettings wildLevels;
    wildLevels.levelsGamma = -5;
    ImageEditorGradientFillContent wideGradient;
    wideGradient.scale = 99;
    ImageEditorTextContent text;
    text.text = "Hello";

    struct Row {
        const char* name;
        ImageEditorLayer layer;
        Case kind;
        ImageEditorBlendMode blendMode;
        QSizeF imageSize;
        QRectF frame;
    };
    const QSizeF size(40, 30);
    const QRectF origin(0, 0, 40, 30);
    // The order of the rows matters: the checks after the loop pick rows out by index, so a new
    // row belongs at the end or those indices must be changed with it.
    const Row rows[] = {
        {"pixel", ImageEditorLayer::make("p", size), Case::pixel, ImageEditorBlendMode::normal, size, origin},
        {"group", ImageEditorLayer::group("g", size), Case::group, ImageEditorBlendMode::passThrough, size, origin},
        {"adjustment", ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::levels, wildLevels, size, 0.5),
         Case::adjustment, ImageEditorBlendMode::normal, size, origin},
        {"filter", ImageEditorLayer::filterLayer("f", ImageEditorFilter::median, {}, size, 1), Case::filter,
         ImageEditorBlendMode::normal, size, origin},
        {"solid", ImageEditorLayer::solidColorFillLayer("s", size, 2, -1, 0.5), Case::solidColorFill,
         ImageEditorBlendMode::normal, size, origin},
        {"pattern", ImageEditorLayer::patternFillLayer("pf", {}, size), Case::patternFill, ImageEditorBlendMode::normal,
         size, origin},
        {"gradient", ImageEditorLayer::gradientFillLayer("gf", wideGradient, size), Case::gradientFill,
         ImageEditorBlendMode::normal, size, origin},
        {"textLayer", ImageEditorLayer::textLayer("t", text, size), Case::text, ImageEditorBlendMode::normal, size,
         origin},
        {"text", ImageEditorLayer::text("t", text, 7, 9), Case::text, ImageEditorBlendMode::normal, text.measuredSize(),
         QRectF(QPointF(7, 9), text.measuredSize())},
        // A shape's sides are measured standardised and raised to 1; its origin is kept as given.
        {"shape", ImageEditorLayer::shape("sh", {}, QRectF(10, 20, -30, 0)), Case::shape, ImageEditorBlendMode::normal,
         QSizeF(30, 1), QRectF(10, 20, 30, 1)},
        {"empty", ImageEditorLayer::make("e", QSizeF(0, 0)), Case::pixel, ImageEditorBlendMode::normal, QSizeF(0, 0),
         QRectF(0, 0, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.layer.kind.kindCase(), row.kind);
        EXPECT_EQ(row.layer.blendMode, row.blendMode);
        EXPECT_EQ(row.layer.image.size, row.imageSize);
        EXPECT_EQ(row.layer.frame, row.frame);
        // The name given by SCOPED_TRACE is what tells the rows apart when one of these shared
        // checks fails.
        EXPECT_FALSE(row.layer.id.isNull());
        EXPECT_FALSE(row.layer.isLocked || row.layer.locksPixels || row.layer.locksPosition);
        // These optional fields start absent, not present with empty content, and that is what
        // their use as conditions tests here.
        EXPECT_FALSE(row.layer.mask || row.layer.vectorMask || row.layer.groupID || row.layer.labelColor);
        EXPECT_TRUE(row.layer.isVisible && row.layer.isMaskEnabled && row.layer.isMaskLinked
                    && row.layer.isGroupExpanded && row.layer.niltFigma->niltFigmaImageFillFiltersEnabled);
        EXPECT_EQ(row.layer.opacity, 1);
        EXPECT_EQ(row.layer.blendIfSourceWhite, 1);
        EXPECT_EQ(row.layer.blendIfUnderlyingBlack, 0);
        // The empty row has no pixels to read, so the bitmap check covers only images at least 1
        // by 1. The shape row just qualifies, its zero height having been raised to 1.
        if (row.imageSize.width() >= 1 && row.imageSize.height() >= 1) {
            ASSERT_TRUE(row.layer.image.hasBitmap());
            EXPECT_EQ(row.layer.image.bitmap.pixel(0, 0), 0u);
        }
    }
    EXPECT_FALSE(rows[10].layer.image.hasBitmap()); // an empty layer has no pixels
    EXPECT_EQ(rows[2].layer.adjustmentSettings, normalized(wildLevels));
    // Colour components are brought into the range 0 to 1: the 2 becomes 1, the -1 becomes 0, and
    // 0.5 is kept.
    EXPECT_EQ(rows[4].layer.solidColorFill(), ImageEditorSolidColorFillContent(1, 0, 0.5));
    EXPECT_EQ(rows[6].layer.gradientFill(), normalized(wideGradient));
    // The amount travels with the layer's kind, apart from the adjustment settings checked above.
    EXPECT_EQ(rows[2].layer.adjustment()->amount, 0.5);
    // Ids come out different for layers made by different factories; groups and links refer to
    // layers by id.
    EXPECT_NE(rows[0].layer.id, rows[1].layer.id);
}

TEST(LayerRecord, BackgroundHoldsTheImageItselfAndIsFullyLocked)
{
    const PlatformImage image(QSizeF(3, 2), QImage(3, 2, QImage::Format_RGBA8888_Premultiplied));
    const ImageEditorLayer background = ImageEditorLayer::background(image);
    // The image passed in is kept as the layer's image, and the frame takes its size at the
    // origin.
    EXPECT_EQ(background.image, image);
    EXPECT_EQ(background.frame, QRectF(0, 0, 3, 2));
    EXPECT_TRUE(background.isLocked);
    // The full lock is a flag of its own: it is set while the separate pixel, position and
    // transparency locks stay off, so code that asks only those would take the background for
    // unlocked.
    EXPECT_FALSE(background.locksPixels || background.locksPosition || background.locksTransparentPixels);
    EXPECT_TRUE(background.kind.isPixel());
}

TEST(LayerRecord, SmartObjectKeepsABitmapBackedCopy)
{
    // The source is deliberately in a format other than the one expected below, so the format
    // check shows that the picture was redrawn and the colour check that it came through
    // unchanged.
    QImage pixels(2, 2, QImage::Format_ARGB32);
    pixels.fill(qRgba(255, 0, 0, 255));
    const ImageEditorLayer layer = ImageEditorLayer::smartObjectLayer("so", PlatformImage(pixels), "photo.png");
    const auto content = layer.smartObjectContent();
    // Asserted because the content is optional and is dereferenced in the lines that follow.
    ASSERT_TRUE(content);
    EXPECT_EQ(content->sourceName, "photo.png");
    EXPECT_EQ(content->originalSize, QSizeF(2, 2));
    // The content has a source id of its own, in addition to the layer's id.
    EXPECT_FALSE(content->sourceID.isNull());
    EXPECT_EQ(layer.image.bitmap.format(), workingFormat);
    EXPECT_EQ(layer.image.bitmap.pixelColor(1, 1), QColor(255, 0, 0));
    EXPECT_EQ(layer.frame, QRectF(0, 0, 2, 2));
}

// Each query is compared with the layer's actual case, which checks the refusals as well as the
// matches: a group must deny being text, and its optional contents must be absent.
TEST(LayerRecord, KindQueriesAnswerOnlyForTheirCase)
{
    const QSizeF size(4, 4);
    const ImageEditorLayer layers[] = {
        ImageEditorLayer::make("p", size),
        ImageEditorLayer::group("g", size),
        ImageEditorLayer::adjustmentLayer("a", ImageEditorAdjustment::invert, {}, size, 1),
        ImageEditorLayer::filterLayer("f", ImageEditorFilter::emboss, {}, size, 1),
        ImageEditorLayer::textLayer("t", {}, size),
        ImageEditorLayer::shape("s", {}, QRectF(0, 0, 4, 4)),
    };
    for (const ImageEditorLayer& layer : layers) {
        const Case kind = layer.kind.kindCase();
        EXPECT_EQ(layer.isGroup(), kind == Case::group);
        EXPECT_EQ(layer.kind.isPixel(), kind == Case::pixel);
        EXPECT_EQ(layer.isAdjustmentLayer(), kind == Case::adjustment);
        EXPECT_EQ(layer.adjustment().has_value(), kind == Case::adjustment);
        EXPECT_EQ(layer.isFilterLayer(), kind == Case::filter);
        EXPECT_EQ(layer.filter().has_value(), kind == Case::filter);
        EXPECT_EQ(layer.isTextLayer(), kind == Case::text);
        EXPECT_EQ(layer.textContent().has_value(), kind == Case::text);
        EXPECT_EQ(layer.isShapeLayer(), kind == Case::shape);
        EXPECT_EQ(layer.shapeContent().has_value(), kind == Case::shape);
        // No layer in the table is a smart object or a fill, so these four queries must refuse
        // them all.
        EXPECT_FALSE(layer.isSmartObjectLayer() || layer.isSolidColorFillLayer() || layer.isPatternFillLayer()
                     || layer.isGradientFillLayer());
    }
    EXPECT_EQ(layers[3].filter()->filter, ImageEditorFilter::emboss);
}

TEST(LayerRecord, ClearingTheMaskClearsItsFeatherSamplingScale)
{
    ImageEditorLayer layer = ImageEditorLayer::make("m", QSizeF(4, 4));
    const PlatformImage first(QSizeF(4, 4), QImage(4, 4, workingFormat));
    const PlatformImage second(QSizeF(4, 4), QImage(4, 4, workingFormat));
    layer.setMask(first);
    // The scale has to outlive a change from one mask to another: after the second setMask() it is
    // still 3. Only passing no mask clears it, so a later mask does not pick up a scale left by a
    // removed one.
    layer.maskFeatherSamplingScale = 3;
    layer.setMask(second);
    EXPECT_EQ(layer.mask, second);
    EXPECT_EQ(layer.maskFeatherSamplingScale, 3);
    layer.setMask(std::nullopt);
    EXPECT_FALSE(layer.mask);
    EXPECT_FALSE(layer.maskFeatherSamplingScale);
}

TEST(LayerRecord, EffectiveMaskOnlyForAnEnabledMask)
{
    ImageEditorLayer layer = ImageEditorLayer::make("m", QSizeF(4, 4));
    // With no mask set there is no effective mask, even though the enabled flag is on by default.
    EXPECT_FALSE(layer.effectiveMaskImage());
    QImage white(4, 4, workingFormat);
    white.fill(Qt::white);
    layer.setMask(PlatformImage(white));
    const auto effective = layer.effectiveMaskImage();
    ASSERT_TRUE(effective);
    // A white mask comes out fully opaque, read here from the alpha channel at an inner pixel.
    EXPECT_EQ(effective->bitmap.pixelColor(2, 2).alpha(), 255);
    // Switching the mask off hides it from effectiveMaskImage() without removing it, as only the
    // flag is changed here.
    layer.isMaskEnabled = false;
    EXPECT_FALSE(layer.effectiveMaskImage());
}

} // namespace
} // namespace nilt
