#pragma once

namespace nilt {

// When a rotation or resize gesture counts as a change.
namespace ImageEditorTransformCommitPolicy {
// An angle whose magnitude is not above this is no rotation.
inline constexpr double minimumRotationDegrees = 0.01;
// A frame edge or side that moved by no more than this did not move.
inline constexpr double frameChangeTolerance = 1e-9;
} // namespace ImageEditorTransformCommitPolicy

} // namespace nilt
