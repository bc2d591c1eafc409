#pragma once

#include "platform/PlatformImage.h"

#include <QUuid>

#include <cstddef>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

struct ImageEditorDocument;
struct ImageEditorLayer;
struct ImageEditorLayerComp;
struct ImageEditorLayerCompLayerState;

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
// Where the comp's groups would make no tree (groups inside each other, a
// group turned into a layer of another kind while it holds layers), every
// layer keeps its group, and every group its kind.
// Answers the indices of the layers it wrote (in any field), in order, each
// where it stood before, every other layer left the very record it was; or
// nothing when it moved layers.
std::optional<std::vector<std::size_t>> apply(const ImageEditorLayerComp& comp, ImageEditorDocument& document,
                                              const std::optional<QUuid>& selectedLayerCompID);

// The layer IDs of the document in the order `layerOrder` gives them: the
// listed layers by their first position there, then every other layer in
// its current relative order (so layers added since the capture end up on
// top). An empty order keeps the current one.
std::vector<QUuid> expectedLayerOrder(const std::vector<QUuid>& layerOrder, const ImageEditorDocument& document);
// Whether it moved a layer.
bool applyLayerOrder(const std::vector<QUuid>& layerOrder, ImageEditorDocument& document);

// Whether the document already shows the comp: it is the selected comp,
// every state's layer exists and holds what applying would write (numbers
// within 0.000001), and the order and selection are the ones applying
// would give. Stops at the first difference.
bool isApplied(const ImageEditorLayerComp& comp, const ImageEditorDocument& document);

// Whether some layer of the document has a state in the comp.
bool hasMatchingLayers(const ImageEditorLayerComp& comp, const ImageEditorDocument& document);

// Whether the layer already holds every value applying `state` would write,
// under the comp's capture flags; `layerIDs` and `groupIDs` are the
// document's, for the link and group rules.
bool layerMatchesState(const ImageEditorLayer& layer, const ImageEditorLayerCompLayerState& state,
                       const ImageEditorLayerComp& comp, const std::set<QUuid>& layerIDs,
                       const std::set<QUuid>& groupIDs);

// A mask compares by its PNG bytes; no snapshot always matches.
bool maskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state);
bool cutoutMaskMatchesSnapshot(const std::optional<PlatformImage>& mask, const ImageEditorLayerCompLayerState& state);

} // namespace ImageEditorLayerCompApplication
} // namespace nilt
