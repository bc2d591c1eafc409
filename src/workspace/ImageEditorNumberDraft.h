#pragma once

#include <QString>

#include <optional>

// A number as it is typed into a field and shown for typing over.
namespace nilt::ImageEditorNumberDraft {

// The number a typed text is, or nothing when it is not one finite number.
// Forgiving about spaces around it and a comma for the decimal point, and
// about a unit after it ("12 px", "45°", "50%") when `allowsUnit`.
// Locale-independent; never clamped.
[[nodiscard]] std::optional<double> parse(const QString& text, bool allowsUnit = false);

// The text a number is shown as for typing: at most `decimals` decimals, a
// point as separator, no grouping and no trailing zeros.
[[nodiscard]] QString format(double value, int decimals);

} // namespace nilt::ImageEditorNumberDraft
