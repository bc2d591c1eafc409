// Transform targets and live values, the layer move gesture, and the
// transform inspector with its info line.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorTransformInspector.h"
#include "editor/layers/ImageEditorTransformTargets.h"
#include "layers/ImageEditorLayerMove.h"
#include "platform/L10n.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

// Drives the transform functions directly on a 200 × 100 document, without a window. Gestures run
// as begin, any number of moves, then finish; the tests compare frames, undo steps and history
// titles around them.
class Transforms : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("transform.png"), 200, 100};
    ImageEditorViewModel& viewModel = fixture.model();

    // Exact pointer travel: guides, edges and the canvas would otherwise
    // pull the moved layers.
    void SetUp() override
    {
        fixture.editDocument([](ImageEditorDocument& d) { d.isGuideSnappingEnabled = false; });
    }

    // Only builds the layer. Tests that need links, groups or masks set them on the result before
    // inserting it into the document themselves.
    ImageEditorLayer makeLayer(const QRectF& frame, QColor color = Qt::red)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), frame.size());
        layer.image = test::ViewModelFixture::image(int(frame.width()), int(frame.height()), color);
        layer.frame = frame;
        return layer;
    }
    QUuid addLayer(const QRectF& frame) { return fixture.addSelectedLayer(makeLayer(frame)); }
    // Looks the layer up by id because positions shift as layers are added. The result refers into
    // the document, so read it at once and don't hold it across an edit. An unknown id throws,
    // which fails the test instead of reading a wrong layer.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : viewModel.document.get().layers) {
            if (l.id == id)
                return l;
        }
        throw std::runtime_error("no such layer");
    }
    // The set must not be empty, since its first element becomes the primary selection. That is
    // the smallest id, not the first one written, so with several layers a test can't rely on
    // which of them is primary.
    void select(std::set<QUuid> ids)
    {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = ids;
            d.selectedLayerID = *ids.begin();
        });
    }
    QString lastHistoryTitle() const
    {
        const auto& history = viewModel.document.get().history;
        return history.empty() ? QString() : history.back().title;
    }
};

TEST_F(Transforms, AGroupBringsItsContentAndIsTranslatedWithIt)
{
    // Only the group is selected. The member is reached through its group id, and the other layer,
    // which is in no group, only through its link to the member.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(200, 100));
    ImageEditorLayer inside = makeLayer({10, 10, 20, 20});
    inside.groupID = group.id;
    ImageEditorLayer linked = makeLayer({100, 50, 10, 10});
    inside.linkedLayerIDs = {linked.id};
    linked.linkedLayerIDs = {inside.id};
    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.insert(d.layers.end(), {linked, inside, group}); });
    select({group.id});

    const std::vector<qsizetype> targets = selectedTransformTargetIndices(viewModel);
    ASSERT_EQ(targets.size(), 2u) << "the member and the layer linked to it; the group is no target";
    // The group has no pixels to transform and so is missing from the targets, but its id comes
    // back here so that it travels with its content.
    EXPECT_EQ(layerIDsToTranslate(viewModel, targets), (std::set<QUuid>{group.id, inside.id, linked.id}));
    // The union of both targets: from (10, 10) to the linked layer's far corner at (110, 60),
    // which gives 100 × 50.
    EXPECT_EQ(selectedLayersTransformBounds(viewModel), QRectF(10, 10, 100, 50));
    const auto frames = translationOriginalFrames(viewModel, targets);
    EXPECT_EQ(frames.at(inside.id), QRectF(10, 10, 20, 20));

    // Sets the lock on the linked layer and clears it on all others, so the refusal comes from a
    // layer the user did not select.
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& l : d.layers.editAll())
            l.locksPosition = l.id == linked.id;
    });
    EXPECT_TRUE(selectedMovableTargetIndices(viewModel).empty()) << "one locked target blocks them all";
}

// A few selected layers are found by their ids, many through an index: both
// reach the same layers, links of plain layers included.
TEST_F(Transforms, LinksOfSelectedLayersAreTargetsHoweverManyAreSelected)
{
    // Twelve layers in a row, with only the first and the last linked to each other.
    std::vector<ImageEditorLayer> added;
    for (int i = 0; i < 12; ++i)
        added.push_back(makeLayer({double(i * 10), 0, 5, 5}));
    added[0].linkedLayerIDs = {added[11].id};
    added[11].linkedLayerIDs = {added[0].id};
    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.insert(d.layers.end(), added.begin(), added.end()); });
    // Collected as a set, so this compares which layers are reached, not their order or any
    // repeats.
    const auto targetIDs = [&] {
        std::set<QUuid> ids;
        for (const qsizetype index : selectedTransformTargetIndices(viewModel))
            ids.insert(viewModel.document.get().layers[std::size_t(index)].id);
        return ids;
    };
    const struct {
        int selected;
    } cases[] = {{1}, {2}, {10}};
    // Each selection takes the first layers in the row, so it contains layer 0 and never layer 11.
    // Layer 11 can only get in through the link: 2 selected must give layers 0, 1 and 11.
    for (const auto& c : cases) {
        std::set<QUuid> chosen;
        for (int i = 0; i < c.selected; ++i)
            chosen.insert(added[std::size_t(i)].id);
        select(chosen);
        std::set<QUuid> expected = chosen;
        expected.insert(added[11].id);
        EXPECT_EQ(targetIDs(), expected) << c.selected << " selected";
    }
    select({added[5].id});
    EXPECT_EQ(targetIDs(), std::set<QUuid>{added[5].id}) << "an unlinked layer alone";
}

// The pivot is stored together with the targets it was set for. Selecting b hides it without
// losing it, and a reset there must leave it alone. Once it is reset on a, the pivot falls back to
// the centre of the bounds: (50, 25) for 100 × 50 at the origin.
TEST_F(Transforms, ACustomPivotResetsOnlyForItsOwnTargets)
{
    const QUuid a = addLayer({0, 0, 100, 50});
    setTransformReferencePoint(viewModel, {25, 0});
    EXPECT_EQ(transformReferencePoint(viewModel), QPointF(25, 0));
    const QUuid b = addLayer({100, 50, 10, 10});
    EXPECT_FALSE(resetCustomTransformReferencePoint(viewModel)) << "another selection: nothing to reset";
    select({a});
    EXPECT_EQ(transformReferencePoint(viewModel), QPointF(25, 0)) << "the pivot came back with its selection";
    EXPECT_TRUE(resetCustomTransformReferencePoint(viewModel));
    EXPECT_EQ(transformReferencePoint(viewModel), QPointF(50, 25));
    (void)b;
}

// The live values are empty unless a gesture runs. During the move the original frame stays where
// the drag began and the offset is reported apart from it, so the two must not be mixed up with
// the preview frame.
TEST_F(Transforms, LiveValuesFollowTheRunningGesture)
{
    addLayer({10, 10, 20, 20});
    EXPECT_FALSE(liveTransformOriginalFrame(viewModel));
    EXPECT_FALSE(liveResizeSizeDelta(viewModel));
    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, std::nullopt, {5, -2});
    EXPECT_EQ(liveTransformOriginalFrame(viewModel), QRectF(10, 10, 20, 20));
    EXPECT_EQ(transformHUDMoveDelta(viewModel), QSizeF(5, -2));
    finishLayerMove(viewModel);
    EXPECT_FALSE(liveTransformOriginalFrame(viewModel));
}

TEST_F(Transforms, AMoveKeepsAnUnlinkedMaskInPlaceOnTheCanvas)
{
    // A 4 × 1 layer whose mask shows only its leftmost pixel.
    ImageEditorLayer moving = makeLayer({0, 0, 4, 1});
    // White shows and black hides. The mask is opaque throughout, so reading one colour channel is
    // enough to tell the two apart.
    QImage mask(4, 1, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::black);
    mask.setPixelColor(0, 0, Qt::white);
    moving.setMask(PlatformImage(mask));
    moving.isMaskLinked = false;
    // The copy shares everything with the first layer, mask included. It needs an id of its own,
    // or lookups by id would find the wrong one.
    ImageEditorLayer linked = moving;
    linked.id = QUuid::createUuid();
    linked.isMaskLinked = true;
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.layers.insert(d.layers.end(), {moving, linked});
        d.selectedLayerIDs = {moving.id, linked.id};
        d.selectedLayerID = moving.id;
    });
    const std::size_t steps = viewModel.undoStack.size();
    ASSERT_TRUE(beginLayerMove(viewModel));
    // Each call passes the distance since the previous one, not since the press: two steps of 1
    // put the frame at x 2.
    moveSelectedLayersBy(viewModel, true, std::nullopt, {1, 0});
    moveSelectedLayersBy(viewModel, true, std::nullopt, {1, 0});
    finishLayerMove(viewModel);
    // Two move calls on two layers, one of them with a rewritten mask, still make a single undo
    // step.
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerTranslate")));
    EXPECT_EQ(layer(moving.id).frame, QRectF(2, 0, 4, 1));
    const QImage unlinked = layer(moving.id).mask->bitmap;
    // Canvas x 0 is gone from the layer; what was at canvas x 2 and 3 is
    // now at layer x 0 and 1.
    EXPECT_EQ(qRed(unlinked.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(unlinked.pixel(1, 0)), 0);
    EXPECT_EQ(layer(linked.id).mask->bitmap, mask) << "a linked mask travels with its layer";
    // Undo has to bring back the frame and the mask together. The shifted mask has lost its white
    // pixel, so moving the layer back could not restore it.
    viewModel.undo();
    EXPECT_EQ(layer(moving.id).frame, QRectF(0, 0, 4, 1));
    EXPECT_EQ(layer(moving.id).mask->bitmap, mask);
}

// What counts is whether any step moved, not where the layer ends up. A step of 0.05 leaves no
// undo entry, while 4 out and 4 back leaves one although the frame is the same as before.
TEST_F(Transforms, ADragBackToItsStartStillCountsButAStillClickDoesNot)
{
    const QUuid id = addLayer({10, 10, 20, 20});
    const std::size_t steps = viewModel.undoStack.size();
    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, std::nullopt, {0.05, 0});
    finishLayerMove(viewModel);
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "steps of 0.1 or less are no motion";

    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, std::nullopt, {4, 0});
    moveSelectedLayersBy(viewModel, true, std::nullopt, {-4, 0});
    finishLayerMove(viewModel);
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(layer(id).frame, QRectF(10, 10, 20, 20));
}

TEST_F(Transforms, AnAxisLockKeepsOneDirection)
{
    // The guides the lock drops are the snapping's, tested with it.
    const QUuid id = addLayer({10, 10, 20, 20});
    // The vertical part is dropped: (6, 3) becomes (6, 0), so x goes from 10 to 16 and y stays at
    // 10. The preview frame already shows this before the move is finished.
    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, ImageEditorObjectDragAxis::horizontal, {6, 3});
    EXPECT_EQ(viewModel.liveEdit.movingObjectPreviewFrame.get(), QRectF(16, 10, 20, 20));
    finishLayerMove(viewModel);
    EXPECT_EQ(layer(id).frame, QRectF(16, 10, 20, 20));
}

// The copies enter the document as soon as the gesture begins, not when it finishes. That is why
// undo in the middle of the drag has something to remove, and why the layer count is checked
// before any move.
TEST_F(Transforms, ADuplicatingMoveKeepsItsCopiesOrTakesThemAllBack)
{
    const QUuid source = addLayer({10, 10, 20, 20});
    const ImageEditorDocument before = viewModel.document.get();
    ASSERT_TRUE(beginDuplicateLayerMove(viewModel));
    EXPECT_EQ(viewModel.document.get().layers.size(), before.layers.size() + 1);
    EXPECT_EQ(viewModel.document.get().layers.back().name,
              L10n::format(QStringLiteral("imageEditor.layer.copyName"), QStringLiteral("L")));
    EXPECT_TRUE(viewModel.liveEdit.movingLayerWasDuplicated);
    viewModel.undo();
    EXPECT_EQ(viewModel.document.get(), before) << "undo during the drag takes the copies away";

    // Undo also ended the first gesture, so a new one can begin without a finish in between.
    ASSERT_TRUE(beginDuplicateLayerMove(viewModel));
    finishLayerMove(viewModel);
    // A plain move without motion leaves no trace, but here the copy itself is the change. It is
    // kept and named in the history as a duplication, not a move.
    EXPECT_EQ(viewModel.document.get().layers.size(), before.layers.size() + 1) << "copies without motion stay";
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerDuplicate")));
    EXPECT_EQ(layer(source).frame, QRectF(10, 10, 20, 20));
}

// A single call runs the gesture from begin to finish, so each key press is an undo step of its
// own with the same title as a drag. On a locked layer it changes nothing and reports the lock in
// the status text.
TEST_F(Transforms, ANudgeIsOneMoveGesture)
{
    const QUuid id = addLayer({10, 10, 20, 20});
    const std::size_t steps = viewModel.undoStack.size();
    nudgeCanvasObjects(viewModel, 1, 0);
    EXPECT_EQ(layer(id).frame, QRectF(11, 10, 20, 20));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerTranslate")));
    // The layer added above is the last in the document, so this locks that one.
    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.editBack().locksPosition = true; });
    nudgeCanvasObjects(viewModel, 1, 0);
    EXPECT_EQ(layer(id).frame, QRectF(11, 10, 20, 20));
    EXPECT_EQ(viewModel.workspace.statusText.get(), L10n::string(QStringLiteral("imageEditor.status.layerLocked")));
}

TEST_F(Transforms, LayerCopyNamesAreArgumentsNotFormats)
{
    // The name holds sequences that a formatter would replace if the text were run through it
    // again.
    EXPECT_EQ(layerCopyName(QStringLiteral("100%d %@")),
              L10n::format(QStringLiteral("imageEditor.layer.copyName"), QStringLiteral("100%d %@")));
    // The check above gets its expected value from the same formatter and would pass if both sides
    // garbled the name alike. This one looks for the name itself.
    EXPECT_TRUE(layerCopyName(QStringLiteral("100%d %@")).contains(QStringLiteral("100%d %@")));
}

// Bounds 100 × 50 at (10, 20); each row one inspector edit.
TEST_F(Transforms, InspectorEditsMoveAndScaleTheBounds)
{
    // An empty value stands for a field the user did not touch.
    struct Case {
        const char* name;
        std::optional<double> x, y, width, height;
        bool aspect;
        QRectF expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The locked ratio is 100 : 50, so a width of 200 brings a height of 100 and a height of 25
    // brings a width of 50. Without the lock the other side keeps its size. The top left corner
    // stays put in every resize, and a width of 0 is raised to 1 so that the layer never
    // collapses.
    const Case cases[] = {
        {"new x moves", 30, {}, {}, {}, false, {30, 20, 100, 50}},
        {"width with the lock keeps the ratio", {}, {}, 200, {}, true, {10, 20, 200, 100}},
        {"width without the lock", {}, {}, 200, {}, false, {10, 20, 200, 50}},
        {"height with the lock", {}, {}, {}, 25, true, {10, 20, 50, 25}},
        {"a width of 0 becomes 1", {}, {}, 0, {}, false, {10, 20, 1, 50}},
        {"not a number is ignored", nan, {}, {}, {}, false, {10, 20, 100, 50}},
    };
    for (const Case& c : cases) {
        // Cuts the document back to its first layer, which removes the one the previous row added
        // and scaled.
        fixture.editDocument([](ImageEditorDocument& d) { d.layers.resize(1); });
        const QUuid id = addLayer({10, 20, 100, 50});
        applyTransformInspector(viewModel, c.x, c.y, c.width, c.height, c.aspect);
        EXPECT_EQ(layer(id).frame, c.expected) << c.name;
        EXPECT_EQ(selectedLayersTransformBounds(viewModel), c.expected) << c.name;
    }
}

// An edit records a step only if it changes the bounds. It is ignored while a gesture runs, even
// one that has not moved yet, and also on a locked layer, whose values can still be read.
TEST_F(Transforms, InspectorEditsAreOneStepOrNone)
{
    const QUuid id = addLayer({10, 20, 100, 50});
    const ImageEditorDocument before = viewModel.document.get();
    const std::size_t steps = viewModel.undoStack.size();
    applyTransformInspector(viewModel, 10, {}, {}, {}, false);
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "typing the current X changes nothing";
    applyTransformInspector(viewModel, {}, {}, {}, 80, false);
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(lastHistoryTitle(), L10n::string(QStringLiteral("imageEditor.history.layerTransformInspector")));
    viewModel.undo();
    // The saved document was taken after the layer was added, so its last entry is this layer at
    // its starting frame.
    EXPECT_EQ(layer(id).frame, before.layers.back().frame);

    ASSERT_TRUE(beginLayerMove(viewModel));
    applyTransformInspector(viewModel, 50, {}, {}, {}, false);
    EXPECT_EQ(layer(id).frame, QRectF(10, 20, 100, 50)) << "ignored while a drag runs";
    finishLayerMove(viewModel);

    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.editBack().locksPosition = true; });
    EXPECT_EQ(transformInspectorX(viewModel), 10.0) << "a locked selection still shows its bounds";
    applyTransformInspector(viewModel, 50, {}, {}, {}, false);
    EXPECT_EQ(layer(id).frame.x(), 10);
}

TEST_F(Transforms, InspectorSizesBeyondTheBitmapLimitsAreRefusedBeforeDrawing)
{
    const QUuid id = addLayer({10, 20, 100, 50});
    const double huge = std::numeric_limits<double>::max();
    // Each row breaks a limit in its own way. 30001 is one past the longest side. 20000 × 20000
    // keeps both sides within that limit but comes to 400 million pixels. The last two rows use
    // the largest double, where further arithmetic can overflow.
    struct Case {
        const char* name;
        std::optional<double> width, height;
        bool aspect;
    };
    const Case cases[] = {
        {"a side past 30000", 30001, {}, false},
        {"too many pixels in all", 20000, 20000, false},
        {"the largest double", huge, {}, false},
        {"the locked side overflows", huge, {}, true},
    };
    const std::size_t steps = viewModel.undoStack.size();
    for (const Case& c : cases) {
        // Cleared for each row; otherwise the message left by the row before would satisfy the
        // check.
        viewModel.workspace.statusText = QString();
        applyTransformInspector(viewModel, {}, {}, c.width, c.height, c.aspect);
        EXPECT_EQ(viewModel.workspace.statusText.get(),
                  L10n::string(QStringLiteral("imageEditor.status.layerFitTooLarge")))
            << c.name;
        // A refusal must leave the frame and the undo stack untouched, not merely show the
        // message.
        EXPECT_EQ(layer(id).frame, QRectF(10, 20, 100, 50)) << c.name;
        EXPECT_EQ(viewModel.undoStack.size(), steps) << c.name;
    }
}

TEST_F(Transforms, InfoNumbersAreWholeWhenCloseAndOneDecimalOtherwise)
{
    // Values that differ from a whole number by a trace lose their decimals: 30.004 gives 30 and
    // 0.996 gives 1. A tiny negative must read 0, not -0. 1e20 is whole too, but lies beyond the
    // range of a 64-bit integer and appears in the one-decimal form, without digit grouping.
    const std::pair<double, const char*> cases[] = {
        {12, "12"},     {-3, "-3"},   {30.004, "30"}, {12.5, "12.5"},
        {-2.5, "-2.5"}, {0.996, "1"}, {-0.001, "0"},  {1e20, "100000000000000000000.0"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(transformInfoNumberText(value), QString::fromLatin1(text)) << value;
    // Default construction picks up the current default locale. Setting the default affects the
    // whole process, so it is put back before other tests run; the check in between does not
    // abort, so the restore is reached even when it fails.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(transformInfoNumberText(12.5), QStringLiteral("12,5"));
    QLocale::setDefault(previous);
}

// The line has four forms: nothing selected, one object, one object during a gesture, and several
// objects. Each passes its numbers as finished text, while the object count goes in as an integer.
TEST_F(Transforms, TheInfoLineNamesTheGestureAndCountsObjects)
{
    fixture.editDocument([](ImageEditorDocument& d) { d.selectedLayerIDs.clear(); });
    const QString empty = L10n::string(QStringLiteral("imageEditor.info.object.empty"));
    EXPECT_EQ(transformInfoText(viewModel), empty);
    const QUuid a = addLayer({3, 4, 12.5, 30.004});
    const auto text = [](const char* key, std::vector<L10n::Argument> arguments) {
        return L10n::formatList(QLatin1String(key), arguments);
    };
    EXPECT_EQ(transformInfoText(viewModel),
              text("imageEditor.info.object.bounds",
                   {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("12.5"), QStringLiteral("30")}));
    ASSERT_TRUE(beginLayerMove(viewModel));
    // During the drag the line shows the preview position, 3 - 2.5 = 0.5, followed by the offset
    // so far.
    moveSelectedLayersBy(viewModel, true, std::nullopt, {-2.5, 0});
    EXPECT_EQ(transformInfoText(viewModel), text("imageEditor.info.object.bounds.preview",
                                                 {QStringLiteral("0.5"), QStringLiteral("4"), QStringLiteral("12.5"),
                                                  QStringLiteral("30"), QStringLiteral("-2.5"), QStringLiteral("0")}));
    finishLayerMove(viewModel);

    const QUuid b = addLayer({100, 50, 10, 10});
    // The first layer stayed at x 0.5 after its move. Together with the second, which ends at
    // (110, 60), the bounds measure 110 - 0.5 = 109.5 by 60 - 4 = 56.
    select({a, b});
    EXPECT_EQ(transformInfoText(viewModel),
              text("imageEditor.info.objects.bounds", {qint64(2), QStringLiteral("0.5"), QStringLiteral("4"),
                                                       QStringLiteral("109.5"), QStringLiteral("56")}));
}

} // namespace
} // namespace nilt
