// Whether the transparency rows of the Layer and Select menus are available:
// the answer for every kind of layer, and what it reads again after an edit.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorViewModel.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace nilt {
namespace {

// Asks whether the selected layers' transparency can become a selection, and holds the answer
// against the selection actually made or against an expected value, over tables of layers on a 100
// by 80 canvas. Each case is put in the document, the question goes through the view model, and a
// pixel counts only above alpha 8, so 8 and 9 recur as the two sides of the line. Several tests
// also compare running counters around the question, pinning what the answer costs as well as what
// it is. A counter's span leaves out the making of the selection, which may draw on its own
// account. The scaled layers have their own test on a wider canvas.
class LayerTransparencyAvailability : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("transparency.png"), 100, 80};
    // Refers into the fixture, so it has to stay declared after it: members are initialised in
    // order of declaration, and model() needs a finished fixture.
    ImageEditorViewModel& viewModel = fixture.model();

    static ImageEditorLayer filled(const QRectF& frame, QColor color)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), frame.size());
        // The layer is made from a size alone, so its place on the canvas comes from this
        // assignment. The bitmap below has the frame's size in whole pixels, which draws one
        // bitmap pixel to one canvas pixel when the frame has whole numbers.
        layer.frame = frame;
        QImage bitmap(frame.size().toSize(), workingFormat);
        bitmap.fill(color);
        layer.image = PlatformImage(bitmap);
        return layer;
    }
    // `layers` alone, bottom first, the last one selected, under a spare
    // layer that no case selects.
    void show(std::vector<ImageEditorLayer> layers)
    {
        // Replaces whatever the case before left, so one document serves a whole table. The spare
        // layer goes in first and therefore has index 0, which is where moveSpareLayer looks for
        // it.
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.clear();
            d.layers.push_back(filled(QRectF(0, 0, 4, 4), Qt::blue));
            for (ImageEditorLayer& layer : layers)
                d.layers.push_back(std::move(layer));
            // Set after the layers are in, because the subject of a case is whichever came last. A
            // case that tests a group must therefore list its members first and the group at the
            // end.
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
    }
    // Recorded as the window records an edit.
    void edit(const std::function<void(ImageEditorDocument&)>& change)
    {
        // The change is made to the step's own document and reaches the undo history through
        // commit, so one call here is one step that a single undo takes back.
        ImageEditorEdit step(viewModel);
        change(step.document());
        step.commit(QStringLiteral("Edit"));
    }
    void moveSpareLayer()
    {
        // Shifts an unselected layer by one pixel. It is a real edit of the document, yet leaves
        // the selected layer as it was, which is what a remembered answer has to survive.
        edit([](ImageEditorDocument& d) { d.layers.edit(0).frame.translate(1, 0); });
    }
};

// Each case is asked three times: when first shown, after an unrelated edit, and after another,
// the last time also checking that no pixel was read. The first answer is compared with the
// selection too, so the table's expected values can't drift from what the command would select.
TEST_F(LayerTransparencyAvailability, EveryKindAnswersAsItsSelectionDoesBeforeAndAfterAnUnrelatedEdit)
{
    const QSizeF canvas(100, 80);
    ImageEditorTextContent text;
    text.text = QStringLiteral("Label");
    text.color = {1, 0, 0, 1};
    ImageEditorShapeContent shape;
    shape.fillColor = {0, 0, 1, 1};
    // Alpha 8 everywhere fails on its own, as the second case shows. Raising one pixel to 9 is
    // then all that separates the two cases, so the search must reach (57, 33) rather than judge
    // by a sample.
    ImageEditorLayer onePixel = filled(QRectF(0, 0, 100, 80), QColor(0, 0, 0, 8));
    onePixel.image.bitmap.setPixelColor(57, 33, QColor(0, 0, 0, 9));
    ImageEditorLayer hidden = filled(QRectF(10, 10, 20, 20), Qt::red);
    hidden.isVisible = false;
    // Fill opacity thins the pixels the selection is made of, as drawing
    // the layer does: none is left above the threshold at nothing.
    ImageEditorLayer unfilled = filled(QRectF(10, 10, 20, 20), Qt::red);
    unfilled.fillOpacity = 0;
    // Alpha 16 at half fill opacity comes to 8, which is at the threshold and not past it, so the
    // answer is no although the stored pixels would pass.
    ImageEditorLayer thinned = filled(QRectF(10, 10, 20, 20), QColor(0, 0, 0, 16));
    thinned.fillOpacity = 0.5;
    // Builds two members and their group, with the group last so that show selects it. Without
    // pixels the second member is still a full-size bitmap, of alpha 0, so the answer has to come
    // from its content and not from the presence of an image.
    const auto group = [&](bool withPixels) {
        ImageEditorLayer parent = ImageEditorLayer::group(QStringLiteral("Group"), canvas);
        ImageEditorLayer empty = ImageEditorLayer::make(QStringLiteral("Empty"), canvas);
        ImageEditorLayer full = filled(QRectF(0, 0, 100, 80), withPixels ? Qt::red : QColor(0, 0, 0, 0));
        empty.groupID = full.groupID = parent.id;
        return std::vector{std::move(empty), std::move(full), std::move(parent)};
    };
    const auto nested = [&](bool withPixels) {
        std::vector<ImageEditorLayer> layers = group(withPixels);
        ImageEditorLayer outer = ImageEditorLayer::group(QStringLiteral("Outer"), canvas);
        // The inner group is still the last element here, so it is the one put inside the outer
        // group. The outer group has to be appended after this line, or back() would name the
        // wrong layer.
        layers.back().groupID = outer.id;
        layers.push_back(std::move(outer));
        return layers;
    };
    // Clipped to the layer beneath it in the table. Over a base at (0, 0) to (20, 20) the two
    // frames don't meet and nothing shows; over a base at (50, 30) to (70, 50) they share the 10
    // by 10 pixels from (60, 40).
    ImageEditorLayer clipped = filled(QRectF(60, 40, 20, 20), Qt::red);
    clipped.isClippingMask = true;
    QImage smartPixels(30, 20, workingFormat);
    smartPixels.fill(Qt::green);

    // The expected answer is for the last layer of each list. The others are there as members or
    // as a clipping base, and the spare layer under them has opaque pixels that must not leak into
    // an answer.
    const struct {
        const char* name;
        std::vector<ImageEditorLayer> layers;
        bool available;
    } cases[] = {
        {"empty", {ImageEditorLayer::make(QStringLiteral("Empty"), canvas)}, false},
        {"all at the threshold", {filled(QRectF(0, 0, 100, 80), QColor(0, 0, 0, 8))}, false},
        {"one pixel past it", {onePixel}, true},
        {"pixels only off the canvas", {filled(QRectF(-30, 90, 20, 20), Qt::red)}, false},
        {"hidden", {hidden}, true},
        {"at fill opacity 0", {unfilled}, false},
        {"thinned to the threshold by fill opacity", {thinned}, false},
        {"group of an empty and a full layer", group(true), true},
        {"group of empty layers", group(false), false},
        {"group holding a group of an empty and a full layer", nested(true), true},
        {"group holding a group of empty layers", nested(false), false},
        {"clipped where its base is not", {filled(QRectF(0, 0, 20, 20), Qt::red), clipped}, false},
        {"clipped over its base", {filled(QRectF(50, 30, 20, 20), Qt::red), clipped}, true},
        {"text", {ImageEditorLayer::text(QStringLiteral("Text"), text, 10, 10)}, true},
        {"empty text", {ImageEditorLayer::text(QStringLiteral("Text"), ImageEditorTextContent{}, 10, 10)}, false},
        {"shape", {ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(20, 20, 30, 20))}, true},
        {"shape off the canvas",
         {ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(120, 20, 30, 20))},
         false},
        {"smart object",
         {ImageEditorLayer::smartObjectLayer(QStringLiteral("Smart"), PlatformImage(smartPixels), "s.png")},
         true},
        {"adjustment layer",
         {ImageEditorLayer::adjustmentLayer(QStringLiteral("Levels"), ImageEditorAdjustment{},
                                            ImageEditorAdjustmentSettings{}, canvas, 1)},
         false},
    };
    for (const auto& c : cases) {
        show(c.layers);
        EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), c.available) << c.name;
        EXPECT_EQ(layerTransparencySelections(viewModel).empty(), !c.available) << c.name;
        // The first edit freezes what the view model's layers hold; after
        // the second, nothing the selected layer depends on has changed.
        moveSpareLayer();
        EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), c.available) << c.name << ", after an edit";
        moveSpareLayer();
        // Taken after the second edit and before the third question, so any pixel that question
        // reads shows up as a difference.
        const std::uint64_t read = layerTransparencyPixelsRead();
        EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), c.available) << c.name << ", remembered";
        // A clipped layer is excused from the count alone. Its answer after the edits is still
        // checked above.
        if (!c.layers.back().isClippingMask) {
            EXPECT_EQ(layerTransparencyPixelsRead(), read) << c.name << ": read again after an unrelated edit";
        }
    }
}

// Pins the answer for masked layers together with the way it is reached: the count of layers drawn
// onto a canvas of their own must rise by exactly one or not at all, as each case says.
TEST_F(LayerTransparencyAvailability, MaskedLayersAnswerAsTheirDrawingDoesAndPixelLayersAreReadInPlace)
{
    // A mask of `value` where x < `split`, black beyond; alpha is what it shows.
    const auto masked = [&](const QRectF& frame, QColor content, int value, int split) {
        ImageEditorLayer layer = filled(frame, content);
        QImage mask(frame.size().toSize(), workingFormat);
        mask.fill(Qt::transparent);
        // Only alpha carries the mask's value; the pixels it leaves alone keep alpha 0 from the
        // fill above. The split is held to the mask's width, so a caller may pass 100 to mean
        // every column.
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < std::min(split, mask.width()); ++x)
                mask.setPixelColor(x, y, QColor(255, 255, 255, value));
        layer.setMask(PlatformImage(mask));
        return layer;
    };
    const QRectF whole(0, 0, 100, 80);
    // This mask would hide the whole layer if it were applied, so an available answer shows that
    // the switch below is honoured.
    ImageEditorLayer disabled = masked(whole, Qt::red, 0, 100);
    disabled.isMaskEnabled = false;
    ImageEditorLayer vectorMasked = filled(whole, Qt::red);
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.isPathClosed = true;
    path.pathPoints = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    vectorMasked.vectorMask = path;
    // Copied once the vector mask is on, and then given a path reaching past the canvas on every
    // side. Inverted, that path leaves nothing of the layer on the canvas, while the small path,
    // not inverted, leaves a corner of 10 by 20.
    ImageEditorLayer vectorHidden = vectorMasked;
    vectorHidden.isVectorMaskInverted = true;
    path.pathPoints = {{-10, -10}, {200, -10}, {200, 200}, {-10, 200}};
    vectorHidden.vectorMask = path;
    ImageEditorTextContent text;
    text.text = QStringLiteral("Label");
    text.color = {1, 0, 0, 1};
    ImageEditorShapeContent shape;
    shape.fillColor = {0, 0, 1, 1};
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), whole.size());
    // Shows a single column of the member, at x 0, so the group's answer hangs on the first pixel
    // of each row.
    ImageEditorLayer member = masked(whole, Qt::red, 255, 1);
    member.groupID = group.id;

    // The numbers sit on both sides of a limit. With the layer starting at x -50, a split of 50
    // shows columns up to canvas x -1 and a split of 51 adds canvas x 0. With content of alpha 17,
    // a mask of 120 gives 17 × 120 / 255, exactly 8, which isn't past the threshold.
    const struct {
        const char* name;
        std::vector<ImageEditorLayer> layers;
        bool available;
        // Drawn onto a canvas of its own, rather than read in place or
        // drawn over the pixels it covers alone.
        bool drawnWhole;
    } cases[] = {
        {"plain", {filled(whole, Qt::red)}, true, false},
        {"masked, part shown", {masked(whole, Qt::red, 255, 30)}, true, false},
        {"masked with an empty mask", {masked(whole, Qt::red, 0, 100)}, false, false},
        {"mask at the threshold", {masked(whole, Qt::red, 8, 100)}, false, false},
        {"mask one past it", {masked(whole, Qt::red, 9, 100)}, true, false},
        // 17 × 128 / 255 is 8.53: the painter rounds it past the threshold.
        {"a product rounded past the threshold", {masked(whole, QColor(0, 0, 0, 17), 128, 100)}, true, false},
        {"a product just under it", {masked(whole, QColor(0, 0, 0, 17), 120, 100)}, false, false},
        {"shown only off the canvas", {masked(QRectF(-50, 0, 100, 80), Qt::red, 255, 50)}, false, false},
        {"shown from the canvas's edge", {masked(QRectF(-50, 0, 100, 80), Qt::red, 255, 51)}, true, false},
        {"an empty mask turned off", {disabled}, true, false},
        {"vector mask", {vectorMasked}, true, false},
        {"vector mask hiding everything", {vectorHidden}, false, false},
        {"text", {ImageEditorLayer::text(QStringLiteral("Text"), text, 10, 10)}, true, false},
        {"shape", {ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(20, 20, 30, 20))}, true, false},
        {"group of a masked layer", {member, group}, true, true},
    };
    for (const auto& c : cases) {
        show(c.layers);
        // The counter runs on from case to case, so only its rise is compared. It is read again
        // before the selection is made, whose own drawing would otherwise be counted.
        const std::uint64_t drawn = layerTransparencySourcesDrawn();
        EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), c.available) << c.name;
        EXPECT_EQ(layerTransparencySourcesDrawn() - drawn, c.drawnWhole ? 1U : 0U) << c.name << ": layers drawn";
        // The selection itself is always read from the drawn layer.
        EXPECT_EQ(layerTransparencySelections(viewModel).empty(), !c.available) << c.name;
    }
}

TEST_F(LayerTransparencyAvailability, ShapesAndTextAnswerAsTheirDrawingOnTheCanvasDoesWithoutACanvasOfTheirOwn)
{
    // Drawn over the pixels they cover alone, between pixels and across the
    // canvas's edges: the selection, drawn onto the whole canvas, is the
    // answer. A plain shape whose middle lands on the canvas answers there,
    // without drawing the whole shape even at its own size.
    ImageEditorShapeContent shape;
    shape.fillColor = {0, 0, 1, 1};
    // An opacity of 0.04 is about 10 of 255 and passes the threshold; the 0.02 used for the shape
    // and layer fill opacities below is about 5 and doesn't.
    ImageEditorShapeContent faint = shape;
    faint.fillColor = {0, 0, 1, 0.04};
    ImageEditorShapeContent tooFaint = shape;
    tooFaint.fillOpacity = 0.02;
    ImageEditorShapeContent ellipse = shape;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    // With no fill, the ink is confined to a stroke 2 wide and the middle of the shape is empty. A
    // look at the middle finds nothing, so the whole shape has to be drawn to learn the answer.
    ImageEditorShapeContent outline = shape;
    outline.fillOpacity = 0;
    outline.strokeOpacity = 1;
    outline.strokeWidth = 2;
    // The path's points lie between 70 and 78 in a frame 79 high, so the middle of the frame holds
    // no ink although the shape has some.
    ImageEditorShapeContent low = shape;
    low.kind = ImageEditorShapeKind::path;
    low.isPathClosed = true;
    low.pathPoints = {{0, 70}, {20, 70}, {10, 78}};
    ImageEditorTextContent text;
    text.text = QStringLiteral("Label");
    text.color = {1, 0, 0, 1};
    ImageEditorLayer thinned = ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(20, 20, 30, 20));
    thinned.fillOpacity = 0.02;
    // The flag says whether the answer must come without rendering the whole layer. It isn't
    // simply whether the frame's centre is on the canvas: the shape over the right edge spans x
    // 89.5 to 119.5, with its centre at 104.5, and is still expected to answer without that.
    const struct {
        const char* name;
        ImageEditorLayer layer;
        bool atItsMiddle;
    } cases[] = {
        {"between pixels", ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(20.4, 10.6, 30, 20)), true},
        {"over the right edge", ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(89.5, 70.25, 30, 20)), true},
        {"over the top left", ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(-29.3, -19.7, 30, 20)), false},
        {"a pixel's part on the canvas", ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(99.6, 30, 5, 5)),
         false},
        {"a sliver off the canvas", ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(-4.6, 30, 5, 5)), false},
        {"an ellipse's corner on it", ImageEditorLayer::shape(QStringLiteral("S"), ellipse, QRectF(95, 75, 12, 12)),
         false},
        {"a frame of fractional size",
         ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(20.3, 10.6, 30.4, 20.2)), true},
        {"a faint fill", ImageEditorLayer::shape(QStringLiteral("S"), faint, QRectF(20.5, 20.5, 30, 20)), true},
        {"a fill too faint", ImageEditorLayer::shape(QStringLiteral("S"), tooFaint, QRectF(20.5, 20.5, 30, 20)), false},
        {"a fill opacity too low", thinned, false},
        {"an outline alone", ImageEditorLayer::shape(QStringLiteral("S"), outline, QRectF(20.5, 20.5, 30, 20)), false},
        {"pixels low in a tall frame", ImageEditorLayer::shape(QStringLiteral("S"), low, QRectF(10.5, 0.5, 20, 79)),
         false},
        {"text over the edge", ImageEditorLayer::text(QStringLiteral("T"), text, 85.5, 70), true},
    };
    for (const auto& c : cases) {
        show({c.layer});
        // Two costs are followed: drawing onto a canvas of its own, which no case may need, and
        // rendering the whole layer at its own size, which must happen exactly where the flag is
        // false. A case that became cheaper fails here as well, and its flag then has to change.
        const std::uint64_t drawn = layerTransparencySourcesDrawn();
        const std::uint64_t rendered = layerTransparencyLayersRendered();
        // Kept in a local so that both counters are compared before the selection is made for the
        // last check.
        const bool available = isLayerTransparencySelectionAvailable(viewModel);
        EXPECT_EQ(layerTransparencySourcesDrawn(), drawn) << c.name << ": drawn onto a canvas of its own";
        EXPECT_EQ(layerTransparencyLayersRendered() == rendered, c.atItsMiddle) << c.name << ": rendered whole";
        EXPECT_EQ(available, !layerTransparencySelections(viewModel).empty()) << c.name;
    }
}

TEST_F(LayerTransparencyAvailability, TextAnswersAsItsWholeDrawingDoesMostlyFromAFewOfItsRowsAlone)
{
    // Of sizes, colours and places: the selection, drawn onto the whole
    // canvas, is the answer. A text whose glyphs' ink lands well on the
    // canvas answers from a band of its rows drawn alone, without drawing
    // the whole text even at its own size.
    const auto text = [](double size, RGBAColor color, const char* words = "Label") {
        ImageEditorTextContent content;
        content.text = QString::fromLatin1(words);
        content.fontSize = size;
        content.color = color;
        return content;
    };
    const RGBAColor red{1, 0, 0, 1};
    // Moved between pixels and grown or shrunk by `grown` points a side.
    const auto framed = [&](ImageEditorLayer layer, QPointF at, double grown) {
        layer.frame = QRectF(at, layer.frame.size() + QSizeF(grown, grown));
        return layer;
    };
    // Same text, size and colour as a plain case that answers from its rows. The enabled stroke is
    // the difference, and it sends the answer to the whole drawing.
    ImageEditorLayer styled = ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 10, 10);
    styled.style.edit().strokeWidth = 3;
    styled.style.edit().strokeEnabled = true;
    // No expected answer is listed, because the selection supplies it. The flag is about cost
    // alone: false means that the whole text must be rendered, whether pixels are then found, as
    // they may be under a stroke, or not, as with a colour of opacity 0.02, about 5 of 255.
    const struct {
        const char* name;
        ImageEditorLayer layer;
        bool fromItsRows;
    } cases[] = {
        {"small", ImageEditorLayer::text(QStringLiteral("T"), text(12, red), 10, 10), true},
        {"large", ImageEditorLayer::text(QStringLiteral("T"), text(48, red), 2, 2), true},
        {"between pixels", ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 10.4, 20.7), true},
        {"a faint colour", ImageEditorLayer::text(QStringLiteral("T"), text(20, {0, 0, 1, 0.1}), 10, 10), true},
        {"a colour too faint", ImageEditorLayer::text(QStringLiteral("T"), text(20, {0, 0, 1, 0.02}), 10, 10), false},
        {"tiny", ImageEditorLayer::text(QStringLiteral("T"), text(3, red), 10, 10), true},
        {"over the right edge", ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 85.5, 30), true},
        {"over the bottom right", ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 96.5, 76.5), false},
        {"off the top left", ImageEditorLayer::text(QStringLiteral("T"), text(20, red), -80, -40), false},
        {"a fractional frame",
         framed(ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 0, 0), QPointF(10.3, 10.6), 0.7), true},
        {"a frame grown by a third",
         framed(ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 0, 0), QPointF(10.3, 10.6), 12), false},
        {"a frame far from its size",
         framed(ImageEditorLayer::text(QStringLiteral("T"), text(20, red), 0, 0), QPointF(10, 10), -40), false},
        {"with a stroke effect", styled, false},
        {"spaces alone", ImageEditorLayer::text(QStringLiteral("T"), text(20, red, "   "), 10, 10), false},
    };
    for (const auto& c : cases) {
        show({c.layer});
        const std::uint64_t rendered = layerTransparencyLayersRendered();
        const bool available = isLayerTransparencySelectionAvailable(viewModel);
        // An equality, so it holds both ways: rows that should be enough must not lead to a whole
        // rendering, and a case marked false must not be answered without one.
        EXPECT_EQ(layerTransparencyLayersRendered() == rendered, c.fromItsRows) << c.name << ": rendered whole";
        EXPECT_EQ(available, !layerTransparencySelections(viewModel).empty()) << c.name;
    }
}

TEST_F(LayerTransparencyAvailability, TextAtTheCanvasEdgesAnswersAsItsDrawingThere)
{
    // Small texts a fraction of a pixel on and off each edge, at their own
    // size and a little grown: only ink that lands on the canvas however the
    // painter samples the drawing may answer.
    for (const double size : {4.0, 9.0, 16.0}) {
        ImageEditorTextContent content;
        content.text = QStringLiteral("il");
        content.fontSize = size;
        content.color = {0, 0, 0, 1};
        const ImageEditorLayer text = ImageEditorLayer::text(QStringLiteral("T"), content, 0, 0);
        // The size the text gets by itself. The frames below grow from it, and the places for the
        // top and left edges are counted back from the grown size, so the far side of the frame
        // lands where it is wanted.
        const QSizeF own = text.frame.size();
        for (const double grown : {0.0, 0.4, 1.5}) {
            const QSizeF frame = own + QSizeF(grown, grown);
            for (const double inset : {-1.5, -1.25, -0.75, -0.5, -0.25, 0.0, 0.25, 0.5, 0.75, 1.25, 1.5}) {
                // A larger inset moves the text further onto the canvas. At the top left the
                // frame's far corner is at inset + 1, so -1.5 ends it at -0.5, off the canvas, and
                // 0.25 leaves 1.25 on it. At the bottom right it starts at 99 - inset, so -1.5
                // gives 100.5, past the edge. The other two places try the left and the bottom
                // edge alone.
                const QPointF places[] = {{inset - frame.width() + 1, inset - frame.height() + 1},
                                          {100 - 1 - inset, 80 - 1 - inset},
                                          {inset - frame.width() + 2, 40},
                                          {50, 80 - 2 - inset}};
                for (const QPointF at : places) {
                    ImageEditorLayer placed = text;
                    placed.frame = QRectF(at, frame);
                    show({placed});
                    // Both kinds of mistake fail here: offering a selection that turns out empty,
                    // and refusing one that has pixels. The message gives size, growth and place,
                    // since the loops have no names for their cases.
                    EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel),
                              !layerTransparencySelections(viewModel).empty())
                        << size << " grown " << grown << " at " << at.x() << ", " << at.y();
                }
            }
        }
    }
}

TEST_F(LayerTransparencyAvailability, SmallShapesAtTheCanvasEdgesAnswerAsTheirDrawingThere)
{
    // Read at a few pixels of their own drawing, small shapes (of whole and
    // fractional sizes) a fraction of a pixel on and off each edge: only
    // pixels that land on the canvas however the painter samples the drawing
    // may answer.
    for (const ImageEditorShapeKind kind : {ImageEditorShapeKind::rectangle, ImageEditorShapeKind::ellipse}) {
        ImageEditorShapeContent shape;
        shape.kind = kind;
        shape.fillColor = {0, 0, 1, 1};
        // The smallest size leaves hardly any pixels clear of the edge, and 9.6 by 7.3 ends
        // between pixels wherever it starts on a whole one, so rounding of the frame is tested
        // along with its place.
        for (const QSizeF size : {QSizeF(2, 2), QSizeF(5, 3), QSizeF(9.6, 7.3), QSizeF(12, 12)}) {
            for (const double inset : {-1.75, -1.5, -1.25, -0.75, -0.5, -0.25, 0.0, 0.25, 0.5, 0.75, 1.25, 1.5}) {
                // As for the texts, the inset is how far past one pixel the shape reaches onto the
                // canvas. At -1.75 the far corner of the first place is at -0.75 and nothing
                // lands; at 0 exactly one pixel's width does.
                const QPointF places[] = {{inset - size.width() + 1, inset - size.height() + 1},
                                          {100 - 1 - inset, 80 - 1 - inset},
                                          {inset - size.width() + 1, 40},
                                          {50, 80 - 1 - inset}};
                for (const QPointF at : places) {
                    show({ImageEditorLayer::shape(QStringLiteral("S"), shape, QRectF(at, size))});
                    EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel),
                              !layerTransparencySelections(viewModel).empty())
                        << int(kind) << " of " << size.width() << " x " << size.height() << " at " << at.x() << ", "
                        << at.y();
                }
            }
        }
    }
}

TEST_F(LayerTransparencyAvailability, AnEditOfTheLayerItselfIsReadAgain)
{
    // Painted in place, recorded, and moved off the canvas: each changes
    // the answer, whatever was remembered before.
    show({filled(QRectF(0, 0, 100, 80), QColor(0, 0, 0, 0))});
    EXPECT_FALSE(isLayerTransparencySelectionAvailable(viewModel));
    // Sets the last pixel of the canvas, (99, 79), without going through edit, so the change isn't
    // recorded as a step. The answer remembered just above was no, and it has to give way all the
    // same.
    fixture.editDocument(
        [](ImageEditorDocument& d) { d.layers.editBack().image.bitmap.setPixelColor(99, 79, Qt::red); });
    EXPECT_TRUE(isLayerTransparencySelectionAvailable(viewModel));
    edit([](ImageEditorDocument& d) { d.layers.editBack().image.bitmap.fill(Qt::transparent); });
    EXPECT_FALSE(isLayerTransparencySelectionAvailable(viewModel));
    edit([](ImageEditorDocument& d) { d.layers.editBack().image.bitmap.fill(Qt::red); });
    EXPECT_TRUE(isLayerTransparencySelectionAvailable(viewModel));
    // The canvas's last column is 99, so a left edge at 100 is the nearest place where the layer
    // shows nothing. Its pixels stay red: only the frame can tell that the answer has changed.
    edit([](ImageEditorDocument& d) { d.layers.editBack().frame.moveTo(100, 0); });
    EXPECT_FALSE(isLayerTransparencySelectionAvailable(viewModel));
    // Takes back the move alone. The red fill was an earlier step and stays, so the layer is on
    // the canvas with pixels again and the answer for the old place mustn't linger.
    viewModel.undo();
    EXPECT_TRUE(isLayerTransparencySelectionAvailable(viewModel));

    ImageEditorTextContent text;
    text.text = QStringLiteral("Label");
    text.color = {1, 0, 0, 1};
    show({ImageEditorLayer::text(QStringLiteral("Text"), text, 10, 10)});
    // Records an unrelated step before the text is first asked about, so the move below is tested
    // against an answer given for a document that has already been through an edit.
    moveSpareLayer();
    EXPECT_TRUE(isLayerTransparencySelectionAvailable(viewModel));
    edit([](ImageEditorDocument& d) { d.layers.editBack().frame.moveTo(-500, 0); });
    EXPECT_FALSE(isLayerTransparencySelectionAvailable(viewModel)) << "a text layer moved off the canvas";
}

TEST_F(LayerTransparencyAvailability, OnePixelPastTheThresholdIsFoundAtAnyPlaceInARow)
{
    // Pixels are read two at a time: every place in rows of odd and even
    // widths, on the canvas from its first column or its second.
    for (const int width : {1, 2, 3, 7}) {
        // At -1 the first column falls off the canvas and the reading starts at the bitmap's
        // second, which shifts how columns pair up. A layer one pixel wide is then wholly outside,
        // and no alpha makes it available.
        for (const int left : {0, -1}) {
            for (int x = 0; x < width; ++x) {
                for (const int alpha : {8, 9, 255}) {
                    ImageEditorLayer layer = filled(QRectF(left, 0, width, 2), QColor(0, 0, 0, 8));
                    // The pixel is in the second of two rows, so a search that stops after the
                    // first misses it. For example, left -1 with x 0 and alpha 255 is canvas
                    // column -1 and must not count, while x 1 with alpha 9 is column 0 and must.
                    layer.image.bitmap.setPixelColor(x, 1, QColor(0, 0, 0, alpha));
                    show({std::move(layer)});
                    EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), alpha > 8 && x + left >= 0)
                        << "width " << width << ", left " << left << ", x " << x << ", alpha " << alpha;
                }
            }
        }
    }
}

// Layers drawn scaled, as every layer is after an image size, on a canvas
// wide enough that their first rows are drawn apart: each answer as the
// whole drawing's selection gives, with no whole drawing where those rows
// answer. Single pixels, some of which the scaled drawing steps over, pin
// that the band holds the whole drawing's own pixels.
TEST(LayerTransparencyAvailabilityScaled, TheFirstRowsAnswerAsTheWholeDrawingDoes)
{
    test::ViewModelFixture fixture(QStringLiteral("scaled.png"), 1024, 600);
    ImageEditorViewModel& viewModel = fixture.model();
    const auto scaled = [](QSize pixels, const QRectF& frame, QColor fill, std::vector<QPoint> passing = {}) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Scaled"), QSizeF(pixels));
        QImage bitmap(pixels, workingFormat);
        bitmap.fill(fill);
        // Alpha 9 is the least that passes, so a listed pixel counts only if the scaled drawing
        // takes it over as it is; blended with clear neighbours it would fall to the threshold or
        // below.
        for (const QPoint& at : passing)
            bitmap.setPixelColor(at, QColor(0, 0, 0, 9));
        layer.image = PlatformImage(bitmap);
        layer.frame = frame;
        return layer;
    };
    // Three columns wide, on every third row from `first`: a third of the
    // size, the drawing reads one row in three, from the first.
    const auto everyThirdRow = [](int first) {
        // Three neighbouring columns are set so that a drawing that reads one column in three
        // meets one of them wherever it starts. That leaves the row as the only thing that decides
        // whether the pixels are seen.
        std::vector<QPoint> pixels;
        for (int y = first; y < 1200; y += 3)
            for (int x = 300; x < 303; ++x)
                pixels.emplace_back(x, y);
        return pixels;
    };
    const QSize large(2048, 1200);
    const QRectF half(0, 0, 1024, 600);
    // 1200 rows drawn on 400 is three to one, as is the width. The offset of half a pixel across
    // and a quarter down keeps the frame off the grid, so the band of first rows has to sample
    // just as the whole drawing does there.
    const QRectF third(0.5, 0.25, 2048 / 3.0, 400);
    // Halving takes (40, 40) to (20, 20), among the first rows, while (41, 41) is stepped over and
    // sends the answer to the whole drawing. The pixel at (700, 1100) lands on row 550 of 600,
    // well below the band.
    const struct {
        const char* name;
        ImageEditorLayer layer;
        bool drawnWhole;
    } cases[] = {
        {"halved", scaled(large, half, QColor(0, 0, 0, 128)), false},
        {"a third, off the pixel grid", scaled(large, third, QColor(0, 0, 0, 128)), false},
        {"halved, empty", scaled(large, half, Qt::transparent), true},
        {"halved, pixels below the first rows", scaled(large, half, Qt::transparent, {{700, 1100}}), true},
        {"halved, a pixel on an even row and column", scaled(large, half, Qt::transparent, {{40, 40}}), false},
        {"halved, a pixel on an odd row and column", scaled(large, half, Qt::transparent, {{41, 41}}), true},
        {"a third, pixels on rows it steps over", scaled(large, third, Qt::transparent, everyThirdRow(1)), true},
        {"a third, pixels on rows it draws", scaled(large, third, Qt::transparent, everyThirdRow(0)), false},
    };
    for (const auto& c : cases) {
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.clear();
            d.layers.push_back(c.layer);
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
        const std::uint64_t drawn = layerTransparencySourcesDrawn();
        const std::uint64_t pixels = layerTransparencyPixelsDrawn();
        const bool available = isLayerTransparencySelectionAvailable(viewModel);
        EXPECT_EQ(layerTransparencySourcesDrawn() - drawn, c.drawnWhole ? 1U : 0U) << c.name << ": drawn whole";
        // The band may cost at most half the canvas, 307,200 pixels. The limit applies to the
        // cases drawn whole too, and a full canvas is 614,400, so this counter is expected to stay
        // clear of the whole drawing, which the check above follows.
        EXPECT_LE(layerTransparencyPixelsDrawn() - pixels, 1024U * 600U / 2) << c.name << ": first rows drawn";
        EXPECT_EQ(available, !layerTransparencySelections(viewModel).empty()) << c.name;
    }
}

// Compares a group's answer with the selection made from it, and for the cases marked so insists
// that no composite of the whole canvas was made on the way.
TEST_F(LayerTransparencyAvailability, GroupsAnswerAsTheirCompositeMostlyWithoutMakingIt)
{
    const QSizeF canvas(100, 80);
    // `members` inside one group, bottom first, with the group last.
    const auto grouped = [&](
                             std::vector<ImageEditorLayer> members,
                             const std::function<void(ImageEditorLayer&)>& set = [](ImageEditorLayer&) {}) {
        // The group's own settings are applied through the callback, which does nothing unless
        // given. Members get the group's id and the group goes last, where show selects it.
        ImageEditorLayer parent = ImageEditorLayer::group(QStringLiteral("Group"), canvas);
        set(parent);
        for (ImageEditorLayer& member : members)
            member.groupID = parent.id;
        members.push_back(std::move(parent));
        return members;
    };
    // Works on its own copy of the layer and returns it, so the shared red and clear layers can be
    // varied in one case without changing the next.
    const auto with = [](ImageEditorLayer layer, const std::function<void(ImageEditorLayer&)>& set) {
        set(layer);
        return layer;
    };
    const ImageEditorLayer red = filled(QRectF(10, 10, 20, 20), Qt::red);
    const ImageEditorLayer clear = filled(QRectF(0, 0, 100, 80), QColor(0, 0, 0, 0));
    const ImageEditorLayer faint = filled(QRectF(0, 0, 100, 80), QColor(0, 0, 0, 8));
    const ImageEditorLayer levels = ImageEditorLayer::adjustmentLayer(QStringLiteral("Levels"), ImageEditorAdjustment{},
                                                                      ImageEditorAdjustmentSettings{}, canvas, 1);
    const ImageEditorLayer fill = ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), canvas, 1, 0, 0);
    const auto hide = [](ImageEditorLayer& l) { l.isVisible = false; };

    // The flag allows a composite and doesn't demand one: a case marked true is checked for its
    // answer alone. Cases marked false include groups with nothing to show, such as one whose
    // members are all hidden, so a no must also be reached without a composite there.
    const struct {
        const char* name;
        std::vector<ImageEditorLayer> layers;
        bool composites;
    } cases[] = {
        {"empty group", grouped({}), false},
        {"group of hidden layers", grouped({with(red, hide), with(fill, hide)}), false},
        {"hidden group", grouped({red}, hide), false},
        {"group of a transparent and a full layer", grouped({clear, red}), false},
        {"full layer under a transparent one", grouped({red, clear}), false},
        {"group of transparent layers", grouped({clear, faint}), true},
        {"group of a fill layer", grouped({fill}), true},
        {"fill layer over a full layer", grouped({red, fill}), false},
        {"adjustment layer over a full layer", grouped({red, levels}), true},
        {"adjustment layer alone", grouped({levels}), true},
        {"full layer at half opacity", grouped({with(red, [](ImageEditorLayer& l) { l.opacity = 0.5; })}), true},
        {"half-opacity group", grouped({red}, [](ImageEditorLayer& l) { l.opacity = 0.5; }), true},
        {"full layer off the canvas", grouped({filled(QRectF(-30, 90, 20, 20), Qt::red)}), true},
        {"multiplied layer over a full one",
         grouped({red, with(red, [](ImageEditorLayer& l) { l.blendMode = ImageEditorBlendMode::multiply; })}), true},
        {"a pixel layer", {red}, false},
        {"a transparent pixel layer", {clear}, false},
    };
    for (const auto& c : cases) {
        show(c.layers);
        const std::int64_t before = wholeCanvasCompositesMade();
        const bool available = isLayerTransparencySelectionAvailable(viewModel);
        // Worked out before the next line makes the selection, so composites made for that aren't
        // charged to the question.
        const std::int64_t made = wholeCanvasCompositesMade() - before;
        EXPECT_EQ(available, !layerTransparencySelections(viewModel).empty()) << c.name;
        if (!c.composites) {
            EXPECT_EQ(made, 0) << c.name << ": a composite made to find a pixel";
        }
    }
}

} // namespace
} // namespace nilt
