/*
 * Checks the state behind the editor's readouts: its starting values, and two places where one
 * write changes other fields. Writing an alpha channel preview ends a layer mask preview, and the
 * pen path points are a view on the stored anchors that reads positions and writes back anchors
 * without handles. Readouts provides a state with its owner and counts the owner's signals, which
 * shows how many announcements a write causes.
 */
#include "editor/state/ImageEditorReadoutState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nilt {
namespace {

// The owner is declared before the state that receives its address, and counting starts only after
// both exist. The lambda holds this, so the object has to stay in place.
struct Readouts {
    ObservableObject owner;
    ImageEditorReadoutState state{&owner};
    int announcements = 0;

    Readouts()
    {
        QObject::connect(&owner, &ObservableObject::objectWillChange, [this](int) { ++announcements; });
    }
};

// Pins the starting values one by one, so a changed default has to be changed here as well.
TEST(ReadoutState, ANewWindowShowsTheCompositeWithNothingPreviewedOrPending)
{
    Readouts r;
    const ImageEditorReadoutState& s = r.state;
    EXPECT_EQ(s.selectedHistogramSource.get(), ImageEditorHistogramSource::composite);
    EXPECT_EQ(s.selectedHistogramChannel.get(), ImageEditorHistogramChannel::rgb);
    EXPECT_EQ(s.selectedColorSamplerReadoutMode.get(), ImageEditorColorSamplerReadoutMode::rgb);
    EXPECT_EQ(s.selectedColorSamplerSampleSize.get(), ImageEditorColorSamplerSampleSize::threeByThree);
    EXPECT_EQ(s.selectedColorSamplerSource.get(), ImageEditorColorSamplerSource::composite);
    EXPECT_FALSE(s.colorSamplerIgnoresAdjustmentLayers.get());
    EXPECT_EQ(s.selectedChannelPreview.get(), ImageEditorChannelPreview::composite);
    // One check for six optionals: the expression is true as soon as one of them holds a value, so
    // a failure does not tell which.
    EXPECT_FALSE(s.selectedAlphaChannelID.get() || s.previewedAlphaChannelID.get() || s.previewedLayerMaskID.get()
                 || s.previewedLayerMaskMode.get() || s.previewedSmartFilterMaskID.get()
                 || s.editingSmartFilterMaskID.get());
    EXPECT_FALSE(s.isEditingLayerMask.get());
    EXPECT_TRUE(s.pendingPenPathAnchors.get().empty());
    EXPECT_TRUE(s.undonePendingPenPathAnchors.get().empty());
    EXPECT_FALSE(s.pendingPenContinuationLayerID || s.pendingPenContinuationSubpathIndex);
    EXPECT_EQ(s.pendingPenContinuationInitialAnchorCount, 0);
    EXPECT_EQ(s.selectedPathSubpathIndex.get(), 0);
    EXPECT_FALSE(s.selectedPathAnchorIndex.get());
    EXPECT_EQ(s.selectedPathControlRole.get(), ImageEditorPathControlRole::anchor);
    EXPECT_EQ(s.targetImageWidth.get(), 0);
    EXPECT_EQ(s.targetImageHeight.get(), 0);
    EXPECT_EQ(s.targetCanvasWidth.get(), 0);
    EXPECT_EQ(s.targetCanvasHeight.get(), 0);
    EXPECT_EQ(s.selectedCanvasAnchor.get(), ImageEditorCanvasAnchor::center);
    // Neither building the state nor reading it through get() may announce anything.
    EXPECT_EQ(r.announcements, 0);
}

// Writing a channel clears the mask id and then the mask mode; writing none leaves the preview
// alone. Both subscribers log to one list, which makes the order of the two writes visible.
TEST(ReadoutState, ShowingAnAlphaChannelEndsALayerMaskPreviewIdFirstThenMode)
{
    Readouts r;
    ImageEditorReadoutState& s = r.state;
    const QUuid layer = QUuid::createUuid();
    const QUuid channel = QUuid::createUuid();
    std::vector<std::string> writes;
    auto idLog = s.previewedLayerMaskID.subscribe([&](const auto& v) { writes.push_back(v ? "id" : "id none"); });
    auto modeLog =
        s.previewedLayerMaskMode.subscribe([&](const auto& v) { writes.push_back(v ? "mode" : "mode none"); });

    struct Case {
        const char* name;
        std::optional<QUuid> written;
        bool endsPreview;
    };
    const Case cases[] = {
        {"a channel", channel, true},
        // No comparison with the old value: the same channel again still ends
        // a preview started in between.
        {"the same channel again", channel, true},
        {"none", std::nullopt, false},
    };
    for (const Case& c : cases) {
        s.previewedLayerMaskID = layer;
        s.previewedLayerMaskMode = ImageEditorLayerMaskPreviewMode::rubylith;
        // Drops the entries logged by starting the preview, so that only writes caused by the next
        // line remain.
        writes.clear();
        s.previewedAlphaChannelID = c.written;
        EXPECT_EQ(s.previewedAlphaChannelID.get(), c.written) << c.name;
        if (c.endsPreview) {
            EXPECT_EQ(writes, (std::vector<std::string>{"id none", "mode none"})) << c.name;
            EXPECT_FALSE(s.previewedLayerMaskID.get() || s.previewedLayerMaskMode.get()) << c.name;
        } else {
            EXPECT_TRUE(writes.empty()) << c.name;
            EXPECT_EQ(s.previewedLayerMaskID.get(), layer) << c.name;
        }
    }

    // An in-place change is a write too.
    s.previewedLayerMaskID = layer;
    // The last case left the channel at none; modify() puts a new id into the optional and must
    // end the preview just as an assignment does.
    s.previewedAlphaChannelID.modify([&](std::optional<QUuid>& v) { v = QUuid::createUuid(); });
    EXPECT_FALSE(s.previewedLayerMaskID.get());
}

// Both anchor lists go through the same steps. A write to the points replaces the whole list: two
// anchors with handles become three bare ones, and no old handle is carried over to a new point.
TEST(ReadoutState, PendingPenPathPointsDropHandlesAndWriteOnceEvenUnchanged)
{
    // Member pointers let one loop body work on either pair of anchors and points, each in a fresh
    // state.
    struct Side {
        const char* name;
        Published<std::vector<ImageEditorPathAnchor>> ImageEditorReadoutState::*anchors;
        ComputedProperty<std::vector<QPointF>> ImageEditorReadoutState::*points;
    };
    const Side sides[] = {
        {"pending", &ImageEditorReadoutState::pendingPenPathAnchors, &ImageEditorReadoutState::pendingPenPathPoints},
        {"undone", &ImageEditorReadoutState::undonePendingPenPathAnchors,
         &ImageEditorReadoutState::undonePendingPenPathPoints},
    };
    const auto bare = [](QPointF p) { return ImageEditorPathAnchor{p, std::nullopt, std::nullopt}; };
    for (const Side& side : sides) {
        Readouts r;
        auto& anchors = r.state.*side.anchors;
        auto& points = r.state.*side.points;
        // One anchor has both handles and the other only one; the points read back are the same
        // positions either way.
        anchors = {{{1, 2}, QPointF(0, 0), QPointF(3, 3)}, {{4, 5}, std::nullopt, QPointF(6, 6)}};
        EXPECT_EQ(points.get(), (std::vector<QPointF>{{1, 2}, {4, 5}})) << side.name;

        // Setting up the anchors may have announced, so counting restarts here.
        r.announcements = 0;
        points = {{7, 8}, {9, 10}, {11, 12}};
        EXPECT_EQ(anchors.get(), (std::vector<ImageEditorPathAnchor>{bare({7, 8}), bare({9, 10}), bare({11, 12})}))
            << side.name;
        EXPECT_EQ(r.announcements, 1) << side.name;

        // An unchanged in-place edit still writes, and still drops handles.
        anchors = {{{1, 1}, QPointF(2, 2), std::nullopt}};
        r.announcements = 0;
        // The empty lambda leaves the points at (1, 1), but writing them back rebuilds the anchor,
        // so the handle at (2, 2) is lost. Code that only wants to look at the points should call
        // get().
        points.modify([](std::vector<QPointF>&) {});
        EXPECT_EQ(r.announcements, 1) << side.name;
        EXPECT_EQ(anchors.get(), (std::vector<ImageEditorPathAnchor>{bare({1, 1})})) << side.name;

        points = {};
        EXPECT_TRUE(anchors.get().empty()) << side.name;
    }
}

} // namespace
} // namespace nilt
