// The identity checks of a fetched node tree: blank and repeated ids, and
// the node limit, which is judged before a long child list is walked.
#include "figma/NiltFigmaNodeIdentityValidation.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using NodeImportError = NiltFigmaNodeImportError;

NiltFigmaNode nodeWithChildren(const QString& id, const std::vector<QString>& childIDs)
{
    NiltFigmaNode node;
    node.id = id;
    node.children.emplace();
    for (const QString& childID : childIDs) {
        NiltFigmaNode child;
        child.id = childID;
        node.children->push_back(child);
    }
    return node;
}

TEST(FigmaNodeIdentity, RefusesBlankAndRepeatedIdsButKeepsSpacingDistinct)
{
    EXPECT_TRUE(NiltFigmaNodeIdentityValidation::validateTree(nodeWithChildren(u"1"_qs, {u" 1"_qs, u"2"_qs})));
    EXPECT_EQ(NiltFigmaNodeIdentityValidation::validateTree(nodeWithChildren(u"1"_qs, {u"2"_qs, u"1"_qs})),
              std::unexpected(NodeImportError::invalidResponse));
    EXPECT_EQ(NiltFigmaNodeIdentityValidation::validateTree(nodeWithChildren(u"1"_qs, {u"  "_qs})),
              std::unexpected(NodeImportError::invalidResponse));
}

TEST(FigmaNodeIdentity, JudgesTheLimitBeforeWalkingTheChildren)
{
    // The 2001st node would also be blank: the size is what is reported.
    std::vector<QString> ids;
    for (int i = 1; i < 2000; ++i)
        ids.push_back(QString::number(i));
    ids.push_back(u" "_qs);
    EXPECT_EQ(NiltFigmaNodeIdentityValidation::validateTree(nodeWithChildren(u"root"_qs, ids)),
              std::unexpected(NodeImportError::nodeLimitExceeded));
    // Nested: a grandchild list that would overflow the rest of the budget.
    NiltFigmaNode root = nodeWithChildren(u"root"_qs, {});
    ids.pop_back();
    root.children->push_back(nodeWithChildren(u"a"_qs, ids));
    EXPECT_EQ(NiltFigmaNodeIdentityValidation::validateTree(root), std::unexpected(NodeImportError::nodeLimitExceeded));
    root.children->front().children->pop_back();
    EXPECT_TRUE(NiltFigmaNodeIdentityValidation::validateTree(root));
}

} // namespace
} // namespace nilt
