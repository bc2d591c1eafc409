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

// The index of the top layer (not a group, visible in its hierarchy) that
// shows a pixel at the point.
std::optional<qsizetype> topmostVisibleLayerIndexAtPoint(const ImageEditorDocument& document, QPointF point);
// The same, passing over the direct children of component groups.
std::optional<qsizetype> topmostNonComponentLayerIndexAtPoint(const ImageEditorDocument& document, QPointF point);

// A layer moves unless it is position-locked in its hierarchy; a group moves
// when it has content layers and none of them is locked that way.
bool isLayerMovable(const ImageEditorDocument& document, const ImageEditorLayer& layer);

// The frame the hover outline draws: a layer's own, or for a group the
// union of its visible content layers; nothing for a group without any.
std::optional<QRectF> moveToolHoverFrame(const ImageEditorDocument& document, const ImageEditorLayer& layer);

// The object the move tool would pick at an image point with these keys
// held: Command picks the layer itself, otherwise the auto-select target
// decides between the layer and its outermost group.
std::optional<ImageEditorMoveToolHoverTarget> moveToolHoverTarget(const ImageEditorViewModel& viewModel,
                                                                  Qt::KeyboardModifiers modifiers, QPointF point);

// The objects a box over `rect` gathers: layers, or outermost groups with the
// bounds of all their visible content, kept by the inclusion rule.
std::vector<ImageEditorObjectBoxSelectionTarget> objectBoxSelectionTargets(
    const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionScope scope,
    ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect);

// The targets the box would change if released now: all of them when
// replacing, the unselected ones when adding, the selected ones when
// subtracting or intersecting.
std::vector<ImageEditorObjectBoxSelectionTarget> objectBoxSelectionPreviewTargets(
    const ImageEditorViewModel& viewModel, ImageEditorObjectBoxSelectionMode mode,
    ImageEditorObjectBoxSelectionScope scope, ImageEditorObjectBoxSelectionInclusion inclusion, const QRectF& rect);

} // namespace nilt
