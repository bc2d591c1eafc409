#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QByteArray>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

class QMimeData;

namespace nilt {

// Copied layers restored as new layers: fresh ids, frames moved by the
// requested offset, parents, links, component masters and clipping rewired
// among the pasted layers only.
struct NiltRestoredLayerClipboardArchive {
    std::vector<ImageEditorLayer> layers; // bottom first
    std::set<QUuid> selectedRootIDs; // never empty
    std::optional<QUuid> primaryRootID;
};

// Editable copies of selected layers on the clipboard, next to their flat
// image: each layer in the form a project file stores it, so every kind a
// project holds survives a copy and paste, in this window or another.
// The data comes from outside on paste: the reader checks every limit and
// invariant before it builds a layer, and a partly valid archive gives
// nothing rather than a partial paste.
namespace NiltLayerClipboardArchive {

inline constexpr const char* pasteboardType = "trelm.nilt.layers.v1";
inline constexpr double pasteOffset = 10; // both axes, so a paste lands beside the copy
inline constexpr std::size_t maxLayers = 4096;
inline constexpr qsizetype maxBytes = 134'217'728;

using Layers = ImageEditorDocumentLayers;

// The roots and every layer below them; each id is visited once, so a
// damaged hierarchy cannot loop.
[[nodiscard]] std::set<QUuid> subtreeLayerIDs(const std::set<QUuid>& rootIDs, const Layers& layers);
// The root at or above `layerID`; none when the chain leaves the roots or
// closes a cycle.
[[nodiscard]] std::optional<QUuid> rootContaining(const std::optional<QUuid>& layerID, const std::set<QUuid>& rootIDs,
                                                  const Layers& layers);
// The layer the clipping mask at `position` of `layers` clips to.
[[nodiscard]] std::optional<QUuid> clippingBaseID(const Layers& layers, std::size_t position);

// The archive of the selected root layers with their subtrees, or nothing
// when no selected layer is a root, too many layers would be copied, a
// layer does not encode or the data is beyond the size limit.
[[nodiscard]] std::optional<QByteArray> write(const Layers& layers, const std::set<QUuid>& selectedLayerIDs,
                                              const std::optional<QUuid>& selectedLayerID);
// Whether the clipboard holds archive data of an acceptable size; the data
// is not decoded, so a damaged archive still counts as present.
[[nodiscard]] bool canRead(const QMimeData* mimeData);
[[nodiscard]] std::optional<NiltRestoredLayerClipboardArchive> read(const QByteArray& data, double dx, double dy);
[[nodiscard]] std::optional<NiltRestoredLayerClipboardArchive> read(const QMimeData* mimeData, double dx, double dy);

} // namespace NiltLayerClipboardArchive

} // namespace nilt
