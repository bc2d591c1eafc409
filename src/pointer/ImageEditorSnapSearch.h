#pragma once

#include "document/ImageEditorGuide.h"
#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QRectF>

#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace nilt {

// The searches behind snapping: which line or equal gap a moving box is
// pulled onto. Coordinates are canvas pixels; a correction is always the
// candidate minus the box's own value, so adding it puts the box on the
// candidate.

// The point of a box that snaps along one axis.
enum class ImageEditorGuideSnapAnchor { minimum, middle, maximum };

struct ImageEditorNearestSnap {
    ImageEditorGuideSnapAnchor anchor = ImageEditorGuideSnapAnchor::minimum;
    double candidate = 0;
    double correction = 0;

    friend bool operator==(const ImageEditorNearestSnap&, const ImageEditorNearestSnap&) = default;
};

// The shift along one axis that makes the gaps on both sides equal, with
// the two gaps to draw.
struct ImageEditorEqualSpacingSnap {
    double correction = 0;
    std::vector<ImageEditorSpacingGuide> guides;

    friend bool operator==(const ImageEditorEqualSpacingSnap&, const ImageEditorEqualSpacingSnap&) = default;
};

using ImageEditorSnapAnchorValue = std::pair<ImageEditorGuideSnapAnchor, double>;

// The closest candidate within the tolerance of any anchor value. Ties go
// to the earlier anchor, then to the lower candidate; a candidate exactly
// at the tolerance counts. `candidates` must be sorted ascending.
[[nodiscard]] std::optional<ImageEditorNearestSnap>
nearestAnchorSnap(std::span<const ImageEditorSnapAnchorValue> anchors, std::span<const double> candidates,
                  double tolerance);
// The same with the anchors minimum, middle, maximum in that order (of
// which only as many as given are used).
[[nodiscard]] std::optional<ImageEditorNearestSnap> nearestSnap(std::span<const double> anchorValues,
                                                                std::span<const double> candidates, double tolerance);

// Grid lines along a side of `length`: 0, s, 2s, ... and the length itself,
// s being the spacing held to 4 ... 512 (512 when not a number). None for
// a length that is not positive.
[[nodiscard]] double gridSnapStep(double gridSpacing);
[[nodiscard]] std::vector<double> gridSnapLines(double gridSpacing, double length);

// Candidates as the searches want them: whole pixels (halves away from
// zero), sorted, each once.
void normalizeSnapCandidates(std::vector<double>& values);

// One axis of candidates: explicit lines plus, optionally, the grid lines
// of a side, which are found by arithmetic instead of being listed. The
// answer is the one `nearestAnchorSnap` gives over all the lines together.
struct ImageEditorSnapAxis {
    std::vector<double> lines; // normalised
    std::optional<double> gridStep;
    double gridLength = 0;

    [[nodiscard]] bool isEmpty() const { return lines.empty() && (!gridStep || !(gridLength > 0)); }
    [[nodiscard]] std::optional<ImageEditorNearestSnap>
    nearestAnchorSnap(std::span<const ImageEditorSnapAnchorValue> anchors, double tolerance) const;
    // Every candidate listed, grid lines included, normalised.
    [[nodiscard]] std::vector<double> allCandidates() const;
};

// The equal-gap snap of `moved` among `rects` along one axis: centred in a
// gap, or before or after a pair at the pair's own gap. `horizontal` works
// along x (rows of rects sharing y), `vertical` along y.
[[nodiscard]] std::optional<ImageEditorEqualSpacingSnap> equalSpacingSnap(std::span<const QRectF> rects,
                                                                          ImageEditorGuideOrientation axis,
                                                                          const QRectF& moved, double tolerance);
// The same for rects already stably sorted by their minimum along the axis,
// so a drag can sort its peers once.
[[nodiscard]] std::optional<ImageEditorEqualSpacingSnap>
equalSpacingSnapInSortedRects(std::span<const QRectF> sortedRects, ImageEditorGuideOrientation axis,
                              const QRectF& moved, double tolerance);
// Stable sort by minX (horizontal) or minY (vertical).
[[nodiscard]] std::vector<QRectF> sortedForEqualSpacing(std::span<const QRectF> rects,
                                                        ImageEditorGuideOrientation axis);

} // namespace nilt
