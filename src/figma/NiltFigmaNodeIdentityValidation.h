#pragma once

#include "figma/NiltFigmaImageAssetClient.h"
#include "figma/NiltFigmaNodeModel.h"

#include <optional>
#include <vector>

#include <expected>

namespace nilt {
struct NiltFigmaNodeImportItem;
}

namespace nilt::NiltFigmaNodeIdentityValidation {

// The most nodes one import may hold.
inline constexpr std::size_t maximumNodeCount = 2000;

// Every id of the tree is non-blank and used once, and the tree holds at
// most maximumNodeCount nodes: invalidResponse or nodeLimitExceeded
// otherwise. The items of a plan are keyed by these ids.
[[nodiscard]] std::expected<void, NiltFigmaNodeImportError> validateTree(const NiltFigmaNode& root);

// The same checks over a plan's items, which are keyed by their source ids:
// nodeLimitExceeded for too many, invalidResponse for the first blank or
// repeated id; nothing when the items can be materialised (also when none).
[[nodiscard]] std::optional<NiltFigmaNodeImportError>
validationError(const std::vector<NiltFigmaNodeImportItem>& items);

} // namespace nilt::NiltFigmaNodeIdentityValidation
