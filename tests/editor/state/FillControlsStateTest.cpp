/*
 * Checks what a newly built set of fill controls holds before anything is written to it: the
 * solid, pattern and gradient numbers, the choices and flags, and the gradient's colour stops. The
 * numbers go through a table of member pointers and one loop; the rest are read directly.
 */
#include "editor/state/ImageEditorFillControlsState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using FillState = ImageEditorFillControlsState;

TEST(FillControlsState, NewControlsHoldTheInitialValues)
{
    // The state is built with a pointer to the owner, so the owner is declared first and destroyed
    // last.
    ObservableObject owner;
    const FillState s{&owner};
    const std::vector<std::pair<Published<double> FillState::*, double>> numbers = {
        {&FillState::solidColorFillRed, 1},        {&FillState::solidColorFillGreen, 0},
        {&FillState::solidColorFillBlue, 0},       {&FillState::patternFillRed, 0.1},
        {&FillState::patternFillGreen, 0.24},      {&FillState::patternFillBlue, 0.95},
        {&FillState::patternFillOpacity, 0.55},    {&FillState::patternFillScale, 16},
        {&FillState::patternFillOffsetX, 0},       {&FillState::patternFillOffsetY, 0},
        {&FillState::gradientFillAngle, 0},        {&FillState::gradientFillScale, 1},
        {&FillState::gradientFillStartRed, 0.1},   {&FillState::gradientFillStartGreen, 0.24},
        {&FillState::gradientFillStartBlue, 0.95}, {&FillState::gradientFillEndRed, 1},
        {&FillState::gradientFillEndGreen, 0.5},   {&FillState::gradientFillEndBlue, 0.12},
    };
    // The comparison is exact, with no tolerance, as each literal should come back unchanged.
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
    // Order counts here: the blue stop at position 0 comes before the orange one at position 1.
    EXPECT_EQ(s.gradientFillColorStops(), stops);
}

} // namespace
} // namespace nilt
