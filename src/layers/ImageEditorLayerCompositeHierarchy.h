#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerCompositeResultPlan.h"
#include "document/layers/ImageEditorLayerPredicate.h"
#include "document/layers/ImageEditorLayerStampPlan.h"

#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The planners behind stamping and merging several layers into one, and the
// hierarchy queries and repairs the other layer planners share. They work on
// the flat list (bottom first, a group's members below it) and never render.
// Upward walks stop at a missing or non-group parent and at an id already
// visited, so a crafted cycle of group ids ends.
namespace ImageEditorLayerCompositeHierarchy {

using Layers = ImageEditorDocumentLayers;

[[nodiscard]] std::set<QUuid> stampSourceLayerIDs(const Layers& layers, const ImageEditorLayerPredicate& predicate);
[[nodiscard]] std::optional<ImageEditorLayerStampPlan> makeVisibleStampPlan(const Layers& layers,
                                                                            const std::set<QUuid>& sources);
[[nodiscard]] std::optional<ImageEditorLayerStampPlan> makeSelectedStampPlan(const Layers& layers,
                                                                             const std::set<QUuid>& selected);
// The sources (and the groups they wholly cover) replaced by `composite` at
// top level, above the topmost subtree that held a source.
[[nodiscard]] std::optional<ImageEditorLayerCompositeResultPlan>
makeCompositeResultPlan(const Layers& layers, const std::set<QUuid>& sources, const ImageEditorLayer& composite,
                        const ImageEditorLayerPredicate& predicate);

[[nodiscard]] std::optional<qsizetype> topmostRootIndex(const std::set<QUuid>& ids, const Layers& layers);
[[nodiscard]] std::optional<QUuid> outermostAncestorID(const QUuid& id, const Layers& layers);
[[nodiscard]] bool hasAncestorIn(const ImageEditorLayer& layer, const std::set<QUuid>& ids, const Layers& layers);
[[nodiscard]] std::set<QUuid> rootLayerIDs(const Layers& layers, const std::set<QUuid>& ids);
// A group with everything nested in it; any other id alone.
[[nodiscard]] std::set<QUuid> subtreeLayerIDs(const QUuid& id, const Layers& layers);
[[nodiscard]] std::set<QUuid> absorbingCoveredGroups(const Layers& layers, const std::set<QUuid>& ids,
                                                     const ImageEditorLayerPredicate& predicate);
[[nodiscard]] std::optional<qsizetype> clippingBaseIndex(qsizetype index, const Layers& layers);
// Clipping-mask layer id to the id of the layer it clips to.
[[nodiscard]] std::map<QUuid, QUuid> clippingBaseIDs(const Layers& layers);
[[nodiscard]] std::set<QUuid> inheritedLinkedLayerIDs(const std::set<QUuid>& removed, const Layers& layers);
void relinkToComposite(Layers& layers, const std::set<QUuid>& removed, const QUuid& compositeID);
void releaseStaleClippingMasks(Layers& layers, const std::set<QUuid>& removed, const std::map<QUuid, QUuid>& baseMap,
                               const QUuid& compositeID);
// Links only to other layers of the list, and every link mutual. A list
// written from one this found linking nothing is read only where it was
// written, until a link is met.
void normalizeLinks(Layers& layers);
// The layers the calls above looked at for a link, in the process.
[[nodiscard]] std::int64_t linkNormalizationLayersRead();

} // namespace ImageEditorLayerCompositeHierarchy

} // namespace nilt
