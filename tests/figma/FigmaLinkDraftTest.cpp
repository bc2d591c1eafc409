// The link field of the Figma link import: its state as text is typed, the
// canonical link written back, and a node selected from the node field.
#include "figma/NiltFigmaLinkImportDraft.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Carries no query, so each test can append its own, starting with "?".
const QString base = QStringLiteral("https://www.figma.com/design/abcDEF123/My-File");

TEST(FigmaLinkDraft, StateFollowsTheTextAsEntered)
{
    // Blank lines and spaces count as nothing entered, not as an invalid link.
    EXPECT_EQ(NiltFigmaLinkImportDraft::make(" \n  \n").state.stateCase(), NiltFigmaLinkImportState::Case::empty);

    const QString sentence = "Have a look at " + base + "?node-id=1-2 when you can";
    NiltFigmaLinkImportDraft shared = NiltFigmaLinkImportDraft::make(sentence);
    ASSERT_TRUE(shared.hasPreview());
    // The typed text stays as it was, although the preview comes from the link found inside it.
    // The link's "1-2" reads as node "1:2".
    EXPECT_EQ(shared.input, sentence);
    EXPECT_EQ(shared.preview()->nodeID, "1:2");
    EXPECT_TRUE(shared.canUseCanonicalURL());

    // The added "2" lengthens the file name, giving a second link. Two links are an error; the
    // first is not picked.
    const NiltFigmaLinkImportDraft two = NiltFigmaLinkImportDraft::make("see " + base + " and " + base + "2");
    EXPECT_FALSE(two.hasPreview());
    EXPECT_TRUE(two.error().has_value());
}

TEST(FigmaLinkDraft, UsingTheCanonicalLinkDropsTheDiscardedItemsOnce)
{
    NiltFigmaLinkImportDraft draft = NiltFigmaLinkImportDraft::make(base + "?node-id=12-34&t=xyz&mode=dev");
    ASSERT_TRUE(draft.hasPreview());
    // Of the three query items node-id is kept, so t and mode make 2.
    EXPECT_EQ(draft.preview()->discardedQueryItemCount, 2);
    EXPECT_EQ(draft.openableCanonicalURL(), QUrl(base + "?node-id=12-34"));
    ASSERT_TRUE(draft.useCanonicalURL());
    EXPECT_EQ(draft.input, base + "?node-id=12-34");
    // Replacing the input also refreshes the preview, so the count drops to 0 and a second call
    // has nothing left to do.
    EXPECT_EQ(draft.preview()->discardedQueryItemCount, 0);
    EXPECT_FALSE(draft.useCanonicalURL());
    EXPECT_FALSE(NiltFigmaLinkImportDraft::make("nonsense").useCanonicalURL());
}

TEST(FigmaLinkDraft, SelectingANodeRewritesTheLinkOrLeavesTheDraftAlone)
{
    const struct {
        // Accepts a bare node ID in either spelling or a full link, but a link must point to the
        // draft's own file.
        QString nodeField;
        std::optional<QString> node;
    } rows[] = {
        {"12:34", "12:34"},
        {" 12-34 ", "12:34"},
        {base + "?node-id=7-8", "7:8"},
        {base, std::nullopt}, // same file, no node
        {"https://www.figma.com/design/otherKEY/X?node-id=7-8", std::nullopt}, // another file
        {"not a node", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nodeField.toStdString());
        NiltFigmaLinkImportDraft draft =
            NiltFigmaLinkImportDraft::make(base + "?node-id=1-2&starting-point-node-id=3-4");
        // Copied before the call, because selectNode changes the draft in place and a refused node
        // must leave it equal to this.
        const NiltFigmaLinkImportDraft before = draft;
        EXPECT_EQ(draft.selectNode(row.nodeField), row.node.has_value());
        if (row.node) {
            EXPECT_EQ(draft.preview()->nodeID, *row.node);
            EXPECT_EQ(draft.preview()->startingPointNodeID, "3:4");
            // The preview spells the node with a colon and the link with a hyphen: "12:34" is
            // written as node-id=12-34.
            EXPECT_TRUE(draft.input.contains("node-id=" + QString(*row.node).replace(':', '-')));
        } else {
            EXPECT_EQ(draft, before);
        }
    }
    NiltFigmaLinkImportDraft empty = NiltFigmaLinkImportDraft::make("");
    // The node itself is valid, but an empty draft has no link to put it into.
    EXPECT_FALSE(empty.selectNode("12:34"));
}

} // namespace
} // namespace nilt
