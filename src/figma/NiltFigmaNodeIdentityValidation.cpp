/*
 * Checks that node ids can serve as unique keys and that their number stays within the limit, once
 * for a node tree and once for a flat list of items. Both stop at the first fault.
 */
#include "figma/NiltFigmaNodeIdentityValidation.h"

#include "figma/NiltFigmaNodeImportPlan.h"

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
        if (seen.size() >= maximumNodeCount)
            return std::unexpected(NiltFigmaNodeImportError::nodeLimitExceeded);
        if (node->id.trimmed().isEmpty() || !seen.insert(node->id).second)
            return std::unexpected(NiltFigmaNodeImportError::invalidResponse);
        // Seen plus pending never exceeds the limit, so the unsigned subtraction below cannot
        // wrap. With only the root seen, 1999 children fit and 2000 are refused.
        if (!node->children)
            continue;
        // Refused before a huge child list is queued.
        if (maximumNodeCount - seen.size() - pending.size() < node->children->size())
            return std::unexpected(NiltFigmaNodeImportError::nodeLimitExceeded);
        // Pushed in reverse so that the first child is popped first and nodes are checked in
        // document order.
        for (auto child = node->children->rbegin(); child != node->children->rend(); ++child)
            pending.push_back(&*child);
    }
    return {};
}

std::optional<NiltFigmaNodeImportError> validationError(const std::vector<NiltFigmaNodeImportItem>& items)
{
    if (items.size() > maximumNodeCount)
        return NiltFigmaNodeImportError::nodeLimitExceeded;
    std::set<QString> seen;
    for (const NiltFigmaNodeImportItem& item : items)
        if (item.sourceID.trimmed().isEmpty() || !seen.insert(item.sourceID).second)
            return NiltFigmaNodeImportError::invalidResponse;
    return std::nullopt;
}

} // namespace nilt::NiltFigmaNodeIdentityValidation
