/*
 * Checks what a canvas drag leaves in the view state and the view model while it samples a colour
 * or rests with the tone airbrush. The Overlay functions are given both objects on each call and
 * keep the drag's memory in the view state, so the calls within a test build on one another and
 * their order matters. The colour taken goes to the view model, while the sampling ring and the
 * pending pulses stay in the view state. The last test needs neither object, as its functions
 * decide from their arguments alone.
 */
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorDragOverlayState.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QImage>
#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Overlay = ImageEditorDragOverlayState;
using SampleTarget = ImageEditorColorSampleTarget;

// A 4 x 2 canvas: red on the left half, blue on the right.
class DragOverlayState : public ::testing::Test {
protected:
    // Black and white occur nowhere in the bitmap, so a colour remembered from before the drag
    // cannot be mistaken for a sampled one.
    DragOverlayState()
    {
        QImage bitmap(4, 2, QImage::Format_RGBA8888_Premultiplied);
        bitmap.fill(Qt::red);
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x)
                bitmap.setPixelColor(x, y, Qt::blue);
        viewModel =
            ImageEditorViewModel::makeShared(QStringLiteral("pair"), PlatformImage(bitmap), test::testDefaults());
        viewModel->colors.foregroundColor = RGBAColor::black();
        viewModel->colors.backgroundColor = RGBAColor::white();
    }

    std::shared_ptr<ImageEditorViewModel> viewModel;
    ImageEditorViewState state;
};

TEST_F(DragOverlayState, TheRingKeepsTheColourTheTargetHadBeforeTheDrag)
{
    const RGBAColor red{1, 0, 0, 1};
    const RGBAColor blue{0, 0, 1, 1};
    Overlay::updateEyedropperSample(*viewModel, state, SampleTarget::foreground, QPointF(0.5, 0.5));
    // The first sample has already turned the foreground red. The ring must still say black here,
    // so the original colour may not be read again at each sample.
    Overlay::updateEyedropperSample(*viewModel, state, SampleTarget::foreground, QPointF(3.5, 0.5));
    ASSERT_TRUE(state.eyedropperSamplingRing);
    EXPECT_EQ(state.eyedropperSamplingRing->originalColor, RGBAColor::black());
    EXPECT_EQ(state.eyedropperSamplingRing->sampledColor, blue);
    EXPECT_EQ(viewModel->colors.foregroundColor.get(), blue);

    // Switching to the background: its colour before this sample.
    Overlay::updateEyedropperSample(*viewModel, state, SampleTarget::background, QPointF(0.5, 1.5));
    EXPECT_EQ(state.eyedropperSamplingRing->originalColor, RGBAColor::white());
    EXPECT_EQ(state.eyedropperSamplingRing->sampledColor, red);

    // Past the document's edge the nearest border pixel is read; the ring
    // still remembers the colour from before the drag.
    Overlay::updateEyedropperSample(*viewModel, state, SampleTarget::background, QPointF(9, 9));
    // The point (9, 9) is held to the last pixel, (3, 1), which is blue. The assertion guards the
    // dereference below it.
    ASSERT_TRUE(state.eyedropperSamplingRing);
    EXPECT_EQ(state.eyedropperSamplingRing->originalColor, RGBAColor::white());
    EXPECT_EQ(viewModel->colors.backgroundColor.get(), blue);

    // With the ring turned off the colour is still taken.
    viewModel->colors.eyedropperShowsSamplingRing = false;
    // The foreground was blue until now, so red proves that this sample was taken, and the ring
    // left by the earlier samples is cleared.
    Overlay::updateEyedropperSample(*viewModel, state, SampleTarget::foreground, QPointF(0.5, 0.5));
    EXPECT_FALSE(state.eyedropperSamplingRing);
    EXPECT_EQ(viewModel->colors.foregroundColor.get(), red);
}

TEST_F(DragOverlayState, TheToneAirbrushPulsesOnlyWhileItsOptionIsOn)
{
    // With the option off, advancing starts no stroke, and finishing one that never started gives
    // an empty list.
    Overlay::advanceToneAirbrushStroke(*viewModel, state, 0.5, QPointF(1, 1), 10);
    EXPECT_FALSE(state.toneAirbrushStroke.isActive());
    EXPECT_TRUE(Overlay::finishToneAirbrushStroke(*viewModel, state, QPointF(1, 1), 11).empty());

    viewModel->brush.toneBrushAirbrushEnabled = true;
    Overlay::advanceToneAirbrushStroke(*viewModel, state, 0.5, QPointF(1, 1), 10);
    // The first pulse is due one interval of 0.12 seconds after the press at 10, not at the press
    // itself.
    EXPECT_DOUBLE_EQ(*state.toneAirbrushStroke.nextPulseTime, 10.12);
    // No pressure comes with this move, so the pulses carry on with the 0.5 of the press. The next
    // pulse would fall at 10.60, after this move.
    Overlay::advanceToneAirbrushStroke(*viewModel, state, std::nullopt, QPointF(3, 1), 10.5);
    // 10.12, 10.24, 10.36, 10.48: interpolated along the move.
    ASSERT_EQ(state.toneAirbrushStroke.pulseSamples.size(), 4u);
    EXPECT_NEAR(state.toneAirbrushStroke.pulseSamples[0].point.x(), 1 + 2 * 0.12 / 0.5, 1e-9);
    EXPECT_EQ(state.toneAirbrushStroke.pulseSamples[0].pressure, 0.5);

    // A release without a point finishes at the stroke's last point.
    const auto pulses = Overlay::finishToneAirbrushStroke(*viewModel, state, std::nullopt, 10.7);
    // The four waiting pulses are handed over with one more at 10.60; the one after that, at
    // 10.72, is later than the release at 10.7.
    ASSERT_EQ(pulses.size(), 5u);
    EXPECT_EQ(pulses.back().point, QPointF(3, 1));
}

TEST_F(DragOverlayState, AStrokeEmitsAtMostItsPulseLimitHoweverLongItRests)
{
    viewModel->brush.toneBrushAirbrushEnabled = true;
    Overlay::advanceToneAirbrushStroke(*viewModel, state, 1, QPointF(1, 1), 0);
    // At one pulse every 0.12 seconds this rest would be worth over eight million pulses, so the
    // limit has to hold within a single call.
    Overlay::advanceToneAirbrushStroke(*viewModel, state, 1, QPointF(1, 1), 1e6);
    EXPECT_EQ(int(state.toneAirbrushStroke.pulseSamples.size()), ImageEditorToneAirbrushStroke::maximumPendingPulses);
}

// The tool is decisive: the brush picks no source even with both flags and Alt set. Alt does so
// for the clone stamp but not for the healing brush in spot mode, while source mode needs no key
// here.
TEST(DragOverlayDecisions, RetouchSourceTemporaryEyedropperAndSampleTarget)
{
    using H = ImageEditorHealingBrushMode;
    const auto alt = Qt::KeyboardModifiers(Qt::AltModifier);
    EXPECT_TRUE(Overlay::isSelectingRetouchSourceDecision(ImageEditorTool::cloneStamp, H::spot, false, false, alt));
    EXPECT_TRUE(Overlay::isSelectingRetouchSourceDecision(ImageEditorTool::cloneStamp, H::spot, true, false, {}));
    EXPECT_FALSE(Overlay::isSelectingRetouchSourceDecision(ImageEditorTool::healingBrush, H::spot, false, true, alt));
    EXPECT_TRUE(Overlay::isSelectingRetouchSourceDecision(ImageEditorTool::healingBrush, H::source, false, true, {}));
    EXPECT_FALSE(Overlay::isSelectingRetouchSourceDecision(ImageEditorTool::brush, H::source, true, true, alt));
    // Meta stands in for Option where the window manager keeps Alt.
    EXPECT_TRUE(Overlay::isTemporaryEyedropperModifier(ImageEditorTool::pencil, Qt::MetaModifier));
    EXPECT_FALSE(Overlay::isTemporaryEyedropperModifier(ImageEditorTool::eraser, alt));
    // Alt turns the eyedropper tool to the background, unless a target is passed in, which then
    // wins. With the brush, Alt is what calls up the eyedropper, so it does not also switch the
    // target and the foreground is taken.
    EXPECT_EQ(Overlay::eyedropperGestureTargetDecision(ImageEditorTool::eyedropper, alt, std::nullopt),
              SampleTarget::background);
    EXPECT_EQ(Overlay::eyedropperGestureTargetDecision(ImageEditorTool::eyedropper, alt, SampleTarget::foreground),
              SampleTarget::foreground);
    EXPECT_EQ(Overlay::eyedropperGestureTargetDecision(ImageEditorTool::brush, alt, std::nullopt),
              SampleTarget::foreground);
}

} // namespace
} // namespace nilt
