#pragma once

#include <QUuid>

#include <cstdint>
#include <set>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorDocument;

// Every layer of the document reachable from `layerID` through `groupID`
// links at any depth, the layer itself left out. Each group is expanded once,
// so a cycle of group links (a crafted file) ends the walk.
[[nodiscard]] std::set<QUuid> layerAndDescendantIDs(const ImageEditorDocument& document, const QUuid& layerID);
[[nodiscard]] std::set<QUuid> layerAndDescendantIDs(const ImageEditorViewModel& viewModel, const QUuid& layerID);
// The stack entries those walks read, in all: a group's members, and one
// look-up per layer expanded.
[[nodiscard]] std::int64_t layerDescendantEntriesRead();

} // namespace nilt
