// New rectangle and ellipse shape layers from a drag, restyling the
// selected shapes from the tool settings, and the tools following the
// selected text or shape layer.
#include "ShapeEditorsSupport.h"

#include "editor/layers/ImageEditorLayerSelection.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "vector/ImageEditorShapeLayers.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Kind = ImageEditorShapeKind;

// Fixture holding one document and shortcuts into its view model. vm is a reference taken from
// doc, so doc must stay declared first.
class ShapeLayers : public ::testing::Test {
protected:
    test::ShapeDocument doc;
    ImageEditorViewModel& vm = *doc.viewModel;

    const ImageEditorDocumentLayers& layers() const { return vm.document.get().layers; }
    // Finds the new shape through the selection rather than the end of the list, because a new
    // layer goes above the active one and need not be on top. Something must be selected, since
    // the index is dereferenced unchecked.
    ImageEditorShapeContent newest() const
    {
        return *layers()[std::size_t(*vm.document.get().selectedLayerIndex())].shapeContent();
    }
    QString text(const char* key) const { return L10n::string(QString::fromLatin1(key)); }
    QString shapeName(Kind kind) const
    {
        return L10n::format(QStringLiteral("imageEditor.layer.shapeName"), title(kind));
    }
};

TEST_F(ShapeLayers, ADragMakesAShapeOnlyWhenBothSidesExceedThreePixels)
{
    struct Case {
        QPointF from, to;
        bool adds;
    };
    // The first two drags have one side of exactly 3, which is still too small, while 3.5 by 3.5
    // is enough. The fourth runs from bottom right to top left.
    const Case cases[] = {
        {{10, 10}, {13, 110}, false},
        {{10, 10}, {110, 13}, false},
        {{10, 10}, {13.5, 13.5}, true},
        {{110, 60}, {10, 10}, true},
        // Beyond what a layer's pixels may be: it would have none and no save
        // could store it.
        {{0, 0}, {20000, 20000}, false},
        {{0, 0}, {30001, 4}, false},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, so a refused drag is seen to add neither a layer nor an
        // undo step.
        const std::size_t count = layers().size();
        const std::size_t steps = doc.steps();
        EXPECT_EQ(addShapeLayer(vm, Kind::rectangle, c.from, c.to), c.adds);
        EXPECT_EQ(layers().size(), count + (c.adds ? 1 : 0));
        EXPECT_EQ(doc.steps(), steps + (c.adds ? 1 : 0));
    }
    // The last case was refused, so its message is the one still showing.
    EXPECT_EQ(vm.workspace.statusText.get(), L10n::format(QStringLiteral("imageEditor.status.shapeTooLarge"),
                                                          ImageLimits::maximumSide, ImageLimits::maximumPixelCount));
    // The two oversized drags added nothing, so the top layer is still the one from (110, 60) to
    // (10, 10): origin (10, 10), size 100 × 50.
    EXPECT_EQ(layers().back().frame, QRectF(10, 10, 100, 50)) << "dragged backwards, the same rectangle";
    EXPECT_EQ(layers().back().name, shapeName(Kind::rectangle));
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.layerShapeNew"));
}

TEST_F(ShapeLayers, ANewShapeTakesTheToolSettings)
{
    // The stroke width is 0.35 of the brush size, so 10 gives 3.5. At opacity 0.1 the fill takes
    // the value as it is, but the stroke comes out at 0.15 and stays a little more visible.
    vm.brush.brushSize = 10;
    vm.brush.opacity = 0.1;
    vm.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    ASSERT_TRUE(addShapeLayer(vm, Kind::rectangle, {0, 0}, {100, 80}));
    const ImageEditorShapeContent shape = newest();
    EXPECT_EQ(shape.fillColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_EQ(shape.strokeColor, (RGBAColor{1, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(shape.fillOpacity, 0.1);
    EXPECT_DOUBLE_EQ(shape.strokeOpacity, 0.15);
    EXPECT_NEAR(shape.strokeWidth, 3.5, 1e-9);
    EXPECT_EQ(shape.strokePosition, ImageEditorStrokePosition::inside);
    EXPECT_EQ(shape.strokeCap, ImageEditorStrokeCap::round);
    EXPECT_EQ(shape.strokeJoin, ImageEditorStrokeJoin::round);
    EXPECT_EQ(shape.strokeMiterLimit, 10);
    EXPECT_TRUE(shape.strokeDashPattern.empty());
    EXPECT_EQ(shape.cornerRadius, 0);

    // 0.35 of 1000 would be 350; the width stops at 96.
    vm.brush.brushSize = 1000;
    ASSERT_TRUE(addShapeLayer(vm, Kind::ellipse, {0, 0}, {300, 200}));
    EXPECT_EQ(newest().strokeWidth, 96);
}

// The drag draws the outline; a stroke across or outside it gets room
// around it, so the layer holds the whole stroke.
TEST_F(ShapeLayers, TheDragIsTheOutlineAndTheLayerHoldsTheStroke)
{
    // How far each side of the frame moves out for a stroke of width 6: nothing when the stroke
    // lies inside, half the width when centred, the whole width when outside. The outside case
    // turns 100 × 60 into 112 × 72.
    const struct {
        ImageEditorStrokePosition position;
        double grow;
    } cases[] = {{ImageEditorStrokePosition::inside, 0},
                 {ImageEditorStrokePosition::center, 3},
                 {ImageEditorStrokePosition::outside, 6}};
    for (const auto& c : cases) {
        // A style passed in takes the place of the tool settings. The opacity is set to 1 so that
        // the stroke is visible and needs its room.
        ImageEditorNewShapeStyle style;
        style.strokeWidth = 6;
        style.strokeOpacity = 1;
        style.strokePosition = c.position;
        ASSERT_TRUE(addShapeLayer(vm, Kind::ellipse, {20, 30}, {120, 90}, style));
        const ImageEditorLayer& layer = layers()[std::size_t(*vm.document.get().selectedLayerIndex())];
        EXPECT_EQ(layer.frame, QRectF(20, 30, 100, 60).adjusted(-c.grow, -c.grow, c.grow, c.grow))
            << toString(c.position).toStdString();
        EXPECT_EQ(newest().strokeWidth, 6);
    }
}

TEST_F(ShapeLayers, CornerValuesFitTheRectangleAndEllipsesHaveNone)
{
    ImageEditorNewShapeStyle style;
    // A radius may reach half the shorter side, so 50 on a 10 × 40 rectangle becomes 5. A
    // smoothing that is not a number becomes 0.
    style.cornerRadius = 50;
    style.cornerSmoothing = std::numeric_limits<double>::quiet_NaN();
    ASSERT_TRUE(addShapeLayer(vm, Kind::rectangle, {0, 0}, {10, 40}, style));
    EXPECT_EQ(newest().cornerRadius, 5);
    EXPECT_EQ(newest().cornerSmoothing, 0);
    // Both the single radius and the four separate ones are set, to show that an ellipse drops
    // each of them.
    style.cornerRadius = 20;
    style.cornerRadii = ImageEditorRectangleCornerRadii{4, 4, 4, 4};
    ASSERT_TRUE(addShapeLayer(vm, Kind::ellipse, {0, 0}, {100, 100}, style));
    EXPECT_EQ(newest().cornerRadius, 0);
    EXPECT_FALSE(newest().cornerRadii);
}

TEST_F(ShapeLayers, ANewShapeLandsAboveTheActiveLayerOutsideAnyGroupAndIsSelectedAlone)
{
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(400, 300));
    ImageEditorLayer child = ImageEditorLayer::make(QStringLiteral("Child"), QSizeF(40, 40));
    child.groupID = group.id;
    const std::size_t count = doc.draft.layers.size();
    doc.draft.layers.push_back(group);
    doc.draft.layers.push_back(child);
    // The selected set and the primary layer differ on purpose: the set names the group and its
    // child, the primary is the bottom layer. The new shape lands at index 1, so the primary
    // decides the place.
    doc.draft.selectedLayerIDs = {group.id, child.id};
    doc.draft.selectedLayerID = doc.draft.layers.front().id;
    vm.document = doc.draft;
    ASSERT_TRUE(addShapeLayer(vm, Kind::rectangle, {0, 0}, {50, 50}));
    ASSERT_EQ(layers().size(), count + 3);
    EXPECT_TRUE(layers()[1].isShapeLayer()) << "second from the bottom";
    EXPECT_EQ(vm.document.get().selectedLayerIDs, std::set<QUuid>{layers()[1].id});

    // Adding the shape changed the view model's document, so the draft is taken again; committing
    // the old one would drop that shape. The child is now the active layer and the top of the
    // list.
    doc.draft = vm.document.get();
    doc.commit(child.id);
    ASSERT_TRUE(addShapeLayer(vm, Kind::ellipse, {0, 0}, {50, 50}));
    EXPECT_TRUE(layers().back().isShapeLayer());
    EXPECT_FALSE(layers().back().groupID) << "a new shape joins no group";

    doc.draft = vm.document.get();
    // The primary and the set are both cleared, since either one alone would still be a selection.
    doc.draft.selectedLayerID.reset();
    doc.draft.selectedLayerIDs.clear();
    vm.document = doc.draft;
    ASSERT_TRUE(addShapeLayer(vm, Kind::rectangle, {0, 0}, {50, 50}));
    EXPECT_EQ(layers().back().id, *vm.document.get().selectedLayerID) << "on top without a selection";
}

TEST_F(ShapeLayers, UpdatingRestylesTheUnlockedSelectedShapes)
{
    ImageEditorShapeContent rectangle;
    rectangle.kind = Kind::rectangle;
    rectangle.cornerRadius = 6;
    rectangle.strokeDashPattern = {6, 3};
    ImageEditorShapeContent ellipse;
    ellipse.kind = Kind::ellipse;
    // The path starts with the rectangle's corner radius and dashes, so any difference after the
    // update comes from its kind.
    ImageEditorShapeContent path = rectangle;
    path.kind = Kind::path;
    const QUuid a = doc.shape(rectangle);
    const QUuid b = doc.shape(path);
    const QUuid locked = doc.shape(ellipse, /*locked=*/true);
    // The custom name is there to be overwritten: the update names the layer after its kind again.
    doc.draft.layers.edit(std::ranges::find(doc.draft.layers, b, &ImageEditorLayer::id)).name =
        QStringLiteral("Renamed");
    doc.commit(a);
    // commit() selects a single layer, so the set is widened in a second write from a fresh copy.
    doc.draft = vm.document.get();
    doc.draft.selectedLayerIDs = {a, b, locked};
    vm.document = doc.draft;
    // 0.35 of a brush size of 1 would be 0.35, below the least stroke width of 1.
    vm.brush.brushSize = 1;
    vm.brush.opacity = 0.5;
    vm.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    const std::size_t steps = doc.steps();
    const double pathRadius = doc.content(b).cornerRadius;

    // The argument is the corner radius. 20 fits the 200 × 100 frame, whose limit is 50, so the
    // rectangle takes it unchanged.
    updateShapeLayers(vm, 20.0);
    EXPECT_EQ(doc.steps(), steps + 1);
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.layerShapeUpdateSelected"));
    // The count covers the layers that were restyled: the locked one is selected too but is not in
    // the 2.
    EXPECT_EQ(doc.status(), L10n::format(QStringLiteral("imageEditor.status.layerShapeUpdatedSelected"), qint64(2)));
    for (const QUuid& id : {a, b}) {
        EXPECT_EQ(doc.content(id).fillColor, (RGBAColor{0, 0, 1, 1}));
        EXPECT_EQ(doc.content(id).strokeWidth, 1) << "never thinner than a pixel here";
        EXPECT_DOUBLE_EQ(doc.content(id).strokeOpacity, 0.5);
        EXPECT_EQ(doc.content(id).strokeDashPattern, (std::vector<double>{6, 3}));
    }
    EXPECT_EQ(doc.content(a).cornerRadius, 20);
    EXPECT_EQ(doc.content(b).cornerRadius, pathRadius) << "a path keeps its corners";
    EXPECT_EQ(doc.content(locked).fillColor, ellipse.fillColor);
    const auto& all = layers();
    EXPECT_EQ(std::ranges::find(all, b, &ImageEditorLayer::id)->name, shapeName(Kind::path));

    doc.draft = vm.document.get();
    doc.draft.selectedLayerIDs = {locked};
    doc.draft.selectedLayerID = locked;
    vm.document = doc.draft;
    const std::size_t before = doc.steps();
    // With nothing but a locked shape selected, the update explains itself in the status and
    // records no step.
    updateShapeLayers(vm);
    EXPECT_EQ(doc.status(), text("imageEditor.status.shapeLayerLocked"));
    EXPECT_EQ(doc.steps(), before);
}

TEST_F(ShapeLayers, SelectingATextOrShapeLayerLoadsItsStyleIntoTheTools)
{
    ImageEditorTextContent text;
    // The spaces around the word show that the text reaches the tool untrimmed.
    text.text = QStringLiteral("  Hi  ");
    text.color = RGBAColor{0, 0, 1, 1};
    const ImageEditorLayer textLayer = ImageEditorLayer::text(QStringLiteral("Text"), text, 10, 10);
    doc.draft.layers.push_back(textLayer);
    ImageEditorShapeContent thick;
    thick.kind = Kind::rectangle;
    thick.strokeWidth = 7;
    thick.fillColor = RGBAColor{0, 1, 0, 1};
    thick.fillOpacity = 0.4;
    ImageEditorShapeContent thin = thick;
    thin.strokeWidth = 0.1;
    const QUuid thickID = doc.shape(thick);
    const QUuid thinID = doc.shape(thin);
    const ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("Pixels"), QSizeF(20, 20));
    doc.draft.layers.push_back(pixels);
    // Starts on the pixel layer, so the selections below are real changes of layer.
    doc.commit(pixels.id);

    selectLayer(vm, textLayer.id, false, false);
    EXPECT_EQ(vm.colors.foregroundColor.get(), (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(vm.textTool.textValue.get(), QStringLiteral("  Hi  "));
    selectLayer(vm, thickID, false, false);
    EXPECT_EQ(vm.colors.foregroundColor.get(), (RGBAColor{0, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(vm.brush.opacity.get(), 0.4);
    // The reverse of the width rule for new shapes: 7 / 0.35 = 20.
    EXPECT_NEAR(vm.brush.brushSize.get(), 20, 1e-9);
    selectLayer(vm, thinID, false, false);
    // 0.1 / 0.35 is about 0.29, which is raised to the smallest brush size, 1.
    EXPECT_EQ(vm.brush.brushSize.get(), 1);
    selectLayer(vm, pixels.id, false, false);
    EXPECT_EQ(vm.brush.brushSize.get(), 1) << "a pixel layer leaves the tools alone";
    EXPECT_EQ(vm.colors.foregroundColor.get(), (RGBAColor{0, 1, 0, 1}));
}

} // namespace
} // namespace nilt
