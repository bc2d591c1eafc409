#pragma once

#include "document/adjustments/ImageEditorAdjustmentValueText.h"

#include <QLocale>
#include <QString>

#include <functional>

namespace nilt {

class ImageEditorViewModel;

// The window-less rules of the adjustment and fill editors' rows: value
// texts, slider ticks, the levels fields, and the refusal of values that are
// not numbers before they reach a pending control.
namespace ImageEditorAdjustmentRowRules {

using ValueText = ImageEditorAdjustmentValueText;

[[nodiscard]] QString valueText(double value, ValueText kind);

// One slider: its closed range and step; ticks count whole steps from the
// lower end, so a refresh never writes back an off-grid value.
struct SliderRange {
    double minimum = 0;
    double maximum = 1;
    double step = 0.05;
};
[[nodiscard]] int tickCount(const SliderRange& range);
[[nodiscard]] int tickForValue(double value, const SliderRange& range);
[[nodiscard]] double valueForTick(int tick, const SliderRange& range);

// Writes `value` through `write` when it is finite; otherwise sets the
// status "valueNotFinite" and writes nothing. True when written.
bool writeFinite(ImageEditorViewModel& viewModel, double value, const std::function<void(double)>& write);

// The five numeric fields of the levels editor.
enum class LevelsField { blackPoint, gamma, whitePoint, outputBlackPoint, outputWhitePoint };

struct LevelsFieldSpec {
    const char* titleKey;
    const char* identifier;
    SliderRange slider;
    // The field shows the value × factor, with `digits` fraction digits.
    double factor;
    int digits;
};
[[nodiscard]] const LevelsFieldSpec& levelsFieldSpec(LevelsField field);

// The field text in `locale` (decimal style, fixed digits).
[[nodiscard]] QString levelsFieldText(double value, LevelsField field, const QLocale& locale);
// "value × 255" as a plain integer, or "%.2f" for gamma, in every locale.
[[nodiscard]] QString levelsAccessibilityValue(double value, LevelsField field);
// The current channel's value of `field`, and a write through the channel
// accessor (which clamps); a non-finite value is refused with
// "valueNotFinite".
[[nodiscard]] double levelsFieldValue(const ImageEditorViewModel& viewModel, LevelsField field);
bool setLevelsField(ImageEditorViewModel& viewModel, LevelsField field, double value);
// A typed entry committed: parsed, then written. An entry the locale cannot
// read changes nothing; one that reads as no finite number is refused.
bool commitLevelsFieldText(ImageEditorViewModel& viewModel, LevelsField field, const QString& text,
                           const QLocale& locale);

} // namespace ImageEditorAdjustmentRowRules

} // namespace nilt
