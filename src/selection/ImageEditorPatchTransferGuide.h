#pragma once

#include "document/ImageEditorPatchMode.h"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

namespace nilt {

// Where a patch drag takes its pixels from and where it puts them: the
// selection outline at its place and moved by the drag, and the centres of
// both, in image coordinates. In `source` mode the moved outline is the
// source (the selection is repaired from where it is dragged to); in
// `destination` mode it is the target.
struct ImageEditorPatchTransferGuide {
    std::vector<std::vector<QPointF>> sourceEdges;
    std::vector<std::vector<QPointF>> targetEdges;
    QPointF sourceAnchor;
    QPointF targetAnchor;

    // Nothing when the bounds' size or centre, or a drag coordinate, is not
    // finite.
    static std::optional<ImageEditorPatchTransferGuide> make(const std::vector<std::vector<QPointF>>& edges,
                                                             ImageEditorPatchMode mode, const QRectF& selectionBounds,
                                                             QPointF dragStart, QPointF dragCurrent);

    // Coordinates compared exactly.
    friend bool operator==(const ImageEditorPatchTransferGuide& a, const ImageEditorPatchTransferGuide& b);
};

} // namespace nilt
