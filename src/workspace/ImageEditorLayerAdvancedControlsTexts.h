#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace nilt {

// The value texts of the layers panel's advanced controls. Values are
// rounded half away from zero; a value that is not a finite number (set by
// some other path than the sliders) shows a dash.
namespace ImageEditorLayerAdvancedControlsTexts {

inline constexpr double viewportHeight = 112;

// 0.125 → 13, 0.994 → 99; nothing for a value that is not finite.
[[nodiscard]] std::optional<std::int64_t> percent(double fraction);
// A blend-if point in levels: 0.5 → 128, 1 → 255.
[[nodiscard]] std::optional<std::int64_t> levels(double fraction);
// The feather in whole pixels, unscaled: 12.5 → 13.
[[nodiscard]] std::optional<std::int64_t> wholePixels(double pixels);

// "13%", "13 px", or a dash.
[[nodiscard]] QString percentText(double fraction);
[[nodiscard]] QString featherText(double pixels);
// The range format of a blend-if pair, filled with black then white levels.
[[nodiscard]] QString rangeText(const QString& formatKey, double black, double white);

} // namespace ImageEditorLayerAdvancedControlsTexts
} // namespace nilt
