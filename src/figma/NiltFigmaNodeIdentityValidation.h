#pragma once

#include "figma/NiltFigmaImageAssetClient.h"
#include "figma/NiltFigmaNodeModel.h"

#include <expected>

namespace nilt::NiltFigmaNodeIdentityValidation {

// The most nodes one import may hold.
inline constexpr std::size_t maximumNodeCount = 2000;

// Every id of the tree is non-blank and used once, and the tree holds at
// most maximumNodeCount nodes: invalidResponse or nodeLimitExceeded
// otherwise. The items of a plan are keyed by these ids.
[[nodiscard]] std::expected<void, NiltFigmaNodeImportError> validateTree(const NiltFigmaNode& root);

} // namespace nilt::NiltFigmaNodeIdentityValidation
