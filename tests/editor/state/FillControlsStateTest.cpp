#include "editor/state/ImageEditorFillControlsState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using State = ImageEditorFillControlsState;

TEST(FillControlsState, NewControlsHoldTheInitialValues)
{
    ObservableObject owner;
    const State s{&owner};
    const std::vector<std::pair<Published<double> State::*, double>> numbers = {
        {&State::solidColorFillRed, 1}, {&State::solidColorFillGreen, 0}, {&State::solidColorFillBlue, 0},
        {&State::patternFillRed, 0.1}, {&State::patternFillGreen, 0.24}, {&State::patternFillBlue, 0.95},
        {&State::patternFillOpacity, 0.55}, {&State::patternFillScale, 16},
        {&State::patternFillOffsetX, 0}, {&State::patternFillOffsetY, 0},
        {&State::gradientFillAngle, 0}, {&State::gradientFillScale, 1},
        {&State::gradientFillStartRed, 0.1}, {&State::gradientFillStartGreen, 0.24}, {&State::gradientFillStartBlue, 0.95},
        {&State::gradientFillEndRed, 1}, {&State::gradientFillEndGreen, 0.5}, {&State::gradientFillEndBlue, 0.12},
    };
    for (const auto& [control, expected] : numbers)
        EXPECT_EQ((s.*control).get(), expected);
    EXPECT_EQ(s.selectedPatternFillKind(), ImageEditorPatternOverlayKind::checkerboard);
    EXPECT_EQ(s.selectedGradientFillPreset(), ImageEditorGradientFillPreset::blueOrange);
    EXPECT_EQ(s.selectedGradientFillStyle(), ImageEditorGradientFillStyle::linear);
    EXPECT_FALSE(s.gradientFillReverse());
    EXPECT_FALSE(s.gradientFillDither());

    // The blue-orange preset's two stops; the start and end colours above are theirs.
    const std::vector<ImageEditorGradientColorStop> stops = {
        {.position = 0, .red = 0.1, .green = 0.24, .blue = 0.95, .alpha = 1, .midpoint = 0.5},
        {.position = 1, .red = 1, .green = 0.5, .blue = 0.12, .alpha = 1, .midpoint = 0.5},
    };
    EXPECT_EQ(s.gradientFillColorStops(), stops);
}

} // namespace
} // namespace nilt
