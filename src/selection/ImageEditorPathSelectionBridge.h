#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorShapeContent.h"
#include "document/vector/ImageEditorSavedPath.h"

#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The two bridges between paths and selections.

// The selected closed path made a selection, combined with the current one
// by the options bar's mode.
void makeSelectionFromPath(ImageEditorViewModel& viewModel);
// The outer outlines of the selection as closed subpaths of one new path
// layer right above the selected layer; the selection stays.
void makePathFromSelection(ImageEditorViewModel& viewModel);

// A closed path (anchors relative to `origin`) filled even-odd into a
// canvas-size mask; nothing when it is not a closed path of three anchors
// or covers no pixel of the canvas.
[[nodiscard]] std::optional<ImageEditorSelection>
pathSelectionFromContent(const ImageEditorViewModel& viewModel, const ImageEditorShapeContent& content, QPointF origin);
[[nodiscard]] std::optional<ImageEditorSelection> savedPathSelection(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorSavedPath& path);
// Installs a path's selection with the given history; the status text only
// when a selection results.
bool applyPathSelection(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                        const QString& historyKey, const QString& statusText);

// The outer outlines of the non-zero bytes of a mask, as polygons on pixel
// corners, largest first, holes dropped, only corner points kept; in mask
// pixels. Nothing for a size that does not match the bytes or no outline.
[[nodiscard]] std::optional<std::vector<std::vector<QPoint>>> traceMaskContours(qint64 width, qint64 height,
                                                                                std::span<const std::uint8_t> alpha);
// The same scaled into the canvas of `canvasSize` (clamped to it).
[[nodiscard]] std::optional<std::vector<std::vector<QPointF>>>
traceSelectionContours(QSizeF canvasSize, qint64 width, qint64 height, std::span<const std::uint8_t> alpha);

// The path layer made from a selection; nothing without a usable outline.
[[nodiscard]] std::optional<ImageEditorLayer> selectionPathLayer(const ImageEditorViewModel& viewModel,
                                                                 const ImageEditorSelection& selection);

} // namespace nilt
