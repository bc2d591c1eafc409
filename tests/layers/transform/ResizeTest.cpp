// The handle-drag geometry and the resize gesture, text boxes included.
#include "XformTestSupport.h"

#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "layers/ImageEditorLayerResize.h"
#include "platform/L10n.h"
#include "vector/ImageEditorTextBoxGeometry.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::expectRect;
using test::XformFixture;
using Handle = ImageEditorLayerResizeHandle;

QString resizeText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

TEST(LayerResizeGeometry, KeepsTheAspectAndTheCentreWhenAsked)
{
    struct Case {
        const char* name;
        QRectF frame;
        Handle handle;
        QPointF point;
        bool aspect, fromCenter;
        QRectF expected;
    };
    const Case cases[] = {
        // Twice as wide by the right side: twice as high too, about the middle.
        {"right", {0, 0, 100, 50}, Handle::right, {200, 0}, true, false, {0, -25, 200, 100}},
        // The top (maximum y) to a height of 100: width 200 about midX.
        {"top", {0, 0, 100, 50}, Handle::top, {0, 100}, true, false, {-50, 0, 200, 100}},
        // A corner pulled out in x only grows both sides by that stretch.
        {"corner out", {0, 0, 100, 50}, Handle::topRight, {200, 50}, true, false, {0, 0, 200, 100}},
        // Pulled in on both axes: the smaller shrink wins.
        {"corner in", {0, 0, 100, 100}, Handle::topRight, {50, 80}, true, false, {0, 0, 80, 80}},
        // A 2 × 2 frame counts as 4 × 4 for its aspect.
        {"tiny", {0, 0, 2, 2}, Handle::right, {10, 0}, true, false, {0, -4, 10, 10}},
        // From the centre on the wrong side of it: half size 2.
        {"wrong side", {0, 0, 100, 100}, Handle::right, {10, 50}, false, true, {48, 0, 4, 100}},
        {"centre and aspect", {0, 0, 100, 50}, Handle::right, {150, 0}, true, true, {-50, -25, 200, 100}},
        // Past the opposite edge: stops 4 short.
        {"no flip", {0, 0, 100, 100}, Handle::left, {300, 0}, false, false, {96, 0, 4, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectRect(ImageEditorLayerResizeGeometry::resizedRect(c.frame, c.handle, c.point, c.aspect, c.fromCenter),
                   c.expected);
    }
}

TEST(TextBoxGeometry, FramesRoundUpWithinTheLimitsAndBoxesLoseThePadding)
{
    const QRectF start(10, 20, 50, 40);
    expectRect(ImageEditorTextBoxGeometry::resizedFrame(Handle::right, false, QRectF(0, 0, 100.2, 30.7), start),
               QRectF(10, 20, 101, 31));
    expectRect(ImageEditorTextBoxGeometry::resizedFrame(Handle::topLeft, false, QRectF(0, 0, 100.2, 30.7), start),
               QRectF(-41, 20, 101, 31));
    expectRect(ImageEditorTextBoxGeometry::resizedFrame(Handle::bottom, false, QRectF(0, 0, 50, 10), start),
               QRectF(10, 50, 50, 10));
    expectRect(ImageEditorTextBoxGeometry::resizedFrame(Handle::right, true, QRectF(0, 0, 4, 40), start),
               QRectF(30.5, 20, 9, 40));
    EXPECT_EQ(ImageEditorTextBoxGeometry::boxSize(QRectF(0, 0, 108, 50)), QSizeF(100, 42));
    EXPECT_EQ(ImageEditorTextBoxGeometry::boxSize(QRectF(0, 0, 5, 5)), QSizeF(1, 1));
}

class TextBoxResize : public ::testing::Test {
protected:
    XformFixture f;
    QUuid id;

    void SetUp() override
    {
        ImageEditorTextContent content;
        content.text = QStringLiteral("Paragraph");
        content.boxWidth = 92;
        content.boxHeight = 42;
        ImageEditorLayer box = ImageEditorLayer::textLayer("Box", content, QSizeF(100, 50));
        box.frame = QRectF(0, 0, 100, 50);
        // A hard-edged mask: any resampling of a resample shows in its edge.
        box.setMask(XformFixture::pixels({"WWWWW.....", "WWWWW.....", "WWWWW.....", "WWWWW....."}, QSizeF(100, 50)));
        id = box.id;
        f.setLayers({box}, {id});
    }
};

TEST_F(TextBoxResize, ReshapesTheBoxNotTheTypeAndIsOneStep)
{
    const std::size_t entries = f.historySize();
    // The canvas edge would otherwise pull the box's side.
    f.model().document.modify([](ImageEditorDocument& d) { d.isGuideSnappingEnabled = false; });
    beginLayerResize(f.model());
    // Shift is ignored: the box follows the pointer on the right side only.
    updateLayerResize(f.model(), Handle::right, QPointF(200.4, 10), true, false);
    const ImageEditorLayer& resized = f.find(id);
    expectRect(resized.frame, QRectF(0, 0, 201, 50));
    EXPECT_EQ(resized.textContent()->boxWidth, 193);
    EXPECT_EQ(resized.textContent()->boxHeight, 42);
    EXPECT_EQ(resized.textContent()->fontSize, ImageEditorTextContent().fontSize);
    EXPECT_EQ(f.model().textTool.textBoxWidth.get(), 193);
    EXPECT_EQ(f.status(), resizeText("imageEditor.status.textBoxResized"));

    // A move under a tenth of a point changes nothing.
    f.model().workspace.statusText = QString();
    updateLayerResize(f.model(), Handle::right, QPointF(200.45, 10), false, false);
    EXPECT_EQ(f.status(), QString());

    finishLayerResize(f.model());
    EXPECT_EQ(f.historySize(), entries + 1);
    EXPECT_EQ(f.model().document.get().history.back().title, resizeText("imageEditor.history.textBoxResize"));
}

TEST_F(TextBoxResize, TheMaskIsRedrawnFromTheStartAtEveryStep)
{
    const QImage startMask = f.find(id).mask->bitmap;
    beginLayerResize(f.model());
    for (const double x : {137.0, 263.0, 71.0, 311.0, 100.0})
        updateLayerResize(f.model(), Handle::right, QPointF(x, 0), false, false);
    // Back at the start size: the start mask itself, not a blurred copy.
    expectRect(f.find(id).frame, QRectF(0, 0, 100, 50));
    EXPECT_EQ(f.find(id).mask->bitmap, startMask);
    finishLayerResize(f.model());
}

TEST(LayerResizeGesture, TwoTextLayersAreScaledAsLayers)
{
    XformFixture f;
    ImageEditorTextContent content;
    content.boxWidth = 50;
    ImageEditorLayer a = ImageEditorLayer::textLayer("A", content, QSizeF(50, 50));
    a.frame = QRectF(0, 0, 50, 50);
    ImageEditorLayer b = ImageEditorLayer::textLayer("B", content, QSizeF(50, 50));
    b.frame = QRectF(50, 0, 50, 50);
    f.setLayers({a, b}, {a.id, b.id});
    beginLayerResize(f.model());
    EXPECT_TRUE(f.model().liveEdit.resizingOriginalParagraphTextContents.empty());
    updateLayerResize(f.model(), Handle::topRight, QPointF(200, 100), false, false);
    expectRect(f.find(b.id).frame, QRectF(100, 0, 100, 100));
    EXPECT_EQ(f.status(), resizeText("imageEditor.status.layerResized"));
    // Released where it began: no step, no entry, the ready text.
    const std::size_t entries = f.historySize();
    updateLayerResize(f.model(), Handle::topRight, QPointF(100, 50), false, false);
    finishLayerResize(f.model());
    EXPECT_EQ(f.historySize(), entries);
    EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.ready"), f.model().canvasSizeText(),
                                       f.model().zoomPercentText()));
}

} // namespace
} // namespace nilt
