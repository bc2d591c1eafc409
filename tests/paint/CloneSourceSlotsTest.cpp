// Clone source slots: the scale, rotation and reset rules of one slot, the
// offset a sampled stroke reads at, the slot operations on the editor, and
// the pixels a sampled stroke is given.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/paint/ImageEditorCloneSourceSlotState.h"
#include "paint/ImageEditorCloneSourceSlots.h"
#include "paint/ImageEditorSampledBrushInput.h"
#include "platform/L10n.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Slot = ImageEditorCloneSourceSlotState;
// The infinities and NaN stand in the case tables below for input that no clamp to a range can
// order.
constexpr double inf = std::numeric_limits<double>::infinity();
const double cloneSourceSlotsNan = std::nan("");

// Writes the fields directly instead of going through the setters, so a test can start from values
// the setters would not let through, such as the 0/0 pair further down.
Slot scales(double horizontal, double vertical, bool linked)
{
    Slot slot;
    slot.horizontalScalePercent = horizontal;
    slot.verticalScalePercent = vertical;
    slot.scalesLinked = linked;
    return slot;
}

// With the link on, both axes change by one shared factor, and that factor is cut back until both
// fit the range of 25 to 400. From 100/200, a horizontal 300 would need 600 vertically, so the
// factor stops at 2 and gives 200/400. With the link off, the edited axis is clamped alone and the
// other stays. A value that is not finite counts as 100 before any of this.
TEST(CloneSourceSlot, ScaleEditsKeepTheRatioWhenLinkedAndBothAxesInRange)
{
    enum class Edit { horizontal, vertical, uniform };
    const struct {
        const char* what;
        Slot start;
        Edit edit;
        double value;
        double horizontal;
        double vertical;
    } cases[] = {
        {"linked 100/200, horizontal 300: the vertical axis caps it", scales(100, 200, true), Edit::horizontal, 300,
         200, 400},
        {"linked 100/100, vertical 10", scales(100, 100, true), Edit::vertical, 10, 25, 25},
        {"linked 50/100, vertical 300", scales(50, 100, true), Edit::vertical, 300, 150, 300},
        {"linked 400/100, vertical 200: the horizontal axis caps it", scales(400, 100, true), Edit::vertical, 200, 400,
         100},
        {"unlinked, horizontal infinite", scales(50, 80, false), Edit::horizontal, inf, 100, 80},
        {"unlinked, vertical 1000", scales(50, 80, false), Edit::vertical, 1000, 50, 400},
        {"linked, a value that is not a number counts as 100", scales(100, 200, true), Edit::horizontal,
         cloneSourceSlotsNan, 100, 200},
        {"uniform below the range", scales(50, 80, false), Edit::uniform, 3, 25, 25},
        {"uniform not a number", scales(50, 80, true), Edit::uniform, cloneSourceSlotsNan, 100, 100},
    };
    for (const auto& c : cases) {
        Slot slot = c.start;
        // The uniform edit writes one value to both axes whatever the link says: 50/80 becomes
        // 25/25 for an input of 3, without keeping the ratio.
        switch (c.edit) {
        case Edit::horizontal:
            slot.setHorizontalScalePercent(c.value);
            break;
        case Edit::vertical:
            slot.setVerticalScalePercent(c.value);
            break;
        case Edit::uniform:
            slot.setUniformScalePercent(c.value);
            break;
        }
        EXPECT_DOUBLE_EQ(slot.horizontalScalePercent, c.horizontal) << c.what;
        EXPECT_DOUBLE_EQ(slot.verticalScalePercent, c.vertical) << c.what;
        // An edit of a scale must leave the link as it was, even when a uniform edit made both
        // axes equal.
        EXPECT_EQ(slot.scalesLinked, c.start.scalesLinked) << c.what;
    }
}

TEST(CloneSourceSlot, SetScaleAppliesTheLinkFirstAndBothGivenScalesIndependently)
{
    // Both scales are given, so the link set in the same call does not tie them together: 50 is
    // taken as it is and 500 is clamped to 400. Scaling by the link from 100/100 would have ended
    // with equal axes.
    Slot slot = scales(100, 100, false);
    slot.setScale(50, 500, true);
    EXPECT_TRUE(slot.scalesLinked);
    EXPECT_EQ(slot.horizontalScalePercent, 50);
    EXPECT_EQ(slot.verticalScalePercent, 400);

    // One scale alone follows the link just set: 50/400 keeps its ratio 8.
    slot.setScale(std::nullopt, 200, std::nullopt);
    // Vertical went from 400 to 200, so horizontal halves from 50 to 25, which is just inside the
    // range.
    EXPECT_DOUBLE_EQ(slot.horizontalScalePercent, 25);
    EXPECT_DOUBLE_EQ(slot.verticalScalePercent, 200);
    slot.setScale(300, std::nullopt, false);
    // The link is dropped before the scale is written. Were 25/200 still linked, its ratio of 8
    // would stop horizontal at 50 when vertical reached 400, and 300 could not be stored.
    EXPECT_FALSE(slot.scalesLinked);
    EXPECT_EQ(slot.horizontalScalePercent, 300);
    EXPECT_DOUBLE_EQ(slot.verticalScalePercent, 200);

    // Only the link: nothing else moves.
    slot.setScale(std::nullopt, std::nullopt, true);
    // Turning the link on takes 300/200 as the ratio to keep from now on; it does not make the
    // axes equal.
    EXPECT_TRUE(slot.scalesLinked);
    EXPECT_EQ(slot.horizontalScalePercent, 300);

    // A ratio of 0/0 stored from outside never spreads a NaN.
    Slot broken = scales(0, 0, true);
    broken.setHorizontalScalePercent(150);
    // The exact result is left open here; what counts is that dividing by the stored zero leaves
    // finite scales and a vertical one not below the minimum.
    EXPECT_TRUE(std::isfinite(broken.horizontalScalePercent) && std::isfinite(broken.verticalScalePercent));
    EXPECT_GE(broken.verticalScalePercent, Slot::minimumScalePercent);
}

// Angles beyond half a turn stop at the limit and do not wrap round: 270 gives 180, not -90.
// Infinity is not clamped like a large number but counts as 0, as NaN does.
TEST(CloneSourceSlot, RotationIsClampedAndResetTouchesOnlyTheTransform)
{
    const struct {
        double value;
        double expected;
    } rotations[] = {{270, 180}, {-200, -180}, {45.5, 45.5}, {cloneSourceSlotsNan, 0}, {-inf, 0}};
    for (const auto& r : rotations) {
        Slot slot;
        slot.setRotationDegrees(r.value);
        EXPECT_EQ(slot.rotationDegrees, r.expected) << r.value;
    }

    Slot untouched;
    // The return value tells whether anything changed, so a slot already at its defaults answers
    // false and stays equal to a new one.
    EXPECT_FALSE(untouched.resetTransform());
    EXPECT_EQ(untouched, Slot{});

    // Mixes transform fields (the flip and the vertical scale) with fields that a reset has to
    // keep: the link, the source point and the aligned offset.
    Slot flipped;
    flipped.flipsHorizontally = true;
    flipped.scalesLinked = false;
    flipped.verticalScalePercent = 50;
    flipped.sourcePoint = QPointF(3, 4);
    flipped.alignedCanvasOffset = QSizeF(1, 2);
    EXPECT_FALSE(flipped.hasIdentityTransform());
    EXPECT_TRUE(flipped.resetTransform());
    EXPECT_TRUE(flipped.hasIdentityTransform());
    EXPECT_FALSE(flipped.scalesLinked);
    EXPECT_EQ(flipped.sourcePoint, QPointF(3, 4));
    EXPECT_EQ(flipped.alignedCanvasOffset, QSizeF(1, 2));
}

// The offset is source minus stroke start, here (100 - 40, 100 - 30) = (60, 70). Each resolution
// holds two values: the offset this stroke reads at, then the one to store for the next aligned
// stroke.
TEST(SampledBrushOffset, AlignedStrokesKeepTheFirstOffsetAndOthersStartAtTheSourceAgain)
{
    using Resolution = ImageEditorSampledBrushOffsetResolution;
    const QPointF source(100, 100);
    const QPointF start(40, 30);
    EXPECT_EQ(Resolution(true, std::nullopt, source, start), Resolution(QSizeF(60, 70), QSizeF(60, 70)));
    // A stored offset wins for an aligned stroke, so source and start no longer matter.
    EXPECT_EQ(Resolution(true, QSizeF(5, 5), source, start), Resolution(QSizeF(5, 5), QSizeF(5, 5)));
    // A stroke that is not aligned ignores the stored (5, 5) and hands back nothing to store.
    EXPECT_EQ(Resolution(false, QSizeF(5, 5), source, start), Resolution(QSizeF(60, 70), std::nullopt));
    // A canvas point is turned into its source point by adding the offset: (1 + 60, 2 + 70).
    EXPECT_EQ(Resolution(false, std::nullopt, source, start).sourcePoint(QPointF(1, 2)), QPointF(61, 72));
    EXPECT_FALSE(Resolution(QSizeF(1, 1), std::nullopt) == Resolution(QSizeF(1, 1), QSizeF(1, 1)));
}

class CloneSourceSlotOperations : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("slots"), 64, 48};
    // Bound to the fixture's model, so it has to be declared after the fixture, since members are
    // initialised in order of declaration.
    ImageEditorViewModel& vm = fixture.model();
    const std::vector<Slot>& slotList() { return vm.colors.cloneSourceSlots.get(); }
};

TEST_F(CloneSourceSlotOperations, SettingASourceWritesTheActiveSlotAndEndsThePick)
{
    ASSERT_TRUE(selectCloneSourceSlot(vm, 2));
    // Leaves an old aligned offset in the slot. Setting a new source must clear it, or the next
    // aligned stroke would go on reading at the old distance.
    modifyActiveCloneSourceSlot(vm, [](Slot& slot) { slot.alignedCanvasOffset = QSizeF(9, 9); });
    beginSettingCloneSource(vm);
    EXPECT_TRUE(vm.colors.isSettingCloneSource.get());

    setCloneSource(vm, QPointF(10, 12));
    EXPECT_EQ(slotList()[2].sourcePoint, QPointF(10, 12));
    EXPECT_EQ(slotList()[2].alignedCanvasOffset, std::nullopt);
    // Slot 0 was not active, so it must not receive the point.
    EXPECT_FALSE(slotList()[0].sourcePoint.has_value());
    EXPECT_FALSE(vm.colors.isSettingCloneSource.get());
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.cloneSourceSet")));
    EXPECT_TRUE(cloneSourceSlotHasSource(vm, 2));

    // Back to a slot without a source: the status says so.
    EXPECT_TRUE(selectCloneSourceSlot(vm, 0));
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.cloneSourceMissing")));
}

TEST_F(CloneSourceSlotOperations, AnIndexOutsideTheFiveSlotsIsRefusedAndNeverWritten)
{
    for (const qint64 index : {qint64(-1), qint64(Slot::slotCount), std::numeric_limits<qint64>::max()}) {
        EXPECT_FALSE(selectCloneSourceSlot(vm, index)) << index;
        EXPECT_EQ(vm.colors.activeCloneSourceSlotIndex.get(), 0) << index;
        EXPECT_FALSE(cloneSourceSlotHasSource(vm, index)) << index;
    }

    // The published index itself can be set from outside; every operation
    // then leaves the slots alone and every reading sees a default slot.
    const std::vector<Slot> before = slotList();
    for (const qint64 index : {qint64(-3), qint64(Slot::slotCount)}) {
        // Written straight to the published value, past the range check in selectCloneSourceSlot.
        vm.colors.activeCloneSourceSlotIndex = index;
        setCloneSource(vm, QPointF(1, 1));
        EXPECT_FALSE(modifyActiveCloneSourceSlot(vm, [](Slot& slot) { slot.rotationDegrees = 9; })) << index;
        EXPECT_EQ(slotList(), before) << index;
        EXPECT_EQ(vm.colors.cloneSourcePoint(), std::nullopt) << index;
        EXPECT_FALSE(vm.colors.cloneSourceHasTransform()) << index;
    }
    EXPECT_EQ(slotList().size(), std::size_t(Slot::slotCount));
}

// The frame holds two pixels per canvas unit (400 over 200), so an offset of (10, -5) on the
// canvas becomes (20, -10) in the image.
TEST_F(CloneSourceSlotOperations, CurrentLayerInputsShareTheLayerPixelsAndTurnOffsetsIntoImageUnits)
{
    // A layer drawn at half its pixel size: 400 × 200 pixels in a 200 × 100 frame.
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("fine"), QSizeF(400, 200));
    layer.image = test::ViewModelFixture::image(400, 200, Qt::green);
    layer.frame = QRectF(10, 10, 200, 100);
    const auto inputs = sampledBrushInputs(vm, layer, {QSizeF(10, -5), QSizeF(0, 0)},
                                           ImageEditorCloneSampleSource::currentLayer, false);
    ASSERT_TRUE(inputs);
    ASSERT_EQ(inputs->size(), 2u);
    EXPECT_EQ((*inputs)[0].localOffset, QSizeF(20, -10));
    EXPECT_EQ((*inputs)[1].localOffset, QSizeF(0, 0));
    EXPECT_EQ((*inputs)[0].image.size, QSizeF(400, 200));
    // Equal cache keys mean both QImages share one pixel buffer, so an offset costs no copy of the
    // layer.
    EXPECT_EQ((*inputs)[0].image.bitmap.cacheKey(), (*inputs)[1].image.bitmap.cacheKey());
    // No offsets is not a failure: the result is present and holds an empty list.
    EXPECT_TRUE(sampledBrushInputs(vm, layer, {}, ImageEditorCloneSampleSource::allVisible, false)->empty());
}

TEST_F(CloneSourceSlotOperations, CompositeInputsAreThePixelsUnderTheFrameMovedByEachOffset)
{
    // The background's left half red, right half blue; a transparent layer
    // over the left half is the target.
    fixture.editDocument([](ImageEditorDocument& d) {
        // The painter lives only in this lambda, so it has finished with the bitmap before the
        // composite is read.
        QPainter painter(&d.layers.edit(0).image.bitmap);
        painter.fillRect(0, 0, 32, 48, Qt::red);
        painter.fillRect(32, 0, 32, 48, Qt::blue);
    });
    ImageEditorLayer target = ImageEditorLayer::make(QStringLiteral("target"), QSizeF(16, 16));
    target.image = test::ViewModelFixture::image(16, 16, Qt::transparent);
    target.frame = QRectF(8, 8, 16, 16);
    fixture.addSelectedLayer(target);

    // The target's frame covers x 8 to 24, in the red half; moved by 32 it covers 40 to 56, in the
    // blue half.
    const auto inputs = sampledBrushInputs(vm, target, {QSizeF(0, 0), QSizeF(32, 0)},
                                           ImageEditorCloneSampleSource::currentAndBelow, false);
    ASSERT_TRUE(inputs);
    ASSERT_EQ(inputs->size(), 2u);
    for (const ImageEditorSampledBrushInput& input : *inputs) {
        // The move is already in the pixels that were cut out, so the remaining offset is zero; a
        // second one would shift the sample twice.
        EXPECT_EQ(input.localOffset, QSizeF(0, 0));
        EXPECT_EQ(input.image.size, QSizeF(16, 16));
    }
    // Pixel (8, 8) of an input lies at canvas (16, 16) for the first offset and (48, 16) for the
    // second.
    EXPECT_EQ((*inputs)[0].image.bitmap.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ((*inputs)[1].image.bitmap.pixelColor(8, 8), QColor(Qt::blue));
}

} // namespace
} // namespace nilt
