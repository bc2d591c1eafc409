#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSlice.h"
#include "figma/NiltFigmaNodeImportPlan.h"

#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// False while an interactive edit is under way (a layer move, resize or
// rotation, a guide drag, a path-anchor move, pending pen anchors, a
// gradient overlay drag): an import then would land in the middle of it.
[[nodiscard]] bool canImportFigmaNodes(const ImageEditorViewModel& viewModel);
// What the window says while an import has to wait for such an edit.
[[nodiscard]] QString figmaImportBusyText();

// The layer the imported run goes above: the outermost group around the
// selected layer, or the layer itself when it is in no group.
[[nodiscard]] QUuid figmaImportAnchorLayerID(const ImageEditorViewModel& viewModel, const ImageEditorLayer& selected);
// The first of `slices` that still fit in a document of `freeCount` free
// slice places.
[[nodiscard]] std::vector<ImageEditorSlice> figmaImportSliceRoom(int freeCount, std::vector<ImageEditorSlice> slices);

// Places a loaded plan in the document as one undo step: the layers go
// above the selection (on top without one) and the imported root is
// selected; the slices are kept while the document has room for them.
// Refused, with the reason in the status text and nothing changed, during
// an interactive edit, for an invalid plan, when memory runs out while the
// layers are placed or their first composite is made (kept for the canvas),
// or when nothing would be imported. True when layers or slices were added.
bool importFigmaNodePlan(ImageEditorViewModel& viewModel, const NiltFigmaNodeImportPlan& plan,
                         std::optional<QPointF> placementPoint);

} // namespace nilt
