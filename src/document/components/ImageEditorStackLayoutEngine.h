#pragma once

#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"
#include "document/figma/NiltFigmaSizeConstraints.h"

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>
#include <vector>

namespace nilt {

// What one layout pass gives: the group's new frame and one frame per
// stack child, in child order.
struct ImageEditorStackLayoutResult {
    QRectF containerFrame;
    std::vector<QRectF> itemFrames;

    // Exact comparison of standardised rects (QRectF's own is fuzzy).
    friend bool operator==(const ImageEditorStackLayoutResult& a, const ImageEditorStackLayoutResult& b);
};

// The stack (auto) layout pass: a pure function of its arguments. It knows
// nothing of the document, visibility, locks or nesting; the caller picks
// the children and writes the frames. Nothing is rounded.
namespace ImageEditorStackLayoutEngine {

enum class Dimension { width, height };

struct BaselineMetrics {
    double maxAscent = 0;
    double crossExtent = 0;
};

// The parallel arrays may be shorter than `childFrames`: a missing child
// layout is the default, missing constraints and baselines are none. Only
// the sizes of `childFrames` are read. The container grows or shrinks from
// the top-left corner of its standardised frame.
[[nodiscard]] ImageEditorStackLayoutResult
layout(std::span<const QRectF> childFrames, const std::optional<NiltFigmaSizeConstraints>& containerConstraints,
       std::span<const ImageEditorStackChildLayout> childLayouts,
       std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints,
       std::span<const std::optional<double>> childBaselines, const ImageEditorStackLayout& layout,
       const QRectF& containerFrame);

[[nodiscard]] std::vector<QRectF> itemFrames(std::span<const QRectF> childFrames,
                                             const std::optional<NiltFigmaSizeConstraints>& containerConstraints,
                                             std::span<const ImageEditorStackChildLayout> childLayouts,
                                             std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints,
                                             std::span<const std::optional<double>> childBaselines,
                                             const ImageEditorStackLayout& layout, const QRectF& containerFrame);

// One length bounded by an optional minimum and maximum: both raised to at
// least 1, a minimum above the maximum winning, a non-finite value taken
// as the minimum.
[[nodiscard]] double clampToConstraints(double value, std::optional<double> minimum, std::optional<double> maximum);
[[nodiscard]] QSizeF clampToConstraints(QSizeF size, const NiltFigmaSizeConstraints& constraints);

// Over the children `indices` (stretching ones take no part in the ascent
// and descent): the largest ascent above a common baseline, and the height
// that line needs.
[[nodiscard]] BaselineMetrics baselineMetrics(std::span<const int> indices, std::span<const QSizeF> sizes,
                                              std::span<const ImageEditorStackChildLayout> childLayouts,
                                              std::span<const std::optional<double>> baselines);

// Shares `available` among the growing children of `indices` by their grow,
// along `dimension`, freezing those whose share breaks their constraints
// and sharing the rest again.
void distributeGrow(std::span<const int> indices, std::vector<QSizeF>& sizes,
                    std::span<const ImageEditorStackChildLayout> childLayouts,
                    std::span<const std::optional<NiltFigmaSizeConstraints>> childConstraints, Dimension dimension,
                    double available);

} // namespace ImageEditorStackLayoutEngine

} // namespace nilt
