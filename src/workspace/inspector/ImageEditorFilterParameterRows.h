#pragma once

#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorFilterSettingFields.h"
#include "editor/ComputedProperty.h"
#include "editor/Published.h"
#include "editor/state/ImageEditorFilterControlsState.h"

#include <QString>

#include <span>
#include <variant>
#include <vector>

namespace nilt {

// The slider rows of the inspector's filter sections as data: which
// filter shows each row, what it is bound to, its range, step, value text
// and identifier, from the filter settings table. The widgets are built
// from these rows.
namespace ImageEditorFilterParameterRows {

using ValueRule = ImageEditorFilterValueRule;
enum class IdentifierPlacement { row, slider, none };

// A plain parameter is stored as the slider gives it; a resolved one reads
// as the derived value until the user moves its slider, which stores the
// explicit value. A field the controls' table adds is bound to that one
// state's shown value.
using Binding = std::variant<Published<double> ImageEditorFilterControlsState::*,
                             ComputedProperty<double> ImageEditorFilterControlsState::*, ComputedProperty<double>*>;

struct Row {
    ImageEditorFilter filter;
    // The morphology row serves minimum and maximum alike.
    std::optional<ImageEditorFilter> alsoFilter;
    const char* labelKey;
    const char* valueKey;
    Binding binding;
    double minimum;
    double maximum;
    double step;
    ValueRule rule;
    int valueWidth;
    const char* identifier; // nullptr: none
    IdentifierPlacement placement;
    QLatin1StringView key{}; // the field's; empty for the emboss strength
};

// Every row: the settings' rows in the record's order, then the emboss
// strength.
[[nodiscard]] std::span<const Row> allRows();
// The rows of the table `controls` were made from: those of `allRows`, the
// fields it adds after the settings' own.
[[nodiscard]] std::vector<Row> rowsOf(ImageEditorFilterControlsState& controls);
// The rows a filter shows, in order.
[[nodiscard]] std::vector<const Row*> rowsFor(ImageEditorFilter filter, std::span<const Row> rows = allRows());
// The filters of the distortion section, in its order.
[[nodiscard]] bool isDistortionFilter(ImageEditorFilter filter);

[[nodiscard]] double value(const Row& row, const ImageEditorFilterControlsState& controls);
// Writes what a slider move gives; a resolved parameter clamps it to its
// own write range.
void setValue(const Row& row, ImageEditorFilterControlsState& controls, double value);
// The value key's format filled with the value by the row's rule.
[[nodiscard]] QString valueText(const Row& row, double value);

} // namespace ImageEditorFilterParameterRows

} // namespace nilt
