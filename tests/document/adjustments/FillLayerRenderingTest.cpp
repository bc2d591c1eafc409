// Fill layers as the canvas shows them: a gradient fill draws its stops, and
// the foreground/background preset draws the window's own colours.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillLayerColorSync.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

QRgb pixelAt(const PlatformImage& image, int x, int y) { return image.bitmap.pixel(x, y); }

// The end columns sit half a pixel inside the gradient, so they carry a
// trace of the other colour.
::testing::AssertionResult isNear(QRgb got, QRgb expected)
{
    // With stops half a row apart, the centre of column 0 lies 0.5 / 32.5 of the way to the next
    // stop, about 4 steps of 255. Six covers that with some rounding, while alpha has to match
    // exactly.
    const int tolerance = 6;
    if (std::abs(qRed(got) - qRed(expected)) <= tolerance && std::abs(qGreen(got) - qGreen(expected)) <= tolerance
        && std::abs(qBlue(got) - qBlue(expected)) <= tolerance && qAlpha(got) == qAlpha(expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << qRed(got) << "," << qGreen(got) << "," << qBlue(got) << ","
                                         << qAlpha(got) << " expected " << qRed(expected) << "," << qGreen(expected)
                                         << "," << qBlue(expected) << "," << qAlpha(expected);
}

// Carries no stops, which is what leaves the preset in charge of the colours.
ImageEditorGradientFillContent foregroundBackground()
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::foregroundBackground;
    return content;
}

// Gives each test a fresh transparent window, so what shows in the composite comes from the fill
// layer alone.
class FillLayerRendering : public ::testing::Test {
protected:
    // Declared before model, because members are initialised in this order and the reference is
    // taken from the finished fixture. The odd width puts the centre of column 32 at 32.5 / 65,
    // exactly the middle.
    test::ViewModelFixture fixture{QStringLiteral("Fill"), 65, 4, Qt::transparent};
    ImageEditorViewModel& model = fixture.model();

    // The layer has the size of the document, so gradient positions map straight onto columns.
    void addGradient(const ImageEditorGradientFillContent& content)
    {
        fixture.addSelectedLayer(
            ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), content, QSizeF(65, 4)));
    }
};

TEST_F(FillLayerRendering, GradientFillLayerShowsItsStops)
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::custom;
    content.colorStops = std::vector<ImageEditorGradientColorStop>{
        {.position = 0, .red = 1, .green = 0, .blue = 0},
        {.position = 0.5, .red = 0, .green = 1, .blue = 0},
        {.position = 1, .red = 0, .green = 0, .blue = 1},
    };
    addGradient(content);
    const PlatformImage composite = model.currentImage();
    // Ends and middle of a 65-pixel row: the three stops, opaque.
    EXPECT_TRUE(isNear(pixelAt(composite, 0, 1), qRgba(255, 0, 0, 255)));
    EXPECT_TRUE(isNear(pixelAt(composite, 32, 1), qRgba(0, 255, 0, 255)));
    EXPECT_TRUE(isNear(pixelAt(composite, 64, 1), qRgba(0, 0, 255, 255)));
    // Between stops the colour mixes.
    const QRgb quarter = pixelAt(composite, 16, 1);
    // The centre of column 16 is at 16.5 / 65, about 0.25, between the red and green stops. Blue
    // must be exactly zero there, since the third stop has no part in that half.
    EXPECT_GT(qRed(quarter), 0);
    EXPECT_GT(qGreen(quarter), 0);
    EXPECT_EQ(qBlue(quarter), 0);
}

TEST_F(FillLayerRendering, ForegroundBackgroundPresetShowsTheWindowsColours)
{
    model.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    model.colors.backgroundColor = RGBAColor{1, 1, 0, 1};
    // Colour changes are published to their listeners, so pending ones are settled before the
    // canvas is read.
    test::settlePublishedChanges();
    addGradient(foregroundBackground());
    const PlatformImage composite = model.currentImage();
    EXPECT_TRUE(isNear(pixelAt(composite, 0, 0), qRgba(0, 0, 255, 255)));
    EXPECT_TRUE(isNear(pixelAt(composite, 64, 0), qRgba(255, 255, 0, 255)));

    // A new colour reaches the canvas without any edit of the document.
    model.colors.foregroundColor = RGBAColor{0, 1, 0, 1};
    // Needed again after the second change; the layer itself is not touched in between.
    test::settlePublishedChanges();
    EXPECT_TRUE(isNear(pixelAt(model.currentImage(), 0, 0), qRgba(0, 255, 0, 255)));
    // Layers rendered outside the canvas (merge, rasterize) see the same.
    EXPECT_TRUE(isNear(pixelAt(renderedImage(model.document.get()), 0, 0), qRgba(0, 255, 0, 255)));
}

// Both windows are alive at once with the same fill but different foregrounds. If they shared a
// single set of colours, one of the two checks at the end would fail.
TEST_F(FillLayerRendering, EachWindowRendersItsCanvasWithItsOwnColours)
{
    test::ViewModelFixture other{QStringLiteral("Other"), 65, 4, Qt::transparent};
    model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    other.model().colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    test::settlePublishedChanges();
    addGradient(foregroundBackground());
    other.addSelectedLayer(
        ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), foregroundBackground(), QSizeF(65, 4)));
    // Read after the other window set its blue foreground, so a rule where the last change wins
    // would show blue here.
    EXPECT_TRUE(isNear(pixelAt(model.currentImage(), 0, 0), qRgba(255, 0, 0, 255)));
    EXPECT_TRUE(isNear(pixelAt(other.model().currentImage(), 0, 0), qRgba(0, 0, 255, 255)));
}

// Tells when a change of the window's colours matters to a document: one gradient with the
// foreground and background preset and no stops is enough, whatever other layers there are.
TEST(FillLayerColors, OnlyStoplessForegroundBackgroundFillsUseTheColours)
{
    ImageEditorDocument document;
    EXPECT_FALSE(usesFillLayerColors(document));
    ImageEditorGradientFillContent withStops = foregroundBackground();
    // Same preset, but the stops supply the colours, so the window's own do not matter.
    withStops.colorStops = std::vector<ImageEditorGradientColorStop>{{.position = 0}, {.position = 1, .red = 1}};
    document.layers.push_back(ImageEditorLayer::gradientFillLayer(QStringLiteral("Stops"), withStops, QSizeF(2, 2)));
    EXPECT_FALSE(usesFillLayerColors(document));
    document.layers.push_back(
        ImageEditorLayer::gradientFillLayer(QStringLiteral("Plain"), foregroundBackground(), QSizeF(2, 2)));
    EXPECT_TRUE(usesFillLayerColors(document));

    // Remembered instead of assumed, so the check at the end holds whatever colours were current
    // before the test.
    const ImageEditorFillLayerColors before = fillLayerColors();
    {
        // The override lasts as long as this object. It needs a name, because an unnamed temporary
        // would be destroyed at the end of the statement and restore the old colours before the
        // check.
        const ScopedFillLayerColors scope({RGBAColor{0.5, 0.5, 0.5, 1}, RGBAColor::black()});
        EXPECT_EQ(fillLayerColors().foreground, (RGBAColor{0.5, 0.5, 0.5, 1}));
    }
    EXPECT_EQ(fillLayerColors(), before);
}

} // namespace
} // namespace nilt
