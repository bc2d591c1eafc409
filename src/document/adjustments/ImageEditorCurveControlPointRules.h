#pragma once

#include "document/adjustments/ImageEditorCurveControlPoint.h"

#include <array>
#include <vector>

namespace nilt::ImageEditorCurveControlPointRules {

inline constexpr double minimumInput = 0.02;
inline constexpr double maximumInput = 0.98;
// Least input distance between two custom points, or a custom point and an anchor.
inline constexpr double minimumSpacing = 0.02;
inline constexpr std::size_t maximumPointCount = 16;
// The shadows, midtones and highlights anchors of every curve.
inline constexpr std::array<double, 3> anchorInputs{0.25, 0.5, 0.75};

// The cleaned list: finite points only, sorted by input (stable), inputs
// clamped to 0.02...0.98, points too close to an anchor or an earlier point
// dropped, outputs clamped to 0...1, at most 16 points.
std::vector<ImageEditorCurveControlPoint> normalized(const std::vector<ImageEditorCurveControlPoint>& points);

} // namespace nilt::ImageEditorCurveControlPointRules
