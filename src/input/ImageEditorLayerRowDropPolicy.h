#pragma once

#include "document/ImageEditorLayerDropTarget.h"

#include <QStringList>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// Where a layer dragged in the layers panel lands: by the pointer over a
// row's drop zones, or by the vertical travel of a row's drag handle
// counted in listed rows.
namespace ImageEditorLayerRowDropPolicy {

inline constexpr double stripHeight = 6;
inline constexpr double rowSplit = 22;
inline constexpr double dragStep = 66;
inline constexpr double dragMinimumDistance = 4;

// A group row takes the layers inside it wherever the pointer is; another
// row splits at `rowSplit` points below the top of its background (the
// split itself counts as below).
[[nodiscard]] ImageEditorLayerDropPlacement rowDropPlacement(bool isGroup, double y);

// The destination of a handle drag of `layerID` by `dy` points (positive:
// down) over the listed rows, top first; nothing when the layer is not
// listed, the travel rounds to no row, or the clamped row is its own.
[[nodiscard]] std::optional<ImageEditorLayerDropTarget> dragTarget(const std::vector<QUuid>& listedIDs,
                                                                   const QUuid& layerID, double dy);

// The dragged layer of a plain-text drop: the first text that is exactly a
// layer id (hyphenated, either case, no braces); anything else is ignored.
[[nodiscard]] std::optional<QUuid> droppedLayerID(const QStringList& texts);

// The text a row's drag carries and its identifiers end with.
[[nodiscard]] QString layerIDText(const QUuid& id);

} // namespace ImageEditorLayerRowDropPolicy

} // namespace nilt
