// Through a whole editor window: a scale handle or the rotation knob dragged
// on a canvas drawn small, whose picture is laid over parts made once on a
// worker instead of compositing the document at every step.
#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorRotatedLayerCopy.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

const QRectF redStart = test::SquaresWindowFixture::redStart;

class LayerTransformPreviewWindow : public ::testing::Test, public test::SquaresWindowFixture {
protected:
    LayerTransformPreviewWindow()
    {
        model().document.modify([](ImageEditorDocument& document) { document.areTransformControlsVisible = true; });
        settle();
    }

    void pointer(QEvent::Type type, QPointF viewPoint) const
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        mouse(type, button, buttons, viewPoint);
    }

    // A drag whose steps, once its parts have landed, composite nothing;
    // `landed` tells when they have. Gives the picture shown at its end.
    QImage dragWithoutComposites(const std::function<QPointF(double)>& pointAt,
                                 const std::function<bool()>& landed) const
    {
        pointer(QEvent::MouseButtonPress, pointAt(0));
        pointer(QEvent::MouseMove, pointAt(0.5));
        EXPECT_TRUE(waitUntil(landed));
        const std::int64_t composites = wholeCanvasCompositesMade();
        for (int step = 1; step <= 8; ++step)
            pointer(QEvent::MouseMove, pointAt(0.5 + step / 16.0));
        const QImage shown = surface()->grab().toImage();
        EXPECT_EQ(wholeCanvasCompositesMade(), composites);
        return shown;
    }

    // The knob's place after `t` of an eighth of a turn clockwise about the
    // red square's centre: its corners reach past its upright sides, its
    // middle stays.
    QPointF knobTurnedBy(double t) const
    {
        const QRectF box(at(redStart.left(), redStart.top()), at(redStart.right(), redStart.bottom()));
        const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(box);
        const QPointF pivot = box.center();
        const double angle = -std::numbers::pi / 2 + std::numbers::pi / 4 * t;
        return pivot + QPointF(std::cos(angle), std::sin(angle)) * (pivot.y() - knob.y());
    }

    ImageEditorLayer redLayerNow() const
    {
        const ImageEditorDocumentLayers& layers = model().document.get().layers;
        return layers[*layers.indexOf(redID)];
    }

    // After the release, the composite that lands shows what the picture did.
    void expectLandedComposite(const std::function<void(const QImage&)>& expectShown) const
    {
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        expectShown(surface()->grab().toImage());
    }
};

TEST_F(LayerTransformPreviewWindow, AScaleHandleDragIsLaidOverPartsAndCommitsTheScaledLayer)
{
    const QPointF corner = at(redStart.right(), redStart.bottom());
    const QPointF travel = at(1024, 1024) - corner;
    const QPointF grownOnly(950, 950);
    ASSERT_FALSE(showsRedAt(grownOnly));
    const std::size_t undoSteps = model().undoStack.size();

    const QImage shown = dragWithoutComposites([&](double t) { return corner + travel * t; },
                                               [&] { return showsRedAt(QPointF(850, 850)); });
    EXPECT_TRUE(isRed(shownAt(shown, grownOnly)));
    EXPECT_TRUE(isRed(shownAt(shown, QPointF(300, 300))));
    EXPECT_FALSE(isRed(shownAt(shown, QPointF(1100, 1100))));
    EXPECT_TRUE(isGreen(shownAt(shown, QPointF(1700, 300))));

    pointer(QEvent::MouseButtonRelease, corner + travel);
    const QRectF scaled = redFrameNow();
    EXPECT_NEAR(scaled.right(), 1024, 4);
    EXPECT_NEAR(scaled.bottom(), 1024, 4);
    EXPECT_EQ(scaled.topLeft(), redStart.topLeft());
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    // The drag's last picture stands until the composite lands.
    EXPECT_TRUE(showsRedAt(grownOnly));
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, grownOnly)));
        EXPECT_FALSE(isRed(shownAt(landed, QPointF(1100, 1100))));
    });

    model().undo();
    settle();
    EXPECT_EQ(redFrameNow(), redStart);
    EXPECT_FALSE(showsRedAt(grownOnly));
}

TEST_F(LayerTransformPreviewWindow, AKnobDragTurnsTheLayerOverPartsAndCommitsTheTurn)
{
    const auto turnedBy = [&](double t) { return knobTurnedBy(t); };
    const QPointF pastTheSide(512, 256 - 60); // above the upright top edge's middle
    const QPointF uprightCorner(300, 300);
    ASSERT_FALSE(showsRedAt(pastTheSide));
    ASSERT_TRUE(showsRedAt(uprightCorner));

    const QImage shown = dragWithoutComposites(turnedBy, [&] { return !showsRedAt(uprightCorner); });
    EXPECT_TRUE(isRed(shownAt(shown, pastTheSide)));
    // Off the reference point's marker.
    EXPECT_TRUE(isRed(shownAt(shown, redStart.center() - QPointF(0, 100))));
    EXPECT_FALSE(isRed(shownAt(shown, uprightCorner)));

    pointer(QEvent::MouseButtonRelease, turnedBy(1));
    EXPECT_GT(redFrameNow().width(), redStart.width() * 1.3);
    expectLandedComposite([&](const QImage& landed) {
        EXPECT_TRUE(isRed(shownAt(landed, pastTheSide)));
        EXPECT_FALSE(isRed(shownAt(landed, uprightCorner)));
    });
}

// The steps write the frames the turn gives (what the inspector and the box
// read) and leave the pixels: the full-size layer is turned once, at the
// release, into what the last step would have written.
TEST_F(LayerTransformPreviewWindow, AKnobDragTurnsTheFullSizeLayerOnceAtTheRelease)
{
    const ImageEditorLayer start = redLayerNow();
    const std::size_t undoSteps = model().undoStack.size();
    const std::int64_t turnsBefore = rotatedPixelLayersMade();
    pointer(QEvent::MouseButtonPress, knobTurnedBy(0));
    constexpr int steps = 12;
    for (int step = 1; step <= steps; ++step) {
        pointer(QEvent::MouseMove, knobTurnedBy(step / double(steps)));
        const ImageEditorLiveEditState& live = model().liveEdit;
        ASSERT_TRUE(live.rotatingReferencePoint);
        const double degrees = live.rotatingPreviewDegrees.get().value_or(0);
        EXPECT_EQ(redFrameNow(), rotatedPixelLayerFrame(start, degrees, *live.rotatingReferencePoint)) << step;
    }
    EXPECT_EQ(rotatedPixelLayersMade(), turnsBefore);
    const double degrees = model().liveEdit.rotatingPreviewDegrees.get().value_or(0);
    const QPointF pivot = *model().liveEdit.rotatingReferencePoint;
    ASSERT_NEAR(degrees, 45, 2);

    pointer(QEvent::MouseButtonRelease, knobTurnedBy(1));
    EXPECT_EQ(rotatedPixelLayersMade(), turnsBefore + 1);
    EXPECT_EQ(model().undoStack.size(), undoSteps + 1);
    const std::optional<std::map<QUuid, ImageEditorLayer>> expected = rotatedLayers({{redID, start}}, degrees, pivot);
    ASSERT_TRUE(expected);
    const ImageEditorLayer& want = expected->at(redID);
    const ImageEditorLayer turned = redLayerNow();
    EXPECT_EQ(turned.frame, want.frame);
    EXPECT_EQ(turned.image.size, want.image.size);
    EXPECT_TRUE(turned.image.bitmap == want.image.bitmap);

    model().undo();
    settle();
    EXPECT_EQ(redFrameNow(), redStart);
    EXPECT_TRUE(redLayerNow().image.bitmap == start.image.bitmap);
}

// A layer the canvas cannot draw apart (it multiplies what lies under it) is
// shown through the document's composite: its steps turn its pixels.
TEST_F(LayerTransformPreviewWindow, AKnobDragOfALayerThatBlendsTurnsItsPixelsAtEachStep)
{
    model().document.modify([&](ImageEditorDocument& document) {
        document.layers.edit(*document.layers.indexOf(redID)).blendMode = ImageEditorBlendMode::multiply;
    });
    settle();
    const QPointF pastTheSide(512, 256 - 60);
    pointer(QEvent::MouseButtonPress, knobTurnedBy(0));
    for (int step = 1; step <= 4; ++step)
        pointer(QEvent::MouseMove, knobTurnedBy(step / 4.0));
    EXPECT_TRUE(waitUntil([&] { return showsRedAt(pastTheSide); }));
    EXPECT_GT(redLayerNow().image.size.width(), redStart.width() * 1.3);
    pointer(QEvent::MouseButtonRelease, knobTurnedBy(1));
    EXPECT_GT(redFrameNow().width(), redStart.width() * 1.3);
}

} // namespace
} // namespace nilt
