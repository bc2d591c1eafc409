#pragma once

#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayerComp;

// Putting a document's layers back into the state a layer comp captured.
// Used by applying a comp, by restoring the state from before the last
// apply, and by the export of comps (on a copy of the document).
namespace ImageEditorLayerCompApplication {

// Restores every layer that has a state in the comp (the first state of an
// id counts), under the comp's three capture flags; reorders the layers by
// the comp's order; restores the selection; records `selectedLayerCompID`.
// Layers are never added or removed, and nothing else of the document
// changes. Never fails: states of deleted layers are skipped, links and
// groups to layers that are gone are dropped, out-of-range numbers are
// clamped, and a mask whose stored data does not decode is kept as it is.
void apply(const ImageEditorLayerComp& comp, ImageEditorDocument& document,
           const std::optional<QUuid>& selectedLayerCompID);

// The layer IDs of the document in the order `layerOrder` gives them: the
// listed layers by their first position there, then every other layer in
// its current relative order (so layers added since the capture end up on
// top). An empty order keeps the current one.
std::vector<QUuid> expectedLayerOrder(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document);
void applyLayerOrder(const std::vector<QUuid>& layerOrder, ImageEditorDocument& document);

} // namespace ImageEditorLayerCompApplication
} // namespace nilt
