#pragma once

// For the separable modes' eight-pixel kernel only, where AVX2 code is
// compiled for run-time dispatch.

namespace nilt::ImageEditorBlendHalves {

// What the eight-pixel kernel's doubles add to opacity × K / 255 (within
// ±255) before they truncate it.
inline constexpr double halvesShift = 512;

#if defined(__GNUC__) && defined(__x86_64__)
// Whether the eight-pixel kernel's doubles round every lane as the formula
// does at this opacity. Its value × 255 is b' + opacity × K / 255 for a
// whole K within ±65025; both it and the doubles land within 1e-12 of that,
// and it counts a value within blendHalfNoise of a half as the half. So the
// two differ only where some K puts the value within their noise of that
// edge, just short of a half: for an opacity of a few digits or of a whole
// byte none does (a value is a half or a step of at least 1 / 65025 from
// one), and each opacity met is looked at once, over every K. Needs AVX2.
[[nodiscard]] bool halvesDecidedInDoubles(double opacity);
#endif

} // namespace nilt::ImageEditorBlendHalves
