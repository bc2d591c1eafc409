// Through a whole editor window: a move, scale or rotation drag of a layer
// under a group, a masked layer and text, none of which reads what lies
// beneath it. The drag's picture is laid over the layers below and those
// above, each composited once on a worker: the window composites nothing at
// any step, and shows what the composite that lands after the release does.
#include "canvas/SquaresWindowFixture.h"
#include "support/PeerSVGRendering.h"

#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

constexpr double side = test::SquaresWindowFixture::canvasSide;
const QRectF redSquare = test::SquaresWindowFixture::redStart;

class LayersAboveDragWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    LayersAboveDragWindow()
    {
        model().document.modify([&](ImageEditorDocument& document) {
            document.areTransformControlsVisible = true;
            // The green goes into a group composited normally, half masked;
            // a masked grey band and a line of text lie over everything.
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), document.canvasSize);
            group.blendMode = ImageEditorBlendMode::normal;
            group.opacity = 0.9;
            ImageEditorLayer& green = document.layers.edit(2);
            green.groupID = group.id;
            QImage half(green.image.bitmap.size(), workingFormat);
            half.fill(QColor(160, 160, 160, 160));
            green.setMask(PlatformImage(std::move(half)));
            document.layers.insert(document.layers.begin() + 2, std::move(group));

            QImage band(QSize(int(side), 200), workingFormat);
            band.fill(QColor(60, 60, 60, 255));
            ImageEditorLayer masked = ImageEditorLayer::make(QStringLiteral("band"), QSizeF(band.size()));
            masked.image = PlatformImage(band);
            masked.frame = QRectF(0, 1300, side, 200);
            QImage open(band.size(), workingFormat);
            open.fill(QColor(96, 96, 96, 96));
            masked.setMask(PlatformImage(std::move(open)));
            document.layers.push_back(std::move(masked));

            ImageEditorTextContent content;
            content.text = QStringLiteral("Over the red");
            content.fontSize = 120;
            content.color = {0.1, 0.1, 0.8, 1};
            document.layers.push_back(ImageEditorLayer::text(QStringLiteral("text"), content, 80, 1700));
        });
        settle();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const
    {
        dragEvent(type, viewPoint);
        settle();
    }

    // The knob's place after `t` of an eighth of a turn clockwise about the
    // red square's centre.
    QPointF knobTurnedBy(double t) const { return knobTurnedAbout(redSquare, t); }
};

TEST_F(LayersAboveDragWindow, ADragUnderAGroupAMaskedLayerAndTextCompositesNothingOnTheWindowsThread)
{
    struct Case {
        const char* name;
        std::function<QPointF(double)> pointAt;
        // Red before the drag and not half way through it, or the other way.
        QPointF changes;
        bool redBefore;
        // Pixels on the turned layer's edges, smoothed apart by the picture
        // and the turned pixels.
        int edgePixels;
    };
    const QPointF pressed = at(400, 420);
    const QPointF travel = at(1400, 1300) - pressed;
    const QPointF corner = at(redSquare.right(), redSquare.bottom());
    const QPointF outwards = at(1400, 1800) - corner;
    const Case cases[] = {
        {"move", [&](double t) { return pressed + travel * t; }, QPointF(300, 300), true, 0},
        {"scale", [&](double t) { return corner + outwards * t; }, QPointF(1000, 1200), false, 0},
        {"rotation", [&](double t) { return knobTurnedBy(t); }, QPointF(300, 300), true, 2'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(isRed(shownAt(surface()->grab().toImage(), c.changes)), c.redBefore);
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        pointer(QEvent::MouseButtonPress, c.pointAt(0));
        pointer(QEvent::MouseMove, c.pointAt(0.5));
        ASSERT_TRUE(waitUntil([&] { return isRed(shownAt(surface()->grab().toImage(), c.changes)) != c.redBefore; }));
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, c.pointAt(0.5 + step / 16.0));
        const int level = shownLevel();
        const QImage picture = canvasDisplayImage(model(), level).bitmap;
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

        pointer(QEvent::MouseButtonRelease, c.pointAt(1));
        EXPECT_NE(redFrameNow(), redSquare);
        const QImage landed = landedCompositeAt(level);
        const int differing = test::differingPixels(picture, landed, 4);
        EXPECT_GE(differing, 0) << "the picture is not of the composite's size";
        EXPECT_LE(differing, c.edgePixels);

        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        ASSERT_EQ(redFrameNow(), redSquare);
    }
}

TEST_F(LayersAboveDragWindow, AMoveOfTextAShapeOrALayerWithALinkedMaskCompositesNothingOnTheWindowsThread)
{
    struct Case {
        const char* name;
        // Makes the red one what is dragged, or selects another layer.
        std::function<void(ImageEditorDocument&)> dragged;
    };
    const Case cases[] = {
        {"a layer with a linked mask",
         [](ImageEditorDocument& document) {
             ImageEditorLayer& red = document.layers.edit(*document.layers.indexOf(document.selectedLayerID.value()));
             QImage mask(red.image.bitmap.size(), workingFormat);
             mask.fill(QColor(255, 255, 255, 255));
             for (int y = 0; y < mask.height() / 4; ++y)
                 for (int x = 0; x < mask.width(); ++x)
                     mask.setPixelColor(x, y, QColor(80, 80, 80, 80));
             red.setMask(PlatformImage(std::move(mask)));
         }},
        {"a shape",
         [](ImageEditorDocument& document) {
             const std::size_t i = *document.layers.indexOf(document.selectedLayerID.value());
             ImageEditorShapeContent content;
             content.fillColor = {1, 0, 0, 1};
             ImageEditorLayer shape = ImageEditorLayer::shape(QStringLiteral("red shape"), content, redSquare);
             shape.id = document.layers[i].id;
             document.layers.assign(i, std::move(shape));
         }},
        {"text",
         [](ImageEditorDocument& document) {
             const QUuid text = document.layers[document.layers.size() - 1].id;
             document.selectedLayerID = text;
             document.selectedLayerIDs = {text};
         }},
    };
    // The layer selected moves wherever the drag starts.
    model().tool.isMoveToolAutoSelectEnabled = false;
    const ImageEditorDocument original = model().document.get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model().document.modify([&](ImageEditorDocument& document) {
            document = original;
            c.dragged(document);
        });
        settle();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        const std::size_t draggedIndex =
            *model().document.get().layers.indexOf(*model().document.get().selectedLayerID);
        const QRectF startFrame = model().document.get().layers[draggedIndex].frame;
        // Off the centre, where the transform box's reference point is.
        const QPointF pressedAt = startFrame.center() + QPointF(startFrame.width(), startFrame.height()) / 4;
        const int level = shownLevel();
        const QImage before = canvasDisplayImage(model(), level).bitmap;
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        const QPointF pressed = at(pressedAt.x(), pressedAt.y());
        const QPointF travel = at(pressedAt.x() + 600, pressedAt.y() - 200) - pressed;
        pointer(QEvent::MouseButtonPress, pressed);
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, pressed + travel * (step / 8.0));
        // Its parts, made on a worker, land: the drag shows where it went.
        ASSERT_TRUE(waitUntil([&] { return canvasDisplayImage(model(), level).bitmap != before; }));
        const QImage picture = canvasDisplayImage(model(), level).bitmap;
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

        pointer(QEvent::MouseButtonRelease, pressed + travel);
        EXPECT_NE(model().document.get().layers[draggedIndex].frame, startFrame);
        const QImage landed = landedCompositeAt(level);
        EXPECT_EQ(test::differingPixels(picture, landed, 4), 0);
    }
}

} // namespace
} // namespace nilt
