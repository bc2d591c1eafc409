/*
 * Checks how layers are turned into plain pixels, once for each of several targets. Some tests go
 * through rasterizeLayers() on the selection and look at the document, the undo stack, the history
 * title and the status. Others call the functions that convert a single layer and look at the
 * result alone. A rule recurs in them: a setting that has been baked into pixels or a mask goes
 * back to its neutral value, because the layer would otherwise apply it twice.
 */
#include "layers/ImageEditorLayerRasterize.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Target = ImageEditorRasterizeTarget;

struct RasterEditor {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(40, 30));
    // Bound to the object that viewModel owns, so viewModel has to stay declared first: members
    // are initialised in the order of their declaration.
    ImageEditorViewModel& vm = *viewModel;

    // Puts the layer on top of the stack. After clearSelection() the first selected layer becomes
    // the active one, and further selected layers join the selection without taking its place.
    QUuid add(ImageEditorLayer layer, bool selected = true)
    {
        ImageEditorDocument document = vm.document.get();
        if (selected)
            document.selectedLayerIDs.insert(layer.id);
        if (document.selectedLayerIDs.size() == 1 || !document.selectedLayerID)
            document.selectedLayerID = layer.id;
        document.layers.push_back(layer);
        vm.document = std::move(document);
        return layer.id;
    }
    // The tests call this first so that the selection holds their own layers alone and nothing
    // chosen in the starter document is rasterized or counted with them.
    void clearSelection()
    {
        ImageEditorDocument document = vm.document.get();
        document.selectedLayerIDs.clear();
        document.selectedLayerID.reset();
        vm.document = std::move(document);
    }
    // Returns a copy, which stays valid when the document is replaced. An unknown id gives a
    // default-made layer.
    ImageEditorLayer layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& layer : vm.document.get().layers) {
            if (layer.id == id)
                return layer;
        }
        return {};
    }
};

ImageEditorLayer textLayer(const char* name)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hi");
    return ImageEditorLayer::textLayer(name, content, QSizeF(20, 10));
}

TEST(Rasterize, LockedLayersAreLeftOutAndTheCountPicksTheKeys)
{
    RasterEditor e;
    e.clearSelection();
    const QUuid free = e.add(textLayer("T1"));
    ImageEditorLayer locked = textLayer("T2");
    locked.locksPixels = true;
    const QUuid lockedID = e.add(locked);
    const size_t undoDepth = e.vm.undoStack.size();
    rasterizeLayers(e.vm, Target::type);
    // Both layers are selected, but the locked one is passed over without stopping the command.
    // One layer was converted, so the history and the status use the wording for a single layer.
    EXPECT_TRUE(e.layer(free).kind.isPixel());
    EXPECT_TRUE(e.layer(lockedID).isTextLayer());
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth + 1);
    EXPECT_EQ(e.vm.document.get().history.back().title, L10n::string("imageEditor.history.layerRasterize"));
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.layerRasterized"));

    RasterEditor three;
    three.clearSelection();
    for (const char* name : {"A", "B", "C"})
        three.add(textLayer(name));
    rasterizeLayers(three.vm, Target::layer);
    EXPECT_EQ(three.vm.document.get().history.back().title, L10n::string("imageEditor.history.layerRasterizeSelected"));
    // Three layers converted in one command switch to the wording for several, and the status
    // takes the number.
    EXPECT_EQ(three.vm.workspace.statusText.get(), L10n::format("imageEditor.status.layerRasterizedSelected", 3));
}

TEST(Rasterize, NoCandidateFailsWithoutAnUndoStep)
{
    RasterEditor e;
    e.clearSelection();
    ImageEditorLayer group = ImageEditorLayer::group("G", QSizeF(40, 30));
    // The text has no lock of its own. It is held by the lock on the group named in its groupID,
    // although that group is not selected.
    group.locksPixels = true;
    ImageEditorLayer text = textLayer("T");
    text.groupID = group.id;
    e.add(text);
    e.add(group, false);
    EXPECT_FALSE(canRasterizeSelectedLayers(e.vm, Target::type));
    const size_t undoDepth = e.vm.undoStack.size();
    rasterizeLayers(e.vm, Target::type);
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.operationFailed"));
    EXPECT_EQ(e.vm.undoStack.size(), undoDepth);
}

TEST(Rasterize, AClosedVectorMaskFoldsIntoTheRasterMask)
{
    RasterEditor e;
    e.clearSelection();
    ImageEditorLayer layer = ImageEditorLayer::make("P", QSizeF(10, 10));
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::path;
    // Three anchors make a closed triangle over half of the 10 x 10 layer. The path has to be
    // closed to have an inside that a raster mask can show.
    mask.pathAnchors = {{QPointF(0, 0), {}, {}}, {QPointF(10, 0), {}, {}}, {QPointF(0, 10), {}, {}}};
    mask.isPathClosed = true;
    layer.vectorMask = mask;
    layer.maskDensity = 0.5;
    const QUuid id = e.add(layer);
    ASSERT_TRUE(canRasterizeSelectedLayers(e.vm, Target::layer));
    rasterizeLayers(e.vm, Target::layer);
    const ImageEditorLayer done = e.layer(id);
    EXPECT_FALSE(done.vectorMask);
    ASSERT_TRUE(done.mask);
    // Density and feather come back neutral, 1 and 0, so the new raster mask is used as it stands.
    EXPECT_EQ(done.maskDensity, 1);
    EXPECT_EQ(done.maskFeather, 0);

    ImageEditorLayer open = layer;
    // The first layer is still in the document, so the copy needs an id of its own. Apart from its
    // path it is a plain pixel layer, so with the path open there is nothing to rasterize.
    open.id = QUuid::createUuid();
    open.vectorMask.edit().isPathClosed = false;
    e.clearSelection();
    e.add(open);
    EXPECT_FALSE(canRasterizeSelectedLayers(e.vm, Target::layer));
}

TEST(Rasterize, ASmartObjectTakesItsPlacedSize)
{
    QImage pixels(400, 200, workingFormat);
    pixels.fill(Qt::blue);
    ImageEditorLayer smart = ImageEditorLayer::smartObjectLayer("S", PlatformImage(pixels), "s.png");
    // The bitmap takes whole pixels, 100.4 x 50.5 rounded to 100 x 51, while the frame keeps its
    // fractions.
    smart.frame = QRectF(0, 0, 100.4, 50.5);
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::path;
    mask.pathAnchors = {{QPointF(400, 200), {}, {}}};
    smart.vectorMask = mask;
    const ImageEditorLayer flat = rasterizedSmartObjectLayer(smart);
    EXPECT_EQ(flat.image.bitmap.size(), QSize(100, 51));
    EXPECT_TRUE(flat.kind.isPixel());
    EXPECT_EQ(flat.frame, smart.frame);
    // Mask anchors follow the bitmap and not the frame: 400 x 100/400 = 100 and 200 x 51/200 = 51,
    // where scaling by the frame would give 100.4 and 50.5.
    EXPECT_NEAR(flat.vectorMask->pathAnchors[0].point.x(), 100, 1e-9); // x 0.25
    EXPECT_NEAR(flat.vectorMask->pathAnchors[0].point.y(), 51, 1e-9); // y 0.255
}

TEST(Rasterize, LayerStyleBakesTheEffectsAndResetsTheStyle)
{
    RasterEditor e;
    e.clearSelection();
    ImageEditorLayer plain = ImageEditorLayer::make("plain", QSizeF(10, 10));
    plain.style.edit().effectsEnabled = true;
    e.add(plain);
    EXPECT_FALSE(canRasterizeSelectedLayers(e.vm, Target::layerStyle)); // the master switch alone is no effect

    ImageEditorLayer shadowed = ImageEditorLayer::make("shadow", QSizeF(10, 10));
    QImage pixels(10, 10, workingFormat);
    pixels.fill(Qt::red);
    shadowed.image = PlatformImage(pixels);
    shadowed.frame = QRectF(10, 10, 10, 10);
    shadowed.style.edit().shadowEnabled = true;
    shadowed.fillOpacity = 0.5;
    e.clearSelection();
    const QUuid id = e.add(shadowed);
    rasterizeLayers(e.vm, Target::layerStyle);
    const ImageEditorLayer done = e.layer(id);
    EXPECT_FALSE(done.style->shadowEnabled);
    // The 0.5 is part of the baked pixels now, so the layer returns to full fill opacity.
    EXPECT_EQ(done.fillOpacity, 1);
    EXPECT_TRUE(RectMath::containsRect(done.frame, QRectF(10, 10, 10, 10)));
    // The shadow falls partly outside the old 10 x 10 frame, so the frame grows to hold it and
    // still contains the old one.
    EXPECT_GT(done.frame.width(), 10);
    EXPECT_EQ(e.vm.workspace.statusText.get(), L10n::string("imageEditor.status.layerStyleRasterized"));
}

TEST(Rasterize, FillContentOfAShapeKeepsItsOutlineAsAVectorMask)
{
    ImageEditorShapeContent rect;
    rect.kind = ImageEditorShapeKind::rectangle;
    const ImageEditorShapeContent outline = fillOutlineVectorMask(rect, QSizeF(20, 10));
    EXPECT_EQ(outline.kind, ImageEditorShapeKind::path);
    EXPECT_TRUE(outline.isPathClosed);
    ASSERT_EQ(outline.resolvedPathAnchors().size(), 4u);
    // The bitmap holds the fill and any stroke whole: the outline is its edge,
    // an invisible stroke taking no room.
    EXPECT_EQ(outline.resolvedPathAnchors()[0].point, QPointF(0, 0));
    // The corners run round the rectangle, so the third anchor lies opposite the first, at the
    // full width and height.
    EXPECT_EQ(outline.resolvedPathAnchors()[2].point, QPointF(20, 10));
    ImageEditorShapeContent ellipse;
    ellipse.kind = ImageEditorShapeKind::ellipse;
    // An ellipse becomes a path of 64 anchors.
    EXPECT_EQ(fillOutlineVectorMask(ellipse, QSizeF(20, 10)).resolvedPathAnchors().size(), 64u);

    ImageEditorLayer shape = ImageEditorLayer::shape("R", rect, QRectF(0, 0, 20, 10));
    RasterEditor e;
    // The shape is handed over directly and is not part of the editor's document. With fillContent
    // its outline survives as an enabled vector mask, while the shape target gives the same layer
    // no vector mask.
    const ImageEditorLayer filled = rasterizedLayer(e.vm, shape, Target::fillContent);
    EXPECT_TRUE(filled.kind.isPixel());
    EXPECT_TRUE(filled.vectorMask && filled.isVectorMaskEnabled);
    EXPECT_FALSE(rasterizedLayer(e.vm, shape, Target::shape).vectorMask);
}

} // namespace
} // namespace nilt
