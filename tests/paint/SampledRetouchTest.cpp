#include "PaintCommitsSupport.h"

#include "document/ImageEditorSelection.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorCloneStampCommit.h"
#include "paint/ImageEditorHealingCommit.h"
#include "paint/ImageEditorRedEyeTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace nilt {
namespace {

using test::line;
using test::text;

// A red square at the top left to copy from; white elsewhere.
void redSquare(QPainter& painter)
{
    painter.fillRect(QRect(4, 4, 16, 16), QColor(220, 20, 20));
}

TEST(CloneStamp, AStrokeCopiesTheSourceUnderItAsOneStep)
{
    test::PaintFixture f(64, 64, redSquare);
    f.model.brush.brushSize = 6;
    f.model.brush.hardness = 1;
    setCloneSource(f.model, QPointF(12, 12));
    applyCloneStampStroke(f.model, line({40, 40}, {44, 40}));
    EXPECT_EQ(f.pixel(42, 40), QColor(220, 20, 20));
    EXPECT_EQ(f.pixel(42, 50), QColor(Qt::white));
    EXPECT_EQ(f.status(), text("imageEditor.status.cloneStamped"));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.cloneStamp"));
    EXPECT_EQ(f.model.undoStack.size(), 1u);
}

TEST(CloneStamp, AlignedStrokesKeepTheFirstOffsetUntilTheSourceIsSetAgain)
{
    test::PaintFixture f(64, 64, redSquare);
    f.model.brush.brushSize = 4;
    setCloneSource(f.model, QPointF(12, 12));
    applyCloneStampStroke(f.model, line({40, 40}, {41, 40}));
    const auto& slot = [&] { return f.model.colors.cloneSourceSlots.get()[0]; };
    ASSERT_TRUE(slot().alignedCanvasOffset);
    EXPECT_EQ(*slot().alignedCanvasOffset, QSizeF(-28, -28));
    // A second stroke elsewhere reads 28 units up-left of itself: white.
    applyCloneStampStroke(f.model, line({56, 20}, {57, 20}));
    EXPECT_EQ(f.pixel(56, 20), QColor(Qt::white));

    setCloneSource(f.model, QPointF(12, 12));
    EXPECT_FALSE(slot().alignedCanvasOffset);
    applyCloneStampStroke(f.model, line({56, 20}, {57, 20}));
    EXPECT_EQ(f.pixel(56, 20), QColor(220, 20, 20));

    f.model.colors.isCloneStampAligned = false;
    applyCloneStampStroke(f.model, line({30, 56}, {31, 56}));
    EXPECT_EQ(f.pixel(30, 56), QColor(220, 20, 20));
    EXPECT_FALSE(slot().alignedCanvasOffset);
}

TEST(CloneStamp, AHorizontalScaleStretchesAboutTheFirstPoint)
{
    // One red column at x = 10 of the source.
    test::PaintFixture f(64, 64, [](QPainter& p) { p.fillRect(QRect(10, 0, 1, 64), Qt::red); });
    f.model.colors.isCloneStampAligned = false;
    f.model.brush.brushSize = 20;
    f.model.brush.hardness = 1;
    setCloneSource(f.model, QPointF(10, 32));
    modifyActiveCloneSourceSlot(f.model, [](ImageEditorCloneSourceSlotState& slot) {
        slot.scalesLinked = false;
        slot.horizontalScalePercent = 300;
    });
    applyCloneStampStroke(f.model, line({40, 32}, {40, 33}));
    EXPECT_EQ(f.pixel(40, 32), QColor(Qt::red));
    EXPECT_EQ(f.pixel(41, 32), QColor(Qt::red)) << "the column is three pixels wide now";
    EXPECT_EQ(f.pixel(44, 32), QColor(Qt::white));
}

TEST(CloneStamp, RefusalsComeInTheirOrder)
{
    test::PaintFixture f(32, 32, redSquare);
    f.model.readouts.isEditingLayerMask = true;
    applyCloneStampStroke(f.model, line({20, 20}, {22, 20}));
    EXPECT_EQ(f.status(), text("imageEditor.status.operationFailed")) << "before the source check";
    f.model.readouts.isEditingLayerMask = false;
    applyCloneStampStroke(f.model, line({20, 20}, {22, 20}));
    EXPECT_EQ(f.status(), text("imageEditor.status.cloneSourceMissing"));
    EXPECT_TRUE(f.model.undoStack.empty());
}

TEST(CloneStamp, TheMarkerFollowsThePointerAtTheResolvedOffset)
{
    test::PaintFixture f;
    EXPECT_FALSE(retouchSourceMarkerPoint(f.model, ImageEditorTool::cloneStamp, {10, 10}, {12, 10}));
    setCloneSource(f.model, QPointF(5, 5));
    EXPECT_EQ(retouchSourceMarkerPoint(f.model, ImageEditorTool::cloneStamp, {10, 10}, {12, 10}), QPointF(7, 5));
    EXPECT_FALSE(retouchSourceMarkerPoint(f.model, ImageEditorTool::brush, {10, 10}, {12, 10}));
}

TEST(HealingBrush, SourceModeNeedsASourceAndAlignsLaterStrokesOnTheFirst)
{
    // A striped texture around the source point to carry over.
    test::PaintFixture f(400, 400, [](QPainter& p) {
        for (int x = 20; x < 80; x += 4)
            p.fillRect(QRect(x, 40, 2, 60), QColor(40, 60, 30));
    });
    f.model.brush.brushSize = 10;
    applyHealingStroke(f.model, line({100, 100}, {110, 100}));
    EXPECT_EQ(f.status(), text("imageEditor.status.healingSourceMissing"));
    EXPECT_TRUE(f.model.undoStack.empty());

    beginSettingHealingSource(f.model);
    EXPECT_TRUE(f.model.colors.isSettingHealingSource.get());
    setHealingSource(f.model, QPointF(40, 60));
    EXPECT_FALSE(f.model.colors.isSettingHealingSource.get());
    EXPECT_EQ(f.status(), text("imageEditor.status.healingSourceSet"));

    const QImage before = f.pixels();
    applyHealingStroke(f.model, line({100, 100}, {110, 100}));
    EXPECT_EQ(f.model.documentLevel.healingBrushAlignedCanvasOffset, QSizeF(-60, -40));
    EXPECT_NE(f.pixels(), before);
    EXPECT_EQ(f.status(), text("imageEditor.status.healingApplied"));
    EXPECT_EQ(f.model.document.get().history.back().title, text("imageEditor.history.healingBrush"));
    applyHealingStroke(f.model, line({300, 300}, {301, 300}));
    EXPECT_EQ(f.model.documentLevel.healingBrushAlignedCanvasOffset, QSizeF(-60, -40));

    f.model.colors.isHealingBrushAligned = false;
    applyHealingStroke(f.model, line({200, 200}, {201, 200}));
    EXPECT_FALSE(f.model.documentLevel.healingBrushAlignedCanvasOffset);
}

TEST(HealingBrush, SpotModeHealsWithoutASourceAndIgnoresTheSourcePick)
{
    // A dark blemish on an even ground.
    test::PaintFixture f(64, 64, [](QPainter& p) {
        p.fillRect(QRect(0, 0, 64, 64), QColor(180, 160, 140));
        p.fillRect(QRect(30, 30, 4, 4), QColor(20, 20, 20));
    });
    f.model.colors.healingBrushMode = ImageEditorHealingBrushMode::spot;
    f.model.workspace.statusText = QStringLiteral("as it was");
    beginSettingHealingSource(f.model);
    EXPECT_FALSE(f.model.colors.isSettingHealingSource.get());
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));

    f.model.brush.brushSize = 12;
    applyHealingStroke(f.model, line({31, 32}, {33, 32}));
    EXPECT_EQ(f.status(), text("imageEditor.status.spotHealingApplied"));
    EXPECT_GT(f.pixel(32, 32).red(), 100) << "the blemish took on its surroundings";
}

TEST(RedEye, AClickCorrectsRedPixelsInTheDiscOnlyInsideTheSelection)
{
    test::PaintFixture f(64, 64, [](QPainter& p) { p.fillRect(QRect(26, 26, 12, 12), QColor(230, 30, 30)); });
    f.model.brush.brushSize = 10;
    f.fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({0, 0, 16, 16}); });
    f.model.undoStack.clear();
    const std::size_t entries = f.historyCount();
    applyRedEye(f.model, QPointF(32, 32));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchUnchanged")) << "the disc is outside the selection";
    EXPECT_EQ(f.historyCount(), entries);
    EXPECT_TRUE(f.model.undoStack.empty());

    f.fixture.editDocument([](ImageEditorDocument& d) { d.selection.reset(); });
    applyRedEye(f.model, QPointF(32, 32));
    EXPECT_EQ(f.status(), text("imageEditor.status.redEyeApplied"));
    EXPECT_LT(f.pixel(32, 32).red(), 150);
    EXPECT_EQ(f.historyCount(), entries + 1);

    applyRedEye(f.model, QPointF(4, 50));
    EXPECT_EQ(f.status(), text("imageEditor.status.retouchUnchanged")) << "nothing red there";
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

TEST(CloneSourceSlots, SlotEditsKeepTheirRangesAndReportOnlyRealChanges)
{
    test::PaintFixture f;
    const auto slot = [&] { return f.model.colors.cloneSourceSlots.get()[0]; };
    EXPECT_TRUE(selectCloneSourceSlot(f.model, 0));
    EXPECT_FALSE(selectCloneSourceSlot(f.model, 5));
    EXPECT_FALSE(selectCloneSourceSlot(f.model, -1));

    f.model.workspace.statusText = QStringLiteral("as it was");
    EXPECT_FALSE(clearCloneSource(f.model));
    EXPECT_EQ(f.status(), QStringLiteral("as it was"));
    setCloneSource(f.model, QPointF(3, 4));
    EXPECT_TRUE(clearCloneSource(f.model));
    EXPECT_FALSE(slot().sourcePoint);

    EXPECT_FALSE(resetCloneSourceTransform(f.model));
    setCloneSourceFlipsVertically(f.model, true);
    setCloneSourceRotationDegrees(f.model, std::nan(""));
    setCloneSourceScalePercent(f.model, 1000);
    EXPECT_EQ(slot().rotationDegrees, 0);
    EXPECT_EQ(slot().horizontalScalePercent, 400);
    EXPECT_TRUE(resetCloneSourceTransform(f.model));
    EXPECT_TRUE(slot().hasIdentityTransform());

    for (const auto& [input, stored] : {std::pair{150.0, 100.0}, {-3.0, 0.0}, {std::nan(""), 50.0}}) {
        setCloneStampOverlayOpacityPercent(f.model, input);
        EXPECT_EQ(f.model.colors.cloneStampOverlayOpacityPercent.get(), stored);
    }
}

} // namespace
} // namespace nilt
