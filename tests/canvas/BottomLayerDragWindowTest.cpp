// Through a whole editor window: a move, scale or rotation drag of the
// bottom layer, which has nothing under it but clear pixels. Its picture is
// laid over that and the layers above alone, made on a worker: the window
// composites nothing at any step, and shows what the composite that lands
// after the release does.
#include "canvas/SquaresWindowFixture.h"
#include "support/PeerSVGRendering.h"

#include "canvas/ImageEditorCanvasDisplayImage.h"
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

class BottomLayerDragWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    BottomLayerDragWindow()
    {
        model().document.modify([&](ImageEditorDocument& document) {
            document.areTransformControlsVisible = true;
            whiteID = document.layers[0].id;
            document.selectedLayerID = whiteID;
            document.selectedLayerIDs = {whiteID};
        });
        settle();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const
    {
        dragEvent(type, viewPoint);
        settle();
    }

    QRectF whiteFrameNow() const { return model().document.get().layers[0].frame; }

    // The knob's place after `t` of an eighth of a turn clockwise about the
    // canvas's centre.
    QPointF knobTurnedBy(double t) const { return knobTurnedAbout(QRectF(0, 0, side, side), t); }

    // The checkerboard's light squares are not.
    static bool isWhite(QColor c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; }

    QUuid whiteID;
};

TEST_F(BottomLayerDragWindow, ADragOfTheBottomLayerCompositesNothingOnTheWindowsThreadAndShowsWhatLands)
{
    struct Case {
        const char* name;
        std::function<QPointF(double)> pointAt;
        QRectF landsAt;
        // White before the drag, uncovered half way through it.
        QPointF uncovered;
        // Pixels on the turned layer's edges, smoothed apart by the
        // picture and the turned pixels.
        int edgePixels;
    };
    const QPointF pressed = at(1200, 1300); // the white alone
    const QPointF travel = at(1500, 1500) - pressed;
    const QPointF corner = at(side, side);
    const QPointF inwards = at(side / 2, side / 2) - corner;
    const Case cases[] = {
        {"move", [&](double t) { return pressed + travel * t; }, QRectF(300, 200, side, side), QPointF(60, 40), 0},
        {"scale", [&](double t) { return corner + inwards * t; }, QRectF(0, 0, side / 2, side / 2), QPointF(1800, 1800),
         0},
        {"rotation", [&](double t) { return knobTurnedBy(t); }, QRectF(), QPointF(60, 60), 12'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(isWhite(shownAt(surface()->grab().toImage(), c.uncovered)));
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        pointer(QEvent::MouseButtonPress, c.pointAt(0));
        pointer(QEvent::MouseMove, c.pointAt(0.5));
        // The parts land from a worker; until then the drag's first picture
        // stands.
        ASSERT_TRUE(waitUntil([&] { return !isWhite(shownAt(surface()->grab().toImage(), c.uncovered)); }));
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, c.pointAt(0.5 + step / 16.0));
        const int level = shownLevel();
        const QImage picture = canvasDisplayImage(model(), level).bitmap;
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);

        pointer(QEvent::MouseButtonRelease, c.pointAt(1));
        if (!c.landsAt.isNull()) {
            const QRectF landed = whiteFrameNow();
            EXPECT_NEAR(landed.left(), c.landsAt.left(), 4);
            EXPECT_NEAR(landed.top(), c.landsAt.top(), 4);
            EXPECT_NEAR(landed.width(), c.landsAt.width(), 4);
            EXPECT_NEAR(landed.height(), c.landsAt.height(), 4);
        } else {
            EXPECT_GT(whiteFrameNow().width(), side * 1.3);
        }
        const QImage landed = landedCompositeAt(level);
        const int differing = test::differingPixels(picture, landed, 4);
        EXPECT_GE(differing, 0) << "the picture is not of the composite's size";
        EXPECT_LE(differing, c.edgePixels);

        model().undo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
    }
}

} // namespace
} // namespace nilt
