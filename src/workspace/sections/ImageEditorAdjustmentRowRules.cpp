/*
 * Turns adjustment values into row texts and slider ticks, and carries levels edits back to the
 * view model. A typed levels entry is parsed, divided by its field's factor and passed through
 * setLevelsField to writeFinite, the gate that stops numbers which are not finite. The
 * levelsFields table supplies the same factor for showing and for parsing, so the two directions
 * stay inverse. Tick arithmetic is left to the options bar layout, and whole-number rounding to
 * the style row rules.
 */
#include "workspace/sections/ImageEditorAdjustmentRowRules.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"
#include "workspace/sections/ImageEditorStyleRowRules.h"

#include <array>
#include <cmath>

namespace nilt::ImageEditorAdjustmentRowRules {

namespace {

using ImageEditorStyleRowRules::roundedDisplayInteger;

// The three tick functions all build their spec here, so counting, placing and reading back use
// one grid.
ImageEditorOptionsBarLayout::SliderSpec spec(const SliderRange& range)
{
    ImageEditorOptionsBarLayout::SliderSpec s;
    s.minimum = range.minimum;
    s.maximum = range.maximum;
    s.step = range.step;
    return s;
}

constexpr std::array<LevelsFieldSpec, 5> levelsFields{{
    {"imageEditor.levels.blackPoint", "image-editor-levels-black-point-input", {0, 0.98, 0.01}, 255, 0},
    {"imageEditor.levels.gamma", "image-editor-levels-gamma-input", {0.1, 4, 0.05}, 1, 2},
    {"imageEditor.levels.whitePoint", "image-editor-levels-white-point-input", {0.02, 1, 0.01}, 255, 0},
    {"imageEditor.levels.outputBlackPoint", "image-editor-levels-output-black-point-input", {0, 1, 0.01}, 255, 0},
    {"imageEditor.levels.outputWhitePoint", "image-editor-levels-output-white-point-input", {0, 1, 0.01}, 255, 0},
}};

} // namespace

// The first four kinds go through roundedDisplayInteger, so 0.256 as a percent becomes 25.6 and
// then "26%", and NaN shows as 0. The last two print the value itself; signed2 puts a plus before
// positive values and zero, as in "+0.50".
QString valueText(double value, ValueText kind)
{
    switch (kind) {
    case ValueText::percent:
        return QString::number(roundedDisplayInteger(value * 100)) + QLatin1Char('%');
    case ValueText::hundredths:
        return QString::number(roundedDisplayInteger(value * 100));
    case ValueText::degrees:
        return QString::number(roundedDisplayInteger(value)) + QChar(0x00B0);
    case ValueText::integer:
        return QString::number(roundedDisplayInteger(value));
    // asprintf is the C locale's: a point in every locale.
    case ValueText::signed2:
        return QString::asprintf("%+.2f", value);
    case ValueText::fixed2:
        return QString::asprintf("%.2f", value);
    }
    return {};
}

int tickCount(const SliderRange& range) { return ImageEditorOptionsBarLayout::sliderStepCount(spec(range)); }

int tickForValue(double value, const SliderRange& range)
{
    return ImageEditorOptionsBarLayout::sliderPosition(value, spec(range));
}

double valueForTick(int tick, const SliderRange& range)
{
    return ImageEditorOptionsBarLayout::sliderValue(tick, spec(range));
}

bool writeFinite(ImageEditorViewModel& viewModel, double value, const std::function<void(double)>& write)
{
    // Tested before the callback runs, so `write` never receives NaN or an infinity.
    if (!std::isfinite(value)) {
        setStatus(viewModel, "imageEditor.status.valueNotFinite");
        return false;
    }
    write(value);
    return true;
}

// There is no bounds check: `field` must be one of the five enumerators. The reference points into
// the static table and stays valid.
const LevelsFieldSpec& levelsFieldSpec(LevelsField field) { return levelsFields[std::size_t(field)]; }

QString levelsFieldText(double value, LevelsField field, const QLocale& locale)
{
    const LevelsFieldSpec& s = levelsFieldSpec(field);
    QLocale shown(locale);
    // Without this option a shown number of 1000 or more would gain a separator in locales that
    // group digits.
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value * s.factor, 'f', s.digits);
}

QString levelsAccessibilityValue(double value, LevelsField field)
{
    if (field == LevelsField::gamma)
        return valueText(value, ValueText::fixed2);
    // This 255 repeats the factor of the four point fields in levelsFields; the two must change
    // together. A value of 0.5 gives 127.5 and reads as 128.
    return QString::number(roundedDisplayInteger(value * 255));
}

// Returns the stored value unscaled; levelsFieldText applies the factor when it is shown.
double levelsFieldValue(const ImageEditorViewModel& viewModel, LevelsField field)
{
    const ImageEditorAdjustmentControlsState& controls = viewModel.adjustmentControls;
    switch (field) {
    case LevelsField::blackPoint:
        return controls.levelsChannelBlackPoint.get();
    case LevelsField::gamma:
        return controls.levelsChannelGamma.get();
    case LevelsField::whitePoint:
        return controls.levelsChannelWhitePoint.get();
    case LevelsField::outputBlackPoint:
        return controls.levelsChannelOutputBlackPoint.get();
    case LevelsField::outputWhitePoint:
        return controls.levelsChannelOutputWhitePoint.get();
    }
    return 0;
}

bool setLevelsField(ImageEditorViewModel& viewModel, LevelsField field, double value)
{
    ImageEditorAdjustmentControlsState& controls = viewModel.adjustmentControls;
    // Capturing `controls` by reference is sound because writeFinite calls the function before it
    // returns and does not keep it.
    return writeFinite(viewModel, value, [&](double v) {
        switch (field) {
        case LevelsField::blackPoint:
            controls.levelsChannelBlackPoint.set(v);
            return;
        case LevelsField::gamma:
            controls.levelsChannelGamma.set(v);
            return;
        case LevelsField::whitePoint:
            controls.levelsChannelWhitePoint.set(v);
            return;
        case LevelsField::outputBlackPoint:
            controls.levelsChannelOutputBlackPoint.set(v);
            return;
        case LevelsField::outputWhitePoint:
            controls.levelsChannelOutputWhitePoint.set(v);
            return;
        }
    });
}

bool commitLevelsFieldText(ImageEditorViewModel& viewModel, LevelsField field, const QString& text,
                           const QLocale& locale)
{
    bool ok = false;
    // A failed parse also yields a number, zero, so `ok` has to be checked before `typed` is used.
    const double typed = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        return false;
    // Back to stored units: 128 typed as a black point becomes 128 / 255, about 0.502. A false
    // from here comes with a status, while the false for unreadable text above sets none.
    return setLevelsField(viewModel, field, typed / levelsFieldSpec(field).factor);
}

} // namespace nilt::ImageEditorAdjustmentRowRules
