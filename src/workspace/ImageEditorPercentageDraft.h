#pragma once

#include <QString>

#include <optional>

namespace nilt::ImageEditorPercentageDraft {

// The normalised value (0...1) a typed percentage stands for, or nothing
// when the text is not one number. Forgiving about a trailing "%", spaces
// around it and a comma for the decimal point; out-of-range numbers are
// clamped, not refused. Locale-independent.
[[nodiscard]] std::optional<double> parse(const QString& text);

// The text a normalised value is shown as: the percentage with at most two
// decimals, a point as separator, no grouping and no trailing zeros.
[[nodiscard]] QString format(double value);

} // namespace nilt::ImageEditorPercentageDraft
