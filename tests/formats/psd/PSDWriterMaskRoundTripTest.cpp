// Masks written beside pixels and effects: what a reader draws from the
// file's pixels under the file's mask is what the canvas draws.
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "PSDWrittenLayers.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::psd::largestDifference;
using test::psd::solidPixelLayer;

// A block with an effect and a mask: the canvas draws the effect from what
// the mask leaves (a stroke along the mask's edge), so the file's pixels,
// with the file's mask applied by a reader, must draw that, whatever the
// mask and the effect, wherever a stroke lies; and without an effect, the
// masks written beside the pixels must cut them once.
TEST(PSDWriterRoundTrip, MaskedLayersWithEffectsDrawWhatTheCanvasDraws)
{
    using Position = ImageEditorStrokePosition;
    // Equal to the block's width and height below, so a mask built at this size has one pixel for
    // each pixel of the layer, and the column and row tests in the table count in layer pixels.
    const QSize size(60, 40);
    const auto rasterMask = [&](const std::function<int(int, int)>& value) {
        QImage mask(size, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int v = value(x, y);
                // setPixel stores a premultiplied pixel as given, and there no colour channel may
                // exceed alpha, so the value goes into all four: 90 becomes white at 90/255.
                // `value` must stay within 0 to 255, since qRgba keeps just the low eight bits.
                mask.setPixel(x, y, qRgba(v, v, v, v));
            }
        }
        return PlatformImage(mask);
    };
    struct MaskKind {
        const char* what;
        std::function<void(ImageEditorLayer&)> apply;
    };
    // Each entry works on a freshly built block, so none has to undo another. The ramp reaches
    // both limits exactly, 0 * 255 / 59 = 0 and 59 * 255 / 59 = 255, with integer division
    // between: column 30 gives 129. The lambdas refer to `size` and `rasterMask`, so the table
    // must not outlive this test.
    const MaskKind masks[] = {
        {"raster mask hiding the left half",
         [&](ImageEditorLayer& layer) { layer.setMask(rasterMask([](int x, int) { return x < 30 ? 0 : 255; })); }},
        {"ramp mask",
         [&](ImageEditorLayer& layer) { layer.setMask(rasterMask([](int x, int) { return x * 255 / 59; })); }},
        {"vector mask", [&](ImageEditorLayer& layer) { layer.vectorMask = test::psd::triangle(QSizeF(size)); }},
        {"inverted vector mask",
         [&](ImageEditorLayer& layer) {
             layer.vectorMask = test::psd::triangle(QSizeF(size));
             layer.isVectorMaskInverted = true;
         }},
        {"raster and vector mask",
         [&](ImageEditorLayer& layer) {
             // Rows 20 to 39 keep 90/255 instead of nothing: a partial value shows when a mask is
             // applied twice, as a second pass would leave about 32/255.
             layer.setMask(rasterMask([](int, int y) { return y < 20 ? 255 : 90; }));
             layer.vectorMask = test::psd::triangle(QSizeF(size));
         }},
        {"cut-out mask",
         [&](ImageEditorLayer& layer) {
             // A diagonal edge: row 0 loses columns 0 to 49, row 39 only columns 0 to 10.
             layer.postFilterCutoutMask = rasterMask([](int x, int y) { return x + y < 50 ? 0 : 255; });
         }},
        {"raster mask and cut-out mask",
         [&](ImageEditorLayer& layer) {
             layer.setMask(rasterMask([](int x, int) { return x < 30 ? 0 : 255; }));
             // Together with the mask above this leaves columns 30 to 59 of rows 10 to 39, at
             // 200/255, so both masks have a say in the outcome.
             layer.postFilterCutoutMask = rasterMask([](int, int y) { return y < 10 ? 0 : 200; });
         }},
        {"vector mask and cut-out mask",
         [&](ImageEditorLayer& layer) {
             layer.vectorMask = test::psd::triangle(QSizeF(size));
             layer.postFilterCutoutMask = rasterMask([](int, int y) { return y < 10 ? 0 : 200; });
         }},
    };
    struct Effect {
        const char* what;
        std::function<void(ImageEditorLayerStyle&)> apply;
    };
    // Returns a closure to be stored in the effects table. The position is captured by value
    // because the parameter is gone by the time the closure runs.
    const auto stroke = [](Position position) {
        return [position](ImageEditorLayerStyle& style) {
            style.strokeEnabled = true;
            // Four pixels divide evenly: the centre stroke puts 2 px on either side of the edge,
            // the outside one all 4 px beyond it.
            style.strokeWidth = 4;
            style.strokePosition = position;
            style.strokeColor = RGBAColor{0.1, 0.2, 0.9, 1};
        };
    };
    // The first entry leaves the style alone and so tests the masks by themselves. Entries that
    // just set a flag draw with the style's default settings, so a change to those defaults
    // changes what is tested here.
    const Effect effects[] = {
        {"no effect", [](ImageEditorLayerStyle&) {}},
        {"inside stroke", stroke(Position::inside)},
        {"centre stroke", stroke(Position::center)},
        {"outside stroke", stroke(Position::outside)},
        {"drop shadow", [](ImageEditorLayerStyle& style) { style.shadowEnabled = true; }},
        {"inner shadow", [](ImageEditorLayerStyle& style) { style.innerShadowEnabled = true; }},
        {"outer glow", [](ImageEditorLayerStyle& style) { style.outerGlowEnabled = true; }},
        {"bevel", [](ImageEditorLayerStyle& style) { style.bevelEnabled = true; }},
        {"inner glow", [](ImageEditorLayerStyle& style) { style.innerGlowEnabled = true; }},
        {"satin", [](ImageEditorLayerStyle& style) { style.satinEnabled = true; }},
        {"colour overlay", [](ImageEditorLayerStyle& style) { style.colorOverlayEnabled = true; }},
        {"gradient overlay", [](ImageEditorLayerStyle& style) { style.gradientOverlayEnabled = true; }},
        {"pattern overlay", [](ImageEditorLayerStyle& style) { style.patternOverlayEnabled = true; }},
    };
    // Eight masks by thirteen effects make 104 documents. A failed ASSERT leaves the whole test,
    // while the final EXPECT lets the remaining pairs run; the trace names the pair in either
    // case.
    for (const MaskKind& mask : masks) {
        for (const Effect& effect : effects) {
            SCOPED_TRACE(testing::Message() << mask.what << ", " << effect.what);
            // Built anew for each pair, so no mask or effect carries over. The frame spans x 50 to
            // 110 and y 30 to 70 of a 160 × 100 canvas, which leaves room around it for strokes,
            // shadows and glows.
            ImageEditorLayer block = solidPixelLayer(QStringLiteral("block"), {50, 30, 60, 40}, QColor(0, 160, 60));
            mask.apply(block);
            effect.apply(block.style.edit());
            ImageEditorDocument document;
            document.canvasSize = QSizeF(160, 100);
            document.layers = {solidPixelLayer(QStringLiteral("paper"), {0, 0, 160, 100}, Qt::white), block};
            const auto bytes = ImageEditorPSDCodec::write(document);
            ASSERT_TRUE(bytes);
            const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("stroked.psd"));
            ASSERT_TRUE(opened) << int(opened.error());
            // Paper and block must come back as two layers: an effect or a mask may not turn into
            // a layer of its own.
            ASSERT_EQ(opened->layers.size(), 2u);
            EXPECT_LE(largestDifference(renderedImage(document).bitmap, renderedImage(*opened).bitmap), 1);
        }
    }
}

// A raster mask's density and feather, stated beside the mask or drawn
// into a plane that holds effects or only part of the mask, on a layer
// and on a group: the reopened document fades and softens the mask once.
TEST(PSDWriterRoundTrip, MaskDensityAndFeatherAreAppliedOnceAfterReopening)
{
    // White but for the part left of `edge`, which it hides.
    const auto hidingLeft = [](QSize size, int edge) {
        // Starts from opaque white and clears columns 0 to edge - 1, so an edge of 0 would hide
        // nothing. `edge` may not exceed the width, as the loop does not clip it.
        QImage bitmap(size, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(Qt::white);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < edge; ++x)
                bitmap.setPixelColor(x, y, Qt::transparent);
        }
        return PlatformImage(bitmap);
    };
    // Says which layer gets the mask and where the block lies. `pastCanvas` has a default, so the
    // entries that stay on the canvas leave it out.
    struct Holder {
        const char* what;
        bool hasEffect;
        bool isGroup;
        bool pastCanvas = false;
    };
    const Holder holders[] = {
        {"layer", false, false},
        {"layer with a stroke", true, false},
        {"group", false, true},
        {"layer past the canvas's left edge", false, false, true},
    };
    // Four holders, two densities and two feathers make 16 documents. Density 1 with feather 0 is
    // the plain mask that the other settings are set against.
    for (const Holder& holder : holders) {
        for (const double density : {1.0, 0.5}) {
            for (const double feather : {0.0, 4.0}) {
                SCOPED_TRACE(testing::Message() << holder.what << ", density " << density << ", feather " << feather);
                ImageEditorDocument document;
                document.canvasSize = QSizeF(160, 100);
                // At x = -20 the 60 px wide block shows its last 40 columns. A mask edge at column
                // 16 then lies at canvas x = -4, which is close enough for a feather of 4 to
                // matter.
                ImageEditorLayer block = solidPixelLayer(
                    QStringLiteral("block"), {holder.pastCanvas ? -20 : 50, 30, 60, 40}, QColor(0, 160, 60));
                ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
                group.frame = QRectF(QPointF(), document.canvasSize);
                // Bound to the layer itself, not to a copy, so the settings below must be made
                // before `block` and `group` are copied into the document. The group's mask edge
                // at canvas x = 75 cuts the block where the layer's does: 50 + 25 = 75.
                ImageEditorLayer& masked = holder.isGroup ? group : block;
                // Past the canvas, the mask hides up to 4 px short of its
                // edge: feathered, that edge of what the canvas shows fades.
                masked.setMask(holder.isGroup      ? hidingLeft(QSize(160, 100), 75)
                               : holder.pastCanvas ? hidingLeft(QSize(60, 40), 16)
                                                   : hidingLeft(QSize(60, 40), 25));
                masked.maskDensity = density;
                masked.maskFeather = feather;
                if (holder.hasEffect) {
                    ImageEditorLayerStyle& style = block.style.edit();
                    style.strokeEnabled = true;
                    style.strokeWidth = 3;
                    style.strokeColor = RGBAColor{0.1, 0.2, 0.9, 1};
                }
                // Membership is kept on the member as the group's id, so it must be set before the
                // block is copied into the list.
                if (holder.isGroup)
                    block.groupID = group.id;
                document.layers = {solidPixelLayer(QStringLiteral("paper"), {0, 0, 160, 100}, Qt::white), block};
                if (holder.isGroup)
                    document.layers.push_back(group);
                const auto bytes = ImageEditorPSDCodec::write(document);
                ASSERT_TRUE(bytes);
                const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("density.psd"));
                ASSERT_TRUE(opened) << int(opened.error());
                // Two layers, or three with the group, which is pushed last because a group
                // follows its members in the list.
                ASSERT_EQ(opened->layers.size(), document.layers.size());
                EXPECT_LE(largestDifference(renderedImage(document).bitmap, renderedImage(*opened).bitmap), 1);
            }
        }
    }
}

} // namespace
} // namespace nilt
