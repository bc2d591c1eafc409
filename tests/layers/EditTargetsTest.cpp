/*
 * Covers the questions the editor asks before an edit: which selected layers take pixel edits or
 * filters, whether the filter panel differs from the stored smart filters, and whether a path can
 * be finished or edited. Each test builds a small document with SelectEditor, sets the view
 * model's readouts and controls directly, and asks the query again after each change. State
 * carries over from one step to the next within a test, so a mode has to be switched back off
 * before the next refusal is tested.
 */
#include "document/ImageEditorTextContent.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/layers/ImageEditorActivePathQueries.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "layers/SelectFixture.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::SelectEditor;

ImageEditorSmartFilter smartFilter(double intensity)
{
    ImageEditorSmartFilter filter;
    // Every call makes a new id, so two filters of equal kind and intensity can still be told
    // apart when looked up.
    filter.id = QUuid::createUuid();
    filter.kind = ImageEditorFilter::gaussianBlur;
    filter.intensity = intensity;
    return filter;
}

// Layers are numbered from the bottom: Pixels 0, Text 1, PixelLocked 2, Group 3. The expected
// index lists below refer to these.
TEST(PixelEditTargets, KindsLocksAndTheMaskEdit)
{
    SelectEditor e;
    e.add("Pixels");
    e.push(ImageEditorLayer::textLayer("Text", ImageEditorTextContent{}, QSizeF(4, 4)));
    e.add("PixelLocked");
    e.group("Group");
    e.change("PixelLocked", [](ImageEditorLayer& l) { l.locksPixels = true; });
    e.select({"Pixels", "Text", "PixelLocked", "Group"}, "Pixels");

    // All four are selected, but the text layer, the layer with locked pixels and the group drop
    // out.
    EXPECT_EQ(pixelEditableSelectedLayerIndices(e.vm), std::vector<qsizetype>({0}));
    // Filters reach one layer further than pixel edits: text is accepted, while the pixel lock and
    // the group still refuse.
    EXPECT_EQ(filterableSelectedLayerIndices(e.vm), std::vector<qsizetype>({0, 1}));
    EXPECT_TRUE(canApplyPixelEdit(e.vm));

    // While the mask is being edited no layer counts as a pixel target, and the answer of
    // canApplyPixelEdit hangs on a mask instead.
    e.vm.readouts.isEditingLayerMask = true;
    EXPECT_TRUE(pixelEditableSelectedLayerIndices(e.vm).empty());
    EXPECT_FALSE(canApplyPixelEdit(e.vm)); // no selected layer has a mask
    // The mask arrives with mask editing still on, so it alone turns the answer from false to
    // true.
    e.change("Pixels", [](ImageEditorLayer& l) { l.setMask(ImageEditorViewModel::makeClearImage(QSizeF(4, 4))); });
    EXPECT_TRUE(canApplyPixelEdit(e.vm));
    e.vm.readouts.isEditingLayerMask = false;

    e.vm.selectionSettings.isQuickMaskMode = true;
    EXPECT_FALSE(canApplyPixelEdit(e.vm)); // quick mask without a selection
    e.vm.selectionSettings.isQuickMaskMode = false;

    // A fresh id names no alpha channel of the document, so there is nothing to paint into.
    e.vm.readouts.previewedAlphaChannelID = QUuid::createUuid();
    EXPECT_FALSE(canApplyPixelEdit(e.vm)); // no selected alpha channel
    e.vm.readouts.previewedAlphaChannelID = std::nullopt;

    e.vm.workspace.selectedLeftSidebarTab = NiltLeftSidebarTab::components;
    EXPECT_FALSE(canApplyPixelEdit(e.vm));
}

TEST(PixelEditTargets, SmartFilterEditChanges)
{
    SelectEditor e;
    e.add("Active");
    e.add("Other");
    // Equal settings under different ids: a lookup that compared settings would find the first
    // filter when asked for the second.
    const ImageEditorSmartFilter first = smartFilter(0.5);
    const ImageEditorSmartFilter second = smartFilter(0.5);
    e.change("Active", [&](ImageEditorLayer& l) { l.smartFilters = {first, second}; });
    e.change("Other", [&](ImageEditorLayer& l) { l.smartFilters = {smartFilter(0.9)}; });
    e.select({"Active", "Other"}, "Active");
    auto& controls = e.vm.filterControls;
    controls.selectedFilter = ImageEditorFilter::gaussianBlur;

    EXPECT_TRUE(isActiveLayerSmartFiltered(e.vm));
    // Active is layer 0 and the second filter stands at position 1 in its list.
    EXPECT_EQ(activeLayerSmartFilterLocation(e.vm, second.id), (ImageEditorSmartFilterLocation{0, 1}));
    EXPECT_FALSE(activeLayerSmartFilterLocation(e.vm, QUuid::createUuid()).has_value());

    // Loaded at position 1: "Other" has one filter only and is not compared.
    controls.loadedSmartFilterID = second.id;
    // Off by 0.0000005, which has to pass as rounding noise; the 0.1 step to 0.6 below has to
    // count.
    controls.filterIntensity = 0.5000005;
    EXPECT_FALSE(smartFilterEditHasChanges(e.vm));
    controls.filterIntensity = 0.6;
    EXPECT_TRUE(smartFilterEditHasChanges(e.vm));
    EXPECT_TRUE(loadedSmartFilterEditHasChanges(e.vm));

    // Nothing loaded: the last filter of each layer, so "Other" differs.
    controls.loadedSmartFilterID = std::nullopt;
    // Equals Active's last filter exactly, so only the 0.9 on Other can make this a change. The
    // loaded query stays false because no filter is loaded.
    controls.filterIntensity = 0.5;
    EXPECT_TRUE(smartFilterEditHasChanges(e.vm));
    EXPECT_FALSE(loadedSmartFilterEditHasChanges(e.vm));

    // A panel strength above 1 compares as 1.
    e.change("Active", [&](ImageEditorLayer& l) { l.smartFilters.back().intensity = 1; });
    // Both last filters now hold 1, so the panel's 1.4, limited to 1, matches them.
    e.change("Other", [&](ImageEditorLayer& l) { l.smartFilters.back().intensity = 1; });
    controls.filterIntensity = 1.4;
    EXPECT_FALSE(smartFilterEditHasChanges(e.vm));
    // The panel's settings are its controls: a parameter the filter reads
    // counts, one left set by another filter does not.
    controls.filterSharpenAmountPercent = 80.0;
    EXPECT_FALSE(smartFilterEditHasChanges(e.vm));
    controls.filterGaussianBlurRadius = 12.0;
    EXPECT_TRUE(smartFilterEditHasChanges(e.vm));
    // The radius is cleared so that it cannot cause the next result. The stored filters are blurs,
    // so choosing sharpen is a change of kind, and the amount of 80 ignored so far now belongs to
    // the chosen filter.
    controls.filterGaussianBlurRadius = std::nullopt;
    controls.selectedFilter = ImageEditorFilter::sharpen;
    EXPECT_TRUE(smartFilterEditHasChanges(e.vm));
}

ImageEditorLayer pathLayer(const QString& name, std::vector<ImageEditorSubpath> subpaths, QRectF frame)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathSubpaths = std::move(subpaths);
    ImageEditorLayer layer = ImageEditorLayer::shape(name, content, frame);
    // Set again after the factory, so the frame is exactly the one passed in; the handle positions
    // tested below are measured from its origin.
    layer.frame = frame;
    return layer;
}

TEST(ActivePathQueries, FinishingAPendingPenPath)
{
    struct Case {
        int anchors;
        qint64 continued;
        bool expected;
    };
    // A new path needs two anchors. One continued from an existing path starts with that path's
    // anchors, so with 3 to begin with, 3 means nothing was added and 4 is enough.
    const Case cases[] = {{1, 0, false}, {2, 0, true}, {3, 3, false}, {4, 3, true}};
    SelectEditor e;
    for (const Case& c : cases) {
        e.vm.readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>(std::size_t(c.anchors));
        e.vm.readouts.pendingPenContinuationInitialAnchorCount = c.continued;
        EXPECT_EQ(canFinishPendingPenPath(e.vm), c.expected) << c.anchors << " after " << c.continued;
    }
}

TEST(ActivePathQueries, EditablePathAndHandlePositions)
{
    SelectEditor e;
    ImageEditorPathAnchor anchor{QPointF(5, 5)};
    // Only the incoming handle is set, which is why the outgoing one is expected to be missing for
    // the same anchor.
    anchor.inControl = QPointF(10, 20);
    e.push(pathLayer("Path", {{anchor, ImageEditorPathAnchor{QPointF(30, 30)}}}, QRectF(100, 50, 40, 40)));
    e.push(ImageEditorLayer::shape("Rect", ImageEditorShapeContent{}, QRectF(0, 0, 10, 10)));
    e.push(pathLayer("Empty", {}, QRectF(0, 0, 10, 10)));

    e.select({"Rect"}, "Rect");
    EXPECT_FALSE(hasEditableActivePath(e.vm));
    e.select({"Empty"}, "Empty");
    EXPECT_FALSE(hasEditableActivePath(e.vm));
    // The path is active, but a second selected layer is enough to refuse.
    e.select({"Path", "Rect"}, "Path");
    EXPECT_FALSE(hasEditableActivePath(e.vm));
    e.select({"Path"}, "Path");
    EXPECT_TRUE(hasEditableActivePath(e.vm));

    EXPECT_FALSE(selectedPathInHandlePosition(e.vm).has_value()); // no anchor selected
    e.vm.readouts.selectedPathAnchorIndex = std::optional<qint64>(0);
    // Controls are stored relative to the frame: 100 + 10 and 50 + 20. The anchor's own point (5,
    // 5) is not added, which would give (115, 75).
    EXPECT_EQ(selectedPathInHandlePosition(e.vm), std::optional<QPointF>(QPointF(110, 70)));
    EXPECT_FALSE(selectedPathOutHandlePosition(e.vm).has_value());
    // The path has two anchors, 0 and 1, so 2 is one past the end and must yield no position.
    e.vm.readouts.selectedPathAnchorIndex = std::optional<qint64>(2);
    EXPECT_FALSE(selectedPathInHandlePosition(e.vm).has_value());
}

} // namespace
} // namespace nilt
