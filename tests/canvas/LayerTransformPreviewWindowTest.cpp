// Through a whole editor window: a scale handle or the rotation knob dragged
// on a canvas drawn small, whose picture is laid over parts made once on a
// worker instead of compositing the document at every step.
#include "canvas/SquaresWindowFixture.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "editor/ImageEditorViewModel.h"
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
    const QRectF box(at(redStart.left(), redStart.top()), at(redStart.right(), redStart.bottom()));
    const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(box);
    const QPointF pivot = box.center();
    const double radius = pivot.y() - knob.y();
    // An eighth of a turn clockwise: the square's corners reach past its
    // upright sides, its middle stays.
    const auto turnedBy = [&](double t) {
        const double angle = -std::numbers::pi / 2 + std::numbers::pi / 4 * t;
        return pivot + QPointF(std::cos(angle), std::sin(angle)) * radius;
    };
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

} // namespace
} // namespace nilt
