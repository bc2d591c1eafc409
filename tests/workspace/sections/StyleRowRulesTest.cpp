/*
 * Checks the display, stepping and binding rules behind layer style rows, plus the modifier rules
 * of a smart filter thumbnail. Several tests walk a table of inputs and compare each result with a
 * fixed expectation. The numeric rules round or clamp a result before it is shown or stored, and
 * give NaN a defined answer instead of passing it on. Doubles are compared exactly, so a rule has
 * to return the very double the literal stands for.
 */
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "workspace/sections/ImageEditorSmartFilterSectionRules.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace ImageEditorStyleRowRules;
using State = ImageEditorLayerStyleValueState<double>;

const QString opacityKey = QStringLiteral("imageEditor.properties.shadowOpacityValue");

TEST(StyleRowRules, ValueTextsRoundHalfAwayFromZeroAndShowMixedOrNothing)
{
    struct Case {
        State state;
        double scale;
        qint64 shown; // -1: no number
        const char* what;
    };
    // The value is scaled first and rounded second: 0.125 is exact in binary, so times 100 it is
    // exactly 12.5 and tests the half case, giving 13. The row -2.5 must give -3, which rounding
    // halves upward would turn into -2.
    const Case cases[] = {
        {State::value(0.05), 100, 5, "opacity 0.05 shows 5"},
        {State::value(0.125), 100, 13, "noise 0.125 rounds up to 13"},
        {State::value(-2.5), 1, -3, "negative halves round away from zero"},
        {State::value(53.13), 1, 53, "angle 53.13 shows 53"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(valueText(c.state, opacityKey, c.scale), L10n::format(opacityKey, c.shown)) << c.what;
    EXPECT_EQ(valueText(State::mixed(), opacityKey, 100),
              L10n::string(QStringLiteral("imageEditor.properties.multipleValues")));
    EXPECT_TRUE(valueText(State::unavailable(), opacityKey, 100).isEmpty());
}

TEST(StyleRowRules, RoundedIntegersSaturateInsteadOfOverflowing)
{
    // Converting NaN or an out-of-range double to int is undefined in C++, so these inputs have to
    // be caught before the cast.
    EXPECT_EQ(roundedDisplayInteger(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundedDisplayInteger(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(roundedDisplayInteger(-1e300), std::numeric_limits<int>::min());
}

TEST(StyleRowRules, StepsLandOnTheGridAndStopAtTheEnds)
{
    struct Case {
        double current, step;
        int direction;
        double lo, hi, expected;
    };
    // Each result is clamped to lo and hi as well as rounded: 1 + 0.05 stays at 1, and -180 - 15
    // stays at -180 without wrapping round the circle. A NaN current value yields 1, the low end,
    // so a step recovers from a bad number.
    const Case cases[] = {
        {0.05, 0.05, 1, 0.05, 1, 0.1},   {0.1, 0.05, 1, 0.05, 1, 0.15}, // 0.1 + 0.05 is 0.15000000000000002 unrounded
        {0.7, 0.1, -1, 0, 1, 0.6}, // 0.7 - 0.1 is 0.59999999999999998 unrounded
        {1, 0.05, 1, 0.05, 1, 1},        {24, 1, 1, 1, 24, 24},
        {-180, 15, -1, -180, 180, -180}, {std::numeric_limits<double>::quiet_NaN(), 1, 1, 1, 24, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextStepperValue(c.current, c.step, c.direction, c.lo, c.hi), c.expected)
            << c.current << " stepped " << c.direction;
    // Layers stepped alike from values that differ only by float noise
    // compare equal afterwards.
    EXPECT_EQ(nextStepperValue(0.1 + 0.2, 0.05, 1, 0, 1), nextStepperValue(0.3, 0.05, 1, 0, 1));

    // At an end only the outward direction is refused; 1000 may still step down.
    EXPECT_FALSE(canStep(1000, 1, 1, 1000));
    EXPECT_TRUE(canStep(1000, -1, 1, 1000));
    EXPECT_FALSE(canStep(0.05, -1, 0.05, 1));
}

TEST(StyleRowRules, CheckBoxesShowTheirStateAndPressTowardOn)
{
    using S = ImageEditorLayerStyleSelectionState;
    struct Case {
        S state;
        const char* symbol;
        bool next;
    };
    // A mixed box presses to on, so one press makes differing layers agree, and only a box that is
    // fully on presses to off.
    const Case cases[] = {
        {S::off, "square", true}, {S::on, "checkmark.square.fill", false}, {S::mixed, "minus.square.fill", true}};
    for (const Case& c : cases) {
        EXPECT_EQ(checkBoxSymbol(c.state), QString::fromLatin1(c.symbol));
        EXPECT_EQ(checkBoxNextFlag(c.state), c.next);
    }
    EXPECT_EQ(checkBoxStateTitle(S::mixed), L10n::string(QStringLiteral("imageEditor.layer.effectState.mixed")));
}

TEST(StyleRowRules, PickersPutTheNoValueItemFirstOnlyWhileMixed)
{
    const auto all = allCases<ImageEditorStrokePosition>();
    const std::span<const ImageEditorStrokePosition> cases(all);
    using PositionState = ImageEditorLayerStyleValueState<ImageEditorStrokePosition>;

    // Items follow the order of the cases, with outside first and inside at index 2. With a single
    // value there is no extra row, so case and item indexes match.
    const auto single = pickerItems(PositionState::value(ImageEditorStrokePosition::inside), cases);
    ASSERT_EQ(single.size(), 3u);
    EXPECT_EQ(single[0].title, title(ImageEditorStrokePosition::outside));
    EXPECT_EQ(pickerCurrentIndex(PositionState::value(ImageEditorStrokePosition::inside), single), 2);

    // The extra row shifts the real cases by one, giving 3 + 1 = 4 items. Its empty value is what
    // tells it apart from a real choice, so code that applies a pick has to check for a value
    // first.
    const auto mixed = pickerItems(PositionState::mixed(), cases);
    ASSERT_EQ(mixed.size(), 4u);
    EXPECT_FALSE(mixed[0].value.has_value());
    EXPECT_EQ(mixed[0].title, multipleValuesText());
    EXPECT_EQ(pickerCurrentIndex(PositionState::mixed(), mixed), 0);

    // Without a value the cases are still listed, but no index is returned; callers must not read
    // that as index 0.
    const auto none = pickerItems(PositionState::unavailable(), cases);
    EXPECT_EQ(none.size(), 3u);
    EXPECT_FALSE(pickerCurrentIndex(PositionState::unavailable(), none).has_value());
}

TEST(StyleRowRules, PosterizeBindingReadsTheLevelCountAndStoresWholeCounts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Read {
        double stored, shown;
    };
    // Zero, negative and NaN counts read as 4 instead of being clamped to the lower limit.
    // Positive ones are rounded and then held within 2 to 32: 1.2 rounds to 1 and is raised to 2,
    // while 99 drops to 32.
    for (const Read& c :
         {Read{4.4, 4}, Read{4.5, 5}, Read{0, 4}, Read{-3, 4}, Read{nan, 4}, Read{99, 32}, Read{1.2, 2}})
        EXPECT_EQ(posterizeLevelsValue(c.stored), c.shown) << c.stored;
    // Writing uses the same range, but a non-finite number gives no value at all, where reading
    // NaN falls back to 4. A caller therefore has to handle the empty result.
    EXPECT_EQ(posterizeLevelsStoredValue(7.5), 8);
    EXPECT_EQ(posterizeLevelsStoredValue(1), 2);
    EXPECT_EQ(posterizeLevelsStoredValue(40), 32);
    EXPECT_FALSE(posterizeLevelsStoredValue(nan).has_value());
    EXPECT_FALSE(posterizeLevelsStoredValue(std::numeric_limits<double>::infinity()).has_value());
}

TEST(SmartFilterSectionRules, ThumbnailModifiersPickTheMaskActionShiftFirst)
{
    using A = ImageEditorSmartFilterThumbnailAction;
    struct Case {
        Qt::KeyboardModifiers modifiers;
        A action;
    };
    // Shift is tested before Alt, so holding both toggles the mask rather than its preview.
    // Control alone acts like no modifier. On macOS Qt reports the Command key as ControlModifier
    // and the Control key as MetaModifier.
    const Case cases[] = {
        {Qt::NoModifier, A::toggleMaskPainting},
        {Qt::ShiftModifier, A::toggleMaskEnabled},
        {Qt::AltModifier, A::toggleMaskPreview},
        {Qt::MetaModifier, A::toggleMaskPreview},
        {Qt::ShiftModifier | Qt::AltModifier, A::toggleMaskEnabled},
        {Qt::ControlModifier, A::toggleMaskPainting},
    };
    for (const Case& c : cases)
        EXPECT_EQ(smartFilterThumbnailAction(c.modifiers), c.action) << int(c.modifiers);
}

} // namespace
} // namespace nilt
