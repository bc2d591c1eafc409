#pragma once

#include "document/ImageEditorDocument.h"

#include <QPointF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Whether each path command can succeed now. Menus, the inspector and the
// paths panel enable their items with these; every operation asks its own
// test again first. The path layer itself is lock-tested only by the anchor
// and subpath edits; the mask, stroke and fill tests look at the layer that
// receives the result.

// The one selected layer when it is a path shape; its index in the layers.
[[nodiscard]] std::optional<qsizetype> singlePathLayerIndex(const ImageEditorViewModel& viewModel);

[[nodiscard]] bool canMakeSelectionFromPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakePathFromSelection(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canStrokePath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canFillPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakeVectorMaskFromPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canMakeLayerMaskFromPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canEditVectorMaskPath(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool isSelectedPathClosed(const ImageEditorViewModel& viewModel);

// The layer below `pathIndex`, nearest first and in the path's own group,
// that receives each command's result.
[[nodiscard]] std::optional<qsizetype> pathPaintTargetIndex(const ImageEditorDocument& document, qsizetype pathIndex);
[[nodiscard]] std::optional<qsizetype> vectorMaskFromPathTargetIndex(const ImageEditorDocument& document,
                                                                     qsizetype pathIndex);
[[nodiscard]] std::optional<qsizetype> layerMaskFromPathTargetIndex(const ImageEditorDocument& document,
                                                                    qsizetype pathIndex);

// The canvas position of the selected anchor of the selected path layer.
[[nodiscard]] std::optional<QPointF> selectedPathAnchor(const ImageEditorViewModel& viewModel);

} // namespace nilt
