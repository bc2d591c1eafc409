#pragma once

#include "platform/EnumNames.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

// The window-less rules every row of the layer style section and of the
// adjustment editors follows: texts, picker items, check box symbols and the
// value a step lands on. Widgets only draw what these decide.
namespace ImageEditorStyleRowRules {

// Half away from zero, saturated to the int range; NaN gives 0.
[[nodiscard]] int roundedDisplayInteger(double value);

// The value text of a number row: the format of `valueKey` filled with the
// value (times `displayScale`, 100 for fractions) rounded half away from
// zero; the multiple-values text when mixed; empty when unavailable.
[[nodiscard]] QString valueText(const ImageEditorLayerStyleValueState<double>& state, const QString& valueKey,
                                double displayScale);

// The value one click of a stepper arrow lands on. The sum is rounded to
// 1e-9 first, so layers stepped alike never read as mixed from float noise.
[[nodiscard]] double nextStepperValue(double current, double step, int direction, double minimum, double maximum);
// Whether an arrow can still move: a stepper stops at the ends of its range.
[[nodiscard]] bool canStep(double current, int direction, double minimum, double maximum);

// The check box's symbol name and the flag a press sets.
[[nodiscard]] QString checkBoxSymbol(ImageEditorLayerStyleSelectionState state);
[[nodiscard]] QString checkBoxStateTitle(ImageEditorLayerStyleSelectionState state);
[[nodiscard]] bool checkBoxNextFlag(ImageEditorLayerStyleSelectionState state);

// One item of a choice row: no value stands for the multiple-values item.
template <typename E>
struct PickerItem {
    std::optional<E> value;
    QString title;
};

[[nodiscard]] QString multipleValuesText();

// The items of a choice row: the multiple-values item first while mixed,
// then one item per case in case order.
template <typename E>
[[nodiscard]] std::vector<PickerItem<E>> pickerItems(const ImageEditorLayerStyleValueState<E>& state,
                                                     std::span<const E> cases)
{
    std::vector<PickerItem<E>> items;
    if (state.isMixed())
        items.push_back({std::nullopt, multipleValuesText()});
    for (const E value : cases)
        items.push_back({value, title(value)});
    return items;
}

// The index of the current choice among `items`: the multiple-values item
// while mixed, nothing while unavailable.
template <typename E>
[[nodiscard]] std::optional<int> pickerCurrentIndex(const ImageEditorLayerStyleValueState<E>& state,
                                                    const std::vector<PickerItem<E>>& items)
{
    if (state.isUnavailable())
        return std::nullopt;
    const std::optional<E> current = state.currentValue();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].value == current)
            return int(i);
    }
    return std::nullopt;
}

// The posterize levels binding over the shared adjustment value: reading
// gives the level count, writing stores the whole count within 2...32
// (a non-finite value is refused: nothing to store).
[[nodiscard]] double posterizeLevelsValue(double adjustmentValue);
[[nodiscard]] std::optional<double> posterizeLevelsStoredValue(double newValue);

} // namespace ImageEditorStyleRowRules

} // namespace nilt
