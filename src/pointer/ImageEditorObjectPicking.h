#pragma once

#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "pointer/ImageEditorObjectBoxSelectionPolicy.h"

#include <QPointF>
#include <QRectF>
#include <Qt>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;
struct ImageEditorLayer;

// Which objects the move tool would pick, under the pointer or inside a
// box. All are queries of the current document and settings: they change
// nothing. Component groups are not yet objects of their own: on the
// components tab a component's direct children are passed over.

// The pointer picks (top layer under a point, hover target) are in
// pointer/ImageEditorMoveToolHitTesting.h.

// The objects a box over `rect` gathers: layers, or outermost groups with the
// bounds of all their visible content, kept by the inclusion rule.
std::vector<ImageEditorObjectBoxSelectionTarget>
objectBoxSelectionTargets(const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionScope scope,
                          ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect);

// The targets the box would change if released now: all of them when
// replacing, the unselected ones when adding, the selected ones when
// subtracting or intersecting.
std::vector<ImageEditorObjectBoxSelectionTarget>
objectBoxSelectionPreviewTargets(const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
                                 ImageEditorObjectBoxSelectionScope scope,
                                 ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect);

} // namespace nilt
