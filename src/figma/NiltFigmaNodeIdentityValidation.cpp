#include "figma/NiltFigmaNodeIdentityValidation.h"

#include <set>

namespace nilt::NiltFigmaNodeIdentityValidation {

std::expected<void, NiltFigmaNodeImportError> validateTree(const NiltFigmaNode& root)
{
    std::set<QString> seen;
    // Depth first without recursion, so a deep answer cannot exhaust the stack.
    std::vector<const NiltFigmaNode*> pending{&root};
    while (!pending.empty()) {
        const NiltFigmaNode* node = pending.back();
        pending.pop_back();
        if (node->id.trimmed().isEmpty() || !seen.insert(node->id).second)
            return std::unexpected(NiltFigmaNodeImportError::invalidResponse);
        if (seen.size() > maximumNodeCount)
            return std::unexpected(NiltFigmaNodeImportError::nodeLimitExceeded);
        if (node->children)
            for (auto child = node->children->rbegin(); child != node->children->rend(); ++child)
                pending.push_back(&*child);
    }
    return {};
}

} // namespace nilt::NiltFigmaNodeIdentityValidation
