#pragma once

#include "document/ImageEditorLayer.h"
#include "editor/pointer/ImageEditorCanvasLayerChoice.h"
#include "pointer/ImageEditorCanvasObjects.h"
#include "pointer/ImageEditorMoveToolHoverTarget.h"
#include "pointer/ImageEditorMoveToolPicking.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What the move tool finds under the pointer. Every query here reads the
// current document and settings and changes nothing; a point with a NaN or
// infinite coordinate finds nothing. Walks go from the top of the stack
// down, and a layer counts only where it shows a visible pixel
// (hasVisibleContentAtPoint), so clicks fall through transparent pixels.
// Indices are into the current document's `layers`.

// What a move-tool double click reaches: text to edit in place, or a layer
// to select (a text layer whose pixels are locked counts as a layer).
struct ImageEditorMoveToolDoubleClickTarget {
    struct EditableText {
        QUuid id;
        friend bool operator==(const EditableText&, const EditableText&) = default;
    };
    struct Layer {
        QUuid id;
        friend bool operator==(const Layer&, const Layer&) = default;
    };
    std::variant<EditableText, Layer> value;

    [[nodiscard]] QUuid id() const
    {
        return std::visit([](const auto& target) { return target.id; }, value);
    }
    [[nodiscard]] bool isEditableText() const { return std::holds_alternative<EditableText>(value); }
    friend bool operator==(const ImageEditorMoveToolDoubleClickTarget&,
                           const ImageEditorMoveToolDoubleClickTarget&) = default;
};

// What a move-tool press meets at the point: with picking, the auto-select
// target or the content under it (movable or position-locked); without,
// the selected layers wherever the press lands.
[[nodiscard]] NiltCanvasContentHit canvasContentHit(const ImageEditorViewModel& viewModel, QPointF point);
// A press on the tools tab that lands on the visible content of the single
// selected layer inside a group, with nothing visible above it there: such a
// press keeps that selection rather than picking the group around it.
[[nodiscard]] bool isPointOnSelectedLayerContent(const ImageEditorViewModel& viewModel, QPointF point);

// The top layer (not a group, visible in its hierarchy) with a visible pixel
// at the point.
[[nodiscard]] std::optional<qsizetype> topmostVisibleLayerIndexAtPoint(const ImageEditorViewModel& viewModel,
                                                                       QPointF point);
// The same, passing over the direct children of component groups (deeper
// content of a component still counts).
[[nodiscard]] std::optional<qsizetype> topmostNonComponentLayerIndexAtPoint(const ImageEditorViewModel& viewModel,
                                                                            QPointF point);
[[nodiscard]] std::optional<ImageEditorLayer> topmostVisibleLayerAtPoint(const ImageEditorViewModel& viewModel,
                                                                         QPointF point);
[[nodiscard]] std::optional<ImageEditorLayer> topmostNonComponentLayerAtPoint(const ImageEditorViewModel& viewModel,
                                                                              QPointF point);

// The layer a click on the hit layer picks: its outermost group under the
// `group` auto-select target, else itself.
[[nodiscard]] qsizetype autoSelectTargetIndex(const ImageEditorViewModel& viewModel, qsizetype hitIndex);
// That target for the layer under the point, on the tools tab with
// auto-select on; nothing otherwise.
[[nodiscard]] std::optional<qsizetype> moveToolAutoSelectTargetIndexAtPoint(const ImageEditorViewModel& viewModel,
                                                                            QPointF point);
[[nodiscard]] std::optional<ImageEditorLayer> moveToolAutoSelectTargetAtPoint(const ImageEditorViewModel& viewModel,
                                                                              QPointF point);

// A layer moves unless position-locked through its hierarchy; a group moves
// when it holds content layers (not groups, adjustments or filters) at any
// depth and none of them is position-locked that way.
[[nodiscard]] bool isLayerMovable(const ImageEditorViewModel& viewModel, qsizetype index);
// Nothing when nothing is hit; whether the hit content may move. A direct
// child of a component, where the component is not covered, stands for the
// whole component: it moves only when the group and all its direct content
// children may.
[[nodiscard]] std::optional<bool> canvasContentHitMovability(const ImageEditorViewModel& viewModel, QPointF point);

// The front-most component whose frame holds the point and whose point is
// not covered by visible pixels stacked above it (its own children never
// cover it).
[[nodiscard]] std::optional<NiltCanvasObject> canvasObjectAtPoint(const ImageEditorViewModel& viewModel, QPointF point);
[[nodiscard]] bool hasCanvasObjectAtPoint(const ImageEditorViewModel& viewModel, QPointF point);
[[nodiscard]] bool isCanvasObjectCovered(const ImageEditorViewModel& viewModel, const NiltCanvasObject& object,
                                         QPointF point);

// The outline of a hover target: a layer's standardized frame; for a group
// the union of its visible content layers, nothing without any.
[[nodiscard]] std::optional<QRectF> moveToolHoverFrame(const ImageEditorViewModel& viewModel, qsizetype index);
// What a click would pick under the pointer with these keys held, for the
// hover outline and cursor: on the tools tab (auto-select on) the
// auto-select target, or with Command (Ctrl here) the layer itself; on the
// components tab the component, else a layer outside components.
[[nodiscard]] std::optional<ImageEditorMoveToolHoverTarget>
moveToolHoverTarget(const ImageEditorViewModel& viewModel, Qt::KeyboardModifiers modifiers, QPointF point);
// The rect the distance readout measures to: the object or auto-select
// target under the point, unless it (or a group around it) is selected.
[[nodiscard]] std::optional<QRectF> hoverMeasurementRect(const ImageEditorViewModel& viewModel, QPointF point);

// The top visible text layer, pixels not locked, whose frame grown by
// `tolerance` (negative or NaN counts as 0) holds the point. Glyph shapes do
// not matter: the text box counts.
[[nodiscard]] std::optional<qsizetype> textLayerIndexAtPoint(const ImageEditorViewModel& viewModel,
                                                             const std::optional<QUuid>& excludedLayerID, QPointF point,
                                                             double tolerance = 4);
[[nodiscard]] bool hasTextLayerAtPoint(const ImageEditorViewModel& viewModel,
                                       const std::optional<QUuid>& excludedLayerID, QPointF point,
                                       double tolerance = 4);

// The layer a double click reaches: the hit layer itself, never its group.
[[nodiscard]] std::optional<ImageEditorMoveToolDoubleClickTarget>
moveToolDoubleClickTarget(const ImageEditorViewModel& viewModel, QPointF point, double tolerance = 4);

// Everything under the pointer as the chooser lists it, top first, each
// target once: auto-select targets on the tools tab, component groups only
// on the components tab.
[[nodiscard]] std::vector<ImageEditorCanvasLayerChoice> canvasLayerChoices(const ImageEditorViewModel& viewModel,
                                                                           QPointF point);
[[nodiscard]] std::optional<qsizetype> canvasLayerChoiceTargetIndex(const ImageEditorViewModel& viewModel,
                                                                    qsizetype hitIndex);

// What select-all takes: every component group on the components tab, every
// layer on the tools tab.
[[nodiscard]] std::set<QUuid> selectAllObjectTargetIDs(const ImageEditorViewModel& viewModel);

} // namespace nilt
