#pragma once

#include "document/filters/ImageEditorFilter.h"

#include <QString>

#include <functional>
#include <vector>

namespace nilt {

struct ImageEditorFilterControlsState;

// The parameter rows of the quick filter panel: which control of the
// filter controls each filter's slider edits, its range, step and the text
// beside it, from the filter settings table. The rows follow from the
// chosen filter alone.
namespace ImageEditorQuickFilterRows {

enum class Kind {
    slider, // value text, then a slider
    text, // a note and no slider
    axis, // one of an x / y pair: name, slider, value text
};

// How a value is passed to its value text's format.
enum class Argument { whole, oneDecimal, signedWhole, percent };

struct Row {
    Kind kind = Kind::slider;
    QString labelKey;
    QString valueKey; // empty for the median's percentage and the note
    Argument argument = Argument::whole;
    std::function<double(const ImageEditorFilterControlsState&)> read;
    std::function<void(ImageEditorFilterControlsState&, double)> write;
    double minimum = 0;
    double maximum = 1;
    double step = 1;
    int valueWidth = 52;
    QString identifier;
};

[[nodiscard]] std::vector<Row> rows(ImageEditorFilter filter);

// The text beside a slider for `value`.
[[nodiscard]] QString valueText(const Row& row, double value);

// Slider positions: whole steps from the minimum.
[[nodiscard]] int positionCount(const Row& row);
[[nodiscard]] int position(const Row& row, double value);
[[nodiscard]] double valueAtPosition(const Row& row, int position);

} // namespace ImageEditorQuickFilterRows

} // namespace nilt
