// The stack layout setters, the reflow, the child sizing and the relayout
// that writes frames, subtrees and masks into the document.
#include "StackLayoutSupport.h"

#include "components/ImageEditorStackLayoutOperations.h"
#include "components/ImageEditorStackLayoutQueries.h"
#include "document/ImageEditorShapeContent.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using test::rowLayout;

// Looks up a message by its key, so the expected texts follow the interface language.
QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// A stack at (10, 10), 200 × 100, with a gap of 10 between its children. The draft places A and B
// away from the positions the layout gives them, B as far off as (300, 200), so a relayout shows
// in their frames.
class StackOperations : public ::testing::Test {
protected:
    test::StackDocument doc;
    QUuid stack = doc.group(QStringLiteral("Stack"), QRectF(10, 10, 200, 100), rowLayout());
    QUuid a = doc.child(QStringLiteral("A"), QRectF(0, 0, 40, 20), stack);
    QUuid b = doc.child(QStringLiteral("B"), QRectF(300, 200, 60, 30), stack);
};

TEST_F(StackOperations, ASetterStoresTheNormalisedValueAndLaysTheStackOut)
{
    doc.commit(stack);
    const size_t before = doc.steps();
    // 10000 is above the largest spacing, so 4096 is stored. The correction and the relayout
    // belong to the same step.
    setStackLayoutSpacing(*doc.viewModel, 10000);
    EXPECT_EQ(doc.layer(stack).stackLayout->spacing, 4096);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.stackLayout"));
    EXPECT_EQ(doc.status(), text("imageEditor.status.stackLayoutApplied"));

    // Pairs of the asked and the stored spacing: -5000 is raised to -1024, NaN becomes 0, and 5
    // passes unchanged. The list takes its type from the first pair, so the others can leave it
    // out.
    for (auto [asked, stored] :
         {std::pair{-5000.0, -1024.0}, {std::numeric_limits<double>::quiet_NaN(), 0.0}, {5.0, 5.0}}) {
        setStackLayoutSpacing(*doc.viewModel, asked);
        EXPECT_EQ(doc.layer(stack).stackLayout->spacing, stored) << asked;
    }
    // The last pass left a spacing of 5. A covers 10 to 50, so B starts at 55. The stack has a
    // fixed size and keeps its frame.
    EXPECT_EQ(doc.layer(a).frame, QRectF(10, 10, 40, 20));
    EXPECT_EQ(doc.layer(b).frame, QRectF(55, 10, 60, 30));
    EXPECT_EQ(doc.layer(stack).frame, QRectF(10, 10, 200, 100));
}

TEST_F(StackOperations, UnchangedValuesRecordNothingButALockedStackSaysSo)
{
    ImageEditorStackLayout column = rowLayout();
    // Wrapping and baseline alignment exist for rows only. In a column both requests below
    // normalise to what is already stored, so they count as no change.
    column.axis = ImageEditorStackAxis::vertical;
    doc.draftLayer(stack).stackLayout = column;
    doc.commit(stack);
    doc.viewModel->workspace.statusText = QStringLiteral("before");
    const size_t before = doc.steps();
    setStackLayoutSpacing(*doc.viewModel, 10);
    setStackLayoutWrapMode(*doc.viewModel, ImageEditorStackWrapMode::wrap);
    setStackLayoutCrossAlignment(*doc.viewModel, ImageEditorStackCrossAlignment::baseline);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(doc.status(), QStringLiteral("before"));

    // The draft still equals the live document, because none of the calls above changed anything,
    // so it needs no refresh.
    doc.draftLayer(a).locksPosition = true;
    doc.commit(stack);
    // The spacing is 10 already, yet the locked message appears: the lock is tested before the
    // value is compared.
    setStackLayoutSpacing(*doc.viewModel, 10);
    EXPECT_EQ(doc.status(), text("imageEditor.status.stackLayoutLocked"));
    // A real change is refused as well, and the stored spacing stays 10.
    setStackLayoutSpacing(*doc.viewModel, 30);
    EXPECT_EQ(doc.layer(stack).stackLayout->spacing, 10);
    EXPECT_EQ(doc.steps(), before);
}

TEST_F(StackOperations, SwitchingAWrappingBaselineRowToAColumnResetsRowOnlyOptionsInOneStep)
{
    ImageEditorStackLayout wrapped = rowLayout();
    // Each of these three options is valid in a row and has to fall back once the axis turns
    // vertical.
    wrapped.wrapMode = ImageEditorStackWrapMode::wrap;
    wrapped.crossAlignment = ImageEditorStackCrossAlignment::baseline;
    wrapped.crossTrackAlignment = ImageEditorStackCrossTrackAlignment::spaceBetween;
    doc.draftLayer(stack).stackLayout = wrapped;
    doc.commit(stack);
    const size_t before = doc.steps();
    setStackLayoutAxis(*doc.viewModel, ImageEditorStackAxis::vertical);
    const ImageEditorStackLayout stored = *doc.layer(stack).stackLayout;
    EXPECT_EQ(stored.axis, ImageEditorStackAxis::vertical);
    EXPECT_EQ(stored.wrapMode, ImageEditorStackWrapMode::noWrap);
    EXPECT_EQ(stored.crossAlignment, ImageEditorStackCrossAlignment::start);
    EXPECT_EQ(stored.crossTrackAlignment, ImageEditorStackCrossTrackAlignment::automatic);
    // Four fields changed, but a single undo has to bring the wrapped row back.
    EXPECT_EQ(doc.steps(), before + 1);
}

TEST_F(StackOperations, AReflowAlwaysRecordsAStep)
{
    doc.commit(stack);
    // The first reflow moves B into place, so the second one below has nothing left to move and
    // still has to add a step and a history entry. Setters differ: they skip unchanged values.
    reflowStackLayout(*doc.viewModel);
    const size_t before = doc.steps();
    const size_t entries = doc.viewModel->document.get().history.size();
    reflowStackLayout(*doc.viewModel);
    EXPECT_EQ(doc.steps(), before + 1);
    EXPECT_EQ(doc.viewModel->document.get().history.size(), entries + 1);
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.stackLayout"));
    EXPECT_TRUE(canReflowSelectedStackLayout(*doc.viewModel));
}

TEST_F(StackOperations, MovedChildrenTakeTheirSubtreeAlongAndNestedStacksFollowFirst)
{
    // A plain group without a layout of its own. Inner sits 5 right of and 5 below its corner, and
    // that distance must survive the move.
    const QUuid plain = doc.group(QStringLiteral("Plain"), QRectF(100, 100, 30, 30), std::nullopt, stack);
    const QUuid inner = doc.child(QStringLiteral("Inner"), QRectF(105, 105, 10, 10), plain);
    const QUuid nested = doc.group(QStringLiteral("Nested"), QRectF(0, 0, 50, 50), rowLayout(0), stack);
    // Starts 40 below the top of its stack. Were it merely carried along it would end at (170,
    // 50), so the expected (170, 10) proves that the nested stack was laid out.
    const QUuid nestedChild = doc.child(QStringLiteral("Nested child"), QRectF(0, 40, 8, 8), nested);
    const QUuid excluded = doc.child(QStringLiteral("Excluded"), QRectF(1, 2, 3, 4), stack);
    // An excluded layer takes no room in the row and keeps its own frame.
    doc.draftLayer(excluded).isStackLayoutExcluded = true;
    const QUuid background = doc.child(QStringLiteral("Background"), QRectF(0, 0, 5, 5), stack);
    doc.draftLayer(background).isStackLayoutExcluded = true;
    // A background takes no room either, but it is given the final frame of the stack, after
    // hugging has changed the width.
    doc.draftLayer(background).isStackLayoutBackground = true;
    // A hidden child still keeps its place in the row.
    doc.draftLayer(b).isVisible = false;
    doc.commit(stack);
    // Hugging along the row adds up widths and gaps: 40 + 60 + 30 + 50 and three gaps of 10 make
    // 210. The height stays 100, because the cross sizing is not touched.
    setStackLayoutPrimarySizingMode(*doc.viewModel, ImageEditorStackSizingMode::hug);

    // A 10..50, hidden B 60..120, Plain 130..160, Nested 170..220: width 210.
    EXPECT_EQ(doc.layer(stack).frame, QRectF(10, 10, 210, 100));
    EXPECT_EQ(doc.layer(b).frame, QRectF(60, 10, 60, 30));
    EXPECT_EQ(doc.layer(plain).frame, QRectF(130, 10, 30, 30));
    // Plain moves by (30, -90), from (100, 100) to (130, 10), and Inner goes from (105, 105) to
    // (135, 15).
    EXPECT_EQ(doc.layer(inner).frame, QRectF(135, 15, 10, 10)) << "moved by the same offset, not resized";
    EXPECT_EQ(doc.layer(nested).frame, QRectF(170, 10, 50, 50));
    EXPECT_EQ(doc.layer(nestedChild).frame, QRectF(170, 10, 8, 8)) << "laid out inside the nested stack";
    EXPECT_EQ(doc.layer(excluded).frame, QRectF(1, 2, 3, 4));
    EXPECT_EQ(doc.layer(background).frame, QRectF(10, 10, 210, 100));
}

TEST_F(StackOperations, ATinyMoveSnapsTheFrameButLeavesTheSubtreeAlone)
{
    // The layout wants x = 60, after A's end at 50 and the gap of 10. The difference of 0.0005 is
    // corrected in the frame but is too small to move the content.
    const QUuid plain = doc.group(QStringLiteral("Plain"), QRectF(60.0005, 10, 30, 30), std::nullopt, stack);
    const QUuid inner = doc.child(QStringLiteral("Inner"), QRectF(70, 20, 5, 5), plain);
    // Takes B out of the row, so that Plain comes directly after A.
    doc.draftLayer(b).isStackLayoutExcluded = true;
    doc.commit(stack);
    reflowStackLayout(*doc.viewModel);
    EXPECT_EQ(doc.layer(plain).frame.x(), 60);
    EXPECT_EQ(doc.layer(inner).frame, QRectF(70, 20, 5, 5));
}

TEST_F(StackOperations, MasksFollowTheirLinkAsLayersMove)
{
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.pathPoints = {QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)};
    ImageEditorLayer& first = doc.draftLayer(a);
    // Set so that the relayout moves A by exactly (10, 10).
    first.frame = QRectF(0, 0, 40, 20);
    // An unlinked mask must not travel with its layer, so its stored points have to shift the
    // opposite way.
    first.isMaskLinked = false;
    first.vectorMask = path;
    const QUuid plain = doc.group(QStringLiteral("Plain"), QRectF(0, 0, 30, 30), std::nullopt, stack);
    doc.draftLayer(plain).vectorMask = path;
    // As large as the canvas, with one white pixel as a marker that can be found again after the
    // move.
    QImage mask(400, 300, workingFormat);
    mask.fill(Qt::black);
    mask.setPixelColor(10, 10, Qt::white);
    doc.draftLayer(plain).setMask(PlatformImage(QSizeF(400, 300), mask));
    doc.commit(stack);
    reflowStackLayout(*doc.viewModel);
    // A moved by (10, 10): its unlinked mask moves back by a frame's worth
    // scaled to its image (40 × 20), so it stays on the canvas.
    EXPECT_EQ(doc.layer(a).vectorMask->pathPoints[1], QPointF(0, -10));
    // The plain group moved by (130, 10) with its linked, canvas-wide mask.
    EXPECT_EQ(doc.layer(plain).frame.topLeft(), QPointF(130, 10));
    EXPECT_EQ(doc.layer(plain).vectorMask->pathPoints[1], QPointF(140, 10));
    // Down the screen, as the group went: the raster mask's white pixel too.
    const QImage moved = doc.layer(plain).mask->bitmap;
    // The marker goes from (10, 10) to (140, 20) with the group's offset of (130, 10).
    EXPECT_EQ(moved.pixelColor(140, 20), QColor(Qt::white));
    // The mask moved down by 10 rows, so row 0 has no source pixels left.
    EXPECT_EQ(moved.pixelColor(140, 0).alpha(), 0) << "the strip uncovered is transparent";
}

TEST_F(StackOperations, GroupsThatNameEachOtherAsParentsEndTheDescent)
{
    doc.draftLayer(stack).groupID = a; // a damaged file: the stack inside its own child
    ImageEditorLayer groupA = ImageEditorLayer::group(QStringLiteral("A"), QSizeF(400, 300));
    // Puts a group in A's place under the same ID, so that A and the stack are each the parent of
    // the other and both have a layout to descend into.
    groupA.id = a;
    groupA.groupID = stack;
    groupA.stackLayout = rowLayout();
    doc.draftLayer(a) = groupA;
    doc.commit(stack);
    // A copy, because the relayout writes straight into the document it is given.
    ImageEditorDocument document = doc.viewModel->document.get();
    relayoutStackLayouts(document, stack, rowLayout());
    // Reaching this line is the result: a descent that never ends would not return from the call
    // above.
    SUCCEED();
}

TEST_F(StackOperations, ChildSizingGrowsStretchesOrDropsTheChildLayout)
{
    doc.commit(a);
    const size_t start = doc.steps();
    // Fill gives A a grow of 1, so it takes the width that B and the gap leave free.
    setStackChildPrimarySizing(*doc.viewModel, ImageEditorStackChildSizingMode::fill);
    EXPECT_EQ(doc.layer(a).stackChildLayout, (ImageEditorStackChildLayout{1, false}));
    EXPECT_EQ(doc.layer(a).frame.width(), 130) << "200 - 60 - 10";
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.stackChildLayout"));
    EXPECT_EQ(doc.status(), text("imageEditor.status.stackChildLayoutApplied"));

    // One edit of A's sizing: the child layout before, which axis is set, the chosen mode, the
    // child layout expected after, and whether a step is recorded.
    struct Case {
        ImageEditorStackChildLayout before;
        bool primary;
        ImageEditorStackChildSizingMode mode;
        std::optional<ImageEditorStackChildLayout> after;
        bool records;
    };
    using M = ImageEditorStackChildSizingMode;
    // Fill keeps a grow of 3 but lifts 0.5 to 1. Fixed clears just its own axis, so {2, true}
    // keeps the grow when the cross axis is set. When neither axis has anything left, the child
    // layout is dropped altogether.
    const Case cases[] = {
        {{3, false}, true, M::fill, ImageEditorStackChildLayout{3, false}, false},
        {{0.5, false}, true, M::fill, ImageEditorStackChildLayout{1, false}, true},
        {{2, false}, true, M::fixed, std::nullopt, true},
        {{0, true}, false, M::fixed, std::nullopt, true},
        {{2, true}, false, M::fixed, ImageEditorStackChildLayout{2, false}, true},
    };
    for (const Case& c : cases) {
        // Starts from the live document, so that the results of the earlier rows are not
        // overwritten by an old draft.
        doc.draft = doc.viewModel->document.get();
        doc.draftLayer(a).stackChildLayout = c.before;
        doc.commit(a);
        const size_t before = doc.steps();
        if (c.primary)
            setStackChildPrimarySizing(*doc.viewModel, c.mode);
        else
            setStackChildCrossSizing(*doc.viewModel, c.mode);
        EXPECT_EQ(doc.layer(a).stackChildLayout, c.after) << c.before.grow;
        EXPECT_EQ(doc.steps(), before + (c.records ? 1 : 0)) << c.before.grow;
    }
    // Cross sizing fixed on a child without a child layout changes nothing.
    doc.commit(b);
    const size_t before = doc.steps();
    setStackChildCrossSizing(*doc.viewModel, M::fixed);
    EXPECT_EQ(doc.steps(), before);
    // Guards the counting itself: the edits above did add steps.
    EXPECT_GT(before, start);
}

TEST_F(StackOperations, ChildSizingOutsideAStackSaysTheStackIsLocked)
{
    const QUuid plain = doc.group(QStringLiteral("Plain"), QRectF(0, 0, 30, 30), std::nullopt);
    const QUuid loose = doc.child(QStringLiteral("Loose"), QRectF(0, 0, 5, 5), plain);
    const QUuid background = doc.child(QStringLiteral("Back"), QRectF(0, 0, 5, 5), stack);
    doc.draftLayer(background).isStackLayoutBackground = true;
    // Three layers that are no sized child of a stack: a top-level group, a child of a group
    // without a layout, and the background of a stack.
    for (const QUuid& id : {plain, loose, background}) {
        doc.commit(id);
        // Cleared in each pass, so that the message can't be left over from the layer before.
        doc.viewModel->workspace.statusText = QString();
        setStackChildPrimarySizing(*doc.viewModel, ImageEditorStackChildSizingMode::fill);
        EXPECT_EQ(doc.status(), text("imageEditor.status.stackLayoutLocked"));
        EXPECT_FALSE(doc.layer(id).stackChildLayout.has_value());
    }
}

TEST_F(StackOperations, QueriesFollowMembershipAndLocksDeepInTheStack)
{
    const QUuid plain = doc.group(QStringLiteral("Plain"), QRectF(0, 0, 30, 30), std::nullopt, stack);
    const QUuid inner = doc.group(QStringLiteral("Inner"), QRectF(0, 0, 30, 30), std::nullopt, plain);
    const QUuid deep = doc.child(QStringLiteral("Deep"), QRectF(0, 0, 5, 5), inner);
    const QUuid excluded = doc.child(QStringLiteral("Excluded"), QRectF(0, 0, 5, 5), stack);
    doc.draftLayer(excluded).isStackLayoutExcluded = true;
    // An excluded layer is not moved by the layout, so its lock must not block the stack.
    doc.draftLayer(excluded).locksPosition = true;
    doc.commit(a);
    const ImageEditorDocument& document = doc.viewModel->document.get();
    // A, B and Plain count. Inner and Deep are not direct children, and the excluded layer is left
    // out.
    EXPECT_EQ(stackChildIndices(document, doc.layer(stack)).size(), 3u);
    // The set contains the group itself as well as the layers on both levels below it.
    EXPECT_EQ(subtreeLayerIDs(document, doc.layer(plain)), (std::set<QUuid>{plain, inner, deep}));
    EXPECT_TRUE(canRelayoutStack(document, stack)) << "only an excluded layer is locked";
    // A has no child layout stored, but as a child of a stack it reports the default one and not
    // an empty result.
    EXPECT_EQ(selectedStackChildLayout(*doc.viewModel), ImageEditorStackChildLayout{});
    EXPECT_FALSE(selectedStackLayout(*doc.viewModel).has_value()) << "A is no group";

    doc.draft = document;
    // Deep lies two groups below the stack. Moving Plain would move it too, so its lock blocks the
    // whole stack.
    doc.draftLayer(deep).locksPosition = true;
    doc.commit(stack);
    EXPECT_FALSE(canRelayoutStack(doc.viewModel->document.get(), stack));
    EXPECT_FALSE(canReflowSelectedStackLayout(*doc.viewModel));
}

} // namespace
} // namespace nilt
