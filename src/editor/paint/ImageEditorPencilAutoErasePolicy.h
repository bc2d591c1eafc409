#pragma once

#include "platform/RGBAColor.h"

#include <cstdint>
#include <optional>

namespace nilt {

// A pencil stroke that starts on the foreground colour paints with the
// background colour instead, so one tool draws and undraws a pixel grid.
namespace ImageEditorPencilAutoErasePolicy {

// One step of an 8-bit channel: colours that round to the same bytes match.
inline constexpr double colorTolerance = 1.0 / 255.0;

// True when enabled and the sampled colour matches the foreground in red,
// green, blue and alpha within the tolerance (inclusive).
bool shouldErase(bool isEnabled, const std::optional<RGBAColor>& sampled, const RGBAColor& foreground);
// The same rule for one-byte targets such as masks: an exact match.
bool shouldEraseMaskValue(bool isEnabled, std::optional<std::uint8_t> sampled, std::uint8_t reference);

} // namespace ImageEditorPencilAutoErasePolicy

} // namespace nilt
