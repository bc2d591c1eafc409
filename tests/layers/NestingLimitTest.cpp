/*
 * Holds the nesting limit from both sides: edits that would go past it are refused with one status
 * message and no undo step, and edits that stay within it go through. The first test builds a
 * chain of groups that reaches the limit and runs commands against the innermost one. The second
 * reads a running counter before and after an edit to see how many depth walks it cost, and
 * expects none when layers leave groups or a shallow layer is grouped.
 */
#include "StackFixture.h"

#include "adjustments/ImageEditorAdjustmentLayerOperations.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "document/ImageEditorLayerNesting.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "selection/ImageEditorSelectionClipboard.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "vector/ImageEditorTextLayerEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using test::StackFixture;

TEST(NestingLimit, NothingIsPutDeeperThanTheLimitAndRoomBelowItStaysUsable)
{
    constexpr qsizetype limit = ImageEditorLayerNesting::maximumDepth;
    // Groups g0 (at the root) to g<limit>, each inside the one before: the
    // innermost sits exactly at the limit.
    std::vector<QByteArray> names;
    for (qsizetype i = 0; i <= limit; ++i)
        names.push_back("g" + QByteArray::number(i));
    StackFixture f;
    // Added from the innermost group outwards, because the stack is listed bottom first and a
    // group's row lies above its members. g0 comes last and gets no parent.
    for (qsizetype i = limit; i >= 0; --i)
        f.stack.group(names[std::size_t(i)].constData(), i > 0 ? names[std::size_t(i) - 1].constData() : nullptr);
    const QString innermost = QString::fromLatin1(names.back());
    f.install({innermost});
    ASSERT_EQ(ImageEditorLayerNesting::deepest(f.layers()), limit);

    // The channel is made before the undo depth is read below, so a step it may record is not
    // counted against the refused commands. The second install makes the innermost group the
    // active layer for them.
    ImageEditorAlphaChannelOperations::createBlankAlphaChannel(f.vm);
    ASSERT_EQ(f.vm.document.get().alphaChannels.size(), 1u);
    const QUuid channel = f.vm.document.get().alphaChannels.front().id;
    f.install({innermost});

    const std::pair<const char*, std::function<void()>> deepening[] = {
        {"new layer", [&] { newLayer(f.vm); }},
        {"new group", [&] { newGroup(f.vm); }},
        {"group the selection", [&] { EXPECT_FALSE(groupSelectedLayers(f.vm)); }},
        {"paste a group",
         [&] {
             NiltRestoredLayerClipboardArchive archive;
             archive.layers = {ImageEditorLayer::group(QStringLiteral("pasted"), QSizeF(4, 4))};
             archive.selectedRootIDs = {archive.layers.front().id};
             EXPECT_FALSE(pasteClipboardObjects(f.vm, archive, QStringLiteral("pasted")));
         }},
        {"layer from an alpha channel",
         [&] { ImageEditorAlphaChannelOperations::createLayerFromAlphaChannel(f.vm, channel); }},
    };
    const std::size_t count = f.layers().size();
    const std::size_t steps = f.vm.undoStack.size();
    for (const auto& [what, run] : deepening) {
        // A marker replaces the last message, so a command that says nothing cannot pass on the
        // text left by the case before it.
        f.vm.workspace.statusText = QStringLiteral("before");
        run();
        EXPECT_EQ(f.layers().size(), count) << what;
        EXPECT_EQ(f.vm.undoStack.size(), steps) << what;
        EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"), qint64(limit)))
            << what;
    }

    // Adjustment, fill and text layers go in above the active layer without
    // entering its group, so they never deepen the tree.
    f.vm.textTool.textValue = QStringLiteral("Text");
    const std::pair<const char*, std::function<void()>> alongside[] = {
        {"adjustment layer", [&] { newAdjustmentLayer(f.vm); }},
        {"fill layer", [&] { newSolidColorFillLayer(f.vm, 1, 0, 0); }},
        {"text layer", [&] { EXPECT_TRUE(addTextLayer(f.vm)); }},
    };
    for (const auto& [what, run] : alongside) {
        f.install({innermost});
        const std::size_t before = f.layers().size();
        run();
        EXPECT_EQ(f.layers().size(), before + 1) << what;
        EXPECT_EQ(ImageEditorLayerNesting::deepest(f.layers()), limit) << what;
        f.vm.undo();
    }

    // One level up there is room for one more.
    f.install({QString::fromLatin1(names[names.size() - 2])});
    newLayer(f.vm);
    EXPECT_EQ(f.layers().size(), count + 1);
    EXPECT_EQ(ImageEditorLayerNesting::deepest(f.layers()), limit);
}

TEST(NestingLimit, EditsThatOnlyTakeLayersOutOfGroupsAreNotWalkedForTheirDepth)
{
    // outer > inner > a, b; c beside them at the root.
    StackFixture f;
    f.stack.add("a", "inner");
    f.stack.add("b", "inner");
    f.stack.group("inner", "outer");
    f.stack.group("outer");
    f.stack.add("c");
    // The tree starts with a and b at depth 2. Ungrouping inner leaves them at 1, moving a out
    // leaves b behind at 2, and grouping a puts it at 3 inside a new group in inner.
    const struct {
        const char* what;
        QStringList selected;
        std::function<bool()> edit;
        qsizetype depthAfter;
        std::int64_t walks;
    } cases[] = {
        {"ungroup", {"inner"}, [&] { return ungroupSelectedLayers(f.vm); }, 1, 0},
        {"move out of the group", {"a"}, [&] { return moveSelectedLayersOutOfGroup(f.vm); }, 2, 0},
        // Grouping deepens only what it groups, which here stays within
        // the limit.
        {"group", {"a"}, [&] { return groupSelectedLayers(f.vm); }, 3, 0},
    };
    for (const auto& c : cases) {
        f.install(c.selected);
        const std::int64_t before = ImageEditorLayerNesting::depthWalks();
        EXPECT_TRUE(c.edit()) << c.what;
        // Compared as a difference, since the counter runs on from earlier edits, and before
        // deepest() is called, so the test's own question about depth is not part of the count.
        EXPECT_EQ(ImageEditorLayerNesting::depthWalks() - before, c.walks) << c.what;
        EXPECT_EQ(ImageEditorLayerNesting::deepest(f.layers()), c.depthAfter) << c.what;
    }
}

} // namespace
} // namespace nilt
