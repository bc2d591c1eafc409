#pragma once

#include "document/figma/NiltFigmaPlanColor.h"
#include "figma/NiltFigmaNodeModel.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace nilt {

// Turns a decoded Figma node into what an import plan keeps. Pure functions
// without state; any thread.
namespace NiltFigmaNodeImportMapper {

// The image scale modes a paint may name: "FILL", "FIT", "TILE", "STRETCH"
// and "CROP", matched exactly.
[[nodiscard]] const QSet<QString>& supportedImageScaleModes();
// The paint types that are gradients: linear, radial, diamond and angular.
[[nodiscard]] const QSet<QString>& gradientPaintTypes();

// True when the path-data parser refuses any of the paths; it stops at the
// first it refuses. No paths: false.
[[nodiscard]] bool containsUnparsableVectorPath(const std::vector<NiltFigmaPath>& paths);
// The path-data texts as the service sent them, in order.
[[nodiscard]] QStringList vectorPathData(const std::vector<NiltFigmaPath>& paths);
// Positions and colours paired by index, as many as the shorter list holds.
[[nodiscard]] std::vector<NiltFigmaPlanGradientStop> planGradientStops(const std::vector<double>& positions,
                                                                       const std::vector<NiltFigmaPlanColor>& colors);
// Semibold (600) and heavier; no weight is not bold.
[[nodiscard]] bool isBoldFontWeight(std::optional<double> weight);

} // namespace NiltFigmaNodeImportMapper

} // namespace nilt
