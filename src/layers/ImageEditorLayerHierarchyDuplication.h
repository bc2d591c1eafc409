#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/layers/ImageEditorLayerDuplicationPlan.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// Plans a duplicate of the selected subtrees: fresh ids, the copies of one
// parent's selected layers as one block above them (and above the layers
// clipping to them), links and clipping kept consistent among the copies.
// Locked layers are duplicated like any other.
namespace ImageEditorLayerHierarchyDuplication {

using Layers = ImageEditorDocumentLayers;
using CopyName = std::function<QString(const QString&)>;

// The selected layers none of whose enclosing groups is selected.
[[nodiscard]] std::set<QUuid> selectedRootLayerIDs(const Layers& layers, const std::set<QUuid>& selected);
// Whether selectedRootLayerIDs would name any, from the first one found.
[[nodiscard]] bool hasSelectedRootLayer(const Layers& layers, const std::set<QUuid>& selected);
// Selected ids the two above looked at in the process: the whole selection
// for the roots, up to the first root for the question.
[[nodiscard]] std::int64_t selectedIDsRead();
[[nodiscard]] std::optional<ImageEditorLayerDuplicationPlan> makePlan(const Layers& layers,
                                                                      const std::set<QUuid>& selected,
                                                                      const std::optional<QUuid>& primaryID,
                                                                      const CopyName& copyName);

} // namespace ImageEditorLayerHierarchyDuplication

} // namespace nilt
