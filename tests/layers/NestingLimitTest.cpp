#include "StackFixture.h"

#include "document/ImageEditorLayerNesting.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "selection/ImageEditorSelectionClipboard.h"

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
    for (qsizetype i = limit; i >= 0; --i)
        f.stack.group(names[std::size_t(i)].constData(), i > 0 ? names[std::size_t(i) - 1].constData() : nullptr);
    const QString innermost = QString::fromLatin1(names.back());
    f.install({innermost});
    ASSERT_EQ(ImageEditorLayerNesting::deepest(f.layers()), limit);

    const std::pair<const char*, std::function<void()>> deepening[] = {
        {"new layer", [&] { newLayer(f.vm); }},
        {"new group", [&] { newGroup(f.vm); }},
        {"group the selection", [&] { EXPECT_FALSE(groupSelectedLayers(f.vm)); }},
        {"paste a group", [&] {
             NiltRestoredLayerClipboardArchive archive;
             archive.layers = {ImageEditorLayer::group(QStringLiteral("pasted"), QSizeF(4, 4))};
             archive.selectedRootIDs = {archive.layers.front().id};
             EXPECT_FALSE(pasteClipboardObjects(f.vm, archive, QStringLiteral("pasted")));
         }},
    };
    const std::size_t count = f.layers().size();
    const std::size_t steps = f.vm.undoStack.size();
    for (const auto& [what, run] : deepening) {
        f.vm.workspace.statusText = QStringLiteral("before");
        run();
        EXPECT_EQ(f.layers().size(), count) << what;
        EXPECT_EQ(f.vm.undoStack.size(), steps) << what;
        EXPECT_EQ(f.status(), L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"), qint64(limit)))
            << what;
    }

    // One level up there is room for one more.
    f.install({QString::fromLatin1(names[names.size() - 2])});
    newLayer(f.vm);
    EXPECT_EQ(f.layers().size(), count + 1);
    EXPECT_EQ(ImageEditorLayerNesting::deepest(f.layers()), limit);
}

} // namespace
} // namespace nilt
