// The inspector's shared controls: the stepping and slider rules headless,
// then the stepper and the step slider as widgets.
#include "platform/L10n.h"
#include "ui/controls/ImageEditorColorWell.h"
#include "ui/inspector/ImageEditorInspectorFieldControls.h"
#include "ui/inspector/ImageEditorInspectorStepSlider.h"
#include "ui/inspector/ImageEditorInspectorValueStepper.h"
#include "workspace/inspector/ImageEditorInspectorNumbers.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// NaN compares unequal even to itself, so in the tables below it appears only as an input, never
// as an expected result.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(InspectorNumbers, WholeNumbersRoundHalfAwayAndNonFiniteShowsZero)
{
    // 0.49999999999999994 is the largest double below one half: adding 0.5 and flooring would
    // round it up to 1, so the case rules that shortcut out. 1e300 is finite but far outside the
    // 64-bit range, and it must give 0 like the infinities, not the nearest limit.
    struct Case {
        double value;
        std::int64_t expected;
    } const cases[] = {
        {2.5, 3},   {-2.5, -3},  {0.49999999999999994, 0}, {1440, 1440}, {-0.4, 0}, {nan, 0}, {inf, 0}, {-inf, 0},
        {1e300, 0}, {-1e300, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageEditorInspectorNumbers::displayedInteger(c.value), c.expected) << c.value;
    // Scaling comes before rounding: 0.505 times 100 is 50.5, and the half goes away from zero to
    // 51. Rounding first would give 100.
    EXPECT_EQ(ImageEditorInspectorNumbers::displayedScaledInteger(0.505, 100), 51);
    EXPECT_EQ(ImageEditorInspectorNumbers::displayedScaledInteger(nan, 255), 0);
}

TEST(InspectorValueStepper, StepsClampWithoutSnappingAndDropFloatNoise)
{
    // A step is added to the value as it stands and the sum is then held in range: 1.5 - 1 is 0.5,
    // below the minimum of 1, so 1 comes back. NaN starts from the minimum, hence 8 + 1 = 9.
    struct Case {
        double value, step;
        int direction;
        double minimum, maximum, expected;
    } const cases[] = {
        {10.4, 1, 1, 1, 12000, 11.4}, // not snapped to the grid
        {12000, 1, 1, 1, 12000, 12000}, // held at the top
        {1.5, 1, -1, 1, 12000, 1}, // clamped at the bottom
        {0.1, 0.2, 1, 0, 1, 0.3}, // 0.1 + 0.2 without the noise
        {nan, 1, 1, 8, 12000, 9}, // a corrupt value steps on from the minimum
        {-inf, 1, -1, -12000, 12000, -12000},
    };
    for (const Case& c : cases) {
        // The comparison is exact on purpose: plain addition turns 0.1 + 0.2 into
        // 0.30000000000000004, which would fail against 0.3.
        EXPECT_EQ(ImageEditorInspectorValueStepper::steppedValue(c.value, c.step, c.direction, c.minimum, c.maximum),
                  c.expected)
            << c.value << " by " << c.direction * c.step;
    }
}

TEST(InspectorValueStepper, ClicksAskForOneStepEachAndSettingTheValueNeverEmits)
{
    ImageEditorInspectorValueStepper stepper(QStringLiteral("imageEditor.properties.transformWidthValue"), 1, 12000, 1,
                                             true);
    // The spy is attached before the first value is set, so a signal sent by the setter itself
    // would be counted.
    QSignalSpy spy(&stepper, &ImageEditorInspectorValueStepper::stepRequested);
    stepper.setShownValue(200.5);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(stepper.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(stepper.incrementButton()->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(stepper.incrementButton()->autoRepeat()) << "held, it repeats one step at a time";
    // Only the title rounds: 200.5 reads as 201, while the clicks below step from the unrounded
    // value to 201.5.
    EXPECT_TRUE(stepper.titleText().contains(QStringLiteral("201"))) << stepper.titleText().toStdString();

    // Nothing sets the value between the two clicks, so the stepper has to move its own held value
    // on, from 200.5 to 201.5 to 202.5.
    QTest::mouseClick(stepper.incrementButton(), Qt::LeftButton);
    QTest::mouseClick(stepper.incrementButton(), Qt::LeftButton);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 201.5);
    EXPECT_EQ(spy.at(1).at(0).toDouble(), 202.5) << "a second click before a refresh steps on";

    stepper.setShownValue(12000);
    EXPECT_FALSE(stepper.incrementButton()->isEnabled());
    stepper.setShownValue(nan);
    EXPECT_TRUE(stepper.titleText().contains(u'0')) << "a non-finite value shows 0";
}

TEST(InspectorStepSlider, AStoredValueOffTheGridIsShownNeverWrittenBack)
{
    // Slider positions are whole numbers, so a range of 100 in steps of 0.5 becomes positions 0 to
    // 200.
    ImageEditorInspectorStepSlider slider(0, 100, 0.5);
    EXPECT_EQ(slider.maximum(), 200);
    QSignalSpy spy(&slider, &ImageEditorInspectorStepSlider::valueMoved);
    // 10.3 / 0.5 is 20.6, so the handle rests at 21, which stands for 10.5. Emitting here would
    // replace the stored 10.3 with 10.5.
    slider.setShownValue(10.3);
    EXPECT_EQ(slider.value(), 21);
    slider.setShownValue(nan);
    slider.setShownValue(1e9);
    EXPECT_EQ(slider.value(), 200);
    EXPECT_EQ(spy.count(), 0);

    // triggerAction takes the path of a user's move, unlike setShownValue: position 200 drops to
    // 199, and 199 * 0.5 is 99.5.
    slider.triggerAction(QAbstractSlider::SliderSingleStepSub);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 99.5) << "a user move emits the value of its step";
    EXPECT_EQ(slider.valueAtPosition(7), 3.5);
}

TEST(InspectorFieldControls, AMixedPickerLeadsWithAnItemWithoutDataUntilTheLayersAgree)
{
    QComboBox picker;
    // An empty combo box normally reports an index change when its first item arrives, so the
    // count of 0 at the end holds only if the refill keeps the picker's signals quiet.
    QSignalSpy spy(&picker, &QComboBox::currentIndexChanged);
    const std::vector<std::pair<QString, int>> items{{QStringLiteral("Normal"), 0}, {QStringLiteral("Multiply"), 1}};
    setMixedValuePickerItems(&picker, items, std::nullopt, true);
    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.currentIndex(), 0);
    // The check is on validity because an invalid variant also converts to 0, the data of
    // "Normal".
    EXPECT_FALSE(picker.currentData().isValid());
    EXPECT_EQ(picker.currentText(), L10n::string(QStringLiteral("imageEditor.properties.multipleValues")));

    // The refill drops the leading item, and the choice is matched by its data, 1, not by its old
    // row.
    setMixedValuePickerItems(&picker, items, 1, false);
    EXPECT_EQ(picker.count(), 2);
    EXPECT_EQ(picker.currentData().toInt(), 1);
    EXPECT_EQ(spy.count(), 0) << "a refresh never reports a choice";
}

TEST(InspectorFieldControls, TheEffectToggleShowsThreeStatesAndOnlyClicks)
{
    ImageEditorInspectorEffectToggle toggle(QStringLiteral("imageEditor.properties.multipleValues"));
    QSignalSpy clicks(&toggle, &QAbstractButton::clicked);
    toggle.setSelectionState(ImageEditorLayerStyleSelectionState::mixed);
    EXPECT_EQ(toggle.accessibleDescription(), QStringLiteral("minus.square.fill"))
        << "the toggle shows the style rows' check box symbol";
    // No layout sizes the toggle here, so it takes its hint before the click, which lands at the
    // widget's centre.
    toggle.resize(toggle.sizeHint());
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(toggle.selectionState(), ImageEditorLayerStyleSelectionState::mixed) << "the owner decides the new state";
    EXPECT_EQ(toggle.focusPolicy(), Qt::NoFocus);
}

TEST(InspectorFieldControls, TheColorRowNotesMixedValues)
{
    ImageEditorInspectorColorRow row(QStringLiteral("imageEditor.properties.multipleValues"), QStringLiteral("well"));
    // A child counts as visible only while its window is shown; without this the mixed note would
    // read hidden in both states.
    row.show();
    row.setValueState(ImageEditorLayerStyleValueState<RGBAColor>::value(RGBAColor{}));
    EXPECT_FALSE(row.mixedNote()->isVisible());
    EXPECT_TRUE(row.well()->accessibleDescription().isEmpty());
    row.setValueState(ImageEditorLayerStyleValueState<RGBAColor>::mixed());
    EXPECT_TRUE(row.mixedNote()->isVisible());
    EXPECT_EQ(row.well()->accessibleDescription(),
              L10n::string(QStringLiteral("imageEditor.properties.multipleValues")));
}

} // namespace
} // namespace nilt
