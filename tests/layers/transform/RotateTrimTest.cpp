// Turns by a given angle, the visible-pixel box of a layer and the trim.
#include "XformTestSupport.h"

#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorShapePointMapping.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformContentFrames.h"
#include "layers/ImageEditorLayerFlipFit.h"
#include "layers/ImageEditorLayerTrim.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/L10n.h"
#include "render/ImageEditorLayerContent.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using test::expectRect;
using test::XformFixture;

// The expected texts go through the same L10n lookup by key, so the checks hold whatever wording
// the strings have.
QString rotateTrimText(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// Our y grows downwards: a positive angle, and "right", turn clockwise on
// screen, so the left end of a bar ends up on top.
TEST(LayerRotateCommand, QuarterAndHalfTurnsPinTheirDirectionOnScreen)
{
    struct Case {
        // A plain function pointer lets the three commands share one test body.
        bool (*command)(ImageEditorViewModel&);
        QStringList expected;
    };
    // The bar reads R then B from left to right. A right turn puts R on top, a left turn puts B on
    // top, and a half turn only swaps the ends.
    const Case cases[] = {
        {rotateSelectedLayersRight90, {"R", "B"}},
        {rotateSelectedLayersLeft90, {"B", "R"}},
        {rotateSelectedLayers180, {"BR"}},
    };
    for (const Case& c : cases) {
        XformFixture f;
        // One pixel per point, so a quarter turn lands on whole pixels and the letters stay
        // readable.
        ImageEditorLayer bar = XformFixture::layer("Bar", XformFixture::pixels({"RB"}), QRectF(100, 100, 2, 1));
        f.setLayers({bar}, {bar.id});
        ASSERT_TRUE(c.command(f.model()));
        // The layer is looked up after the command, because the local copy still holds the
        // unturned pixels.
        const ImageEditorLayer& turned = f.find(bar.id);
        EXPECT_EQ(XformFixture::letters(turned.image), c.expected);
        EXPECT_EQ(f.model().document.get().history.back().title, rotateTrimText("imageEditor.history.layerRotate"));
        EXPECT_EQ(f.status(), rotateTrimText("imageEditor.status.layerRotated"));
    }
}

TEST(LayerRotateCommand, TinyAndNonFiniteAnglesDoNothingAndAWholeTurnIsATurn)
{
    XformFixture f;
    ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels({"RB"}), QRectF(0, 0, 20, 10));
    f.setLayers({layer}, {layer.id});
    const std::size_t entries = f.historySize();
    // An angle this small is refused: the command returns false and writes no history entry.
    EXPECT_FALSE(rotateSelectedLayers(f.model(), 0.01));
    // NaN compares false with every number, so a plain less-than check for small angles would let
    // it through. That makes it a case of its own.
    EXPECT_FALSE(rotateSelectedLayers(f.model(), qQNaN()));
    EXPECT_EQ(f.historySize(), entries);
    // 360 is not reduced to 0 first. The picture may look the same, but the command reports
    // success and adds one entry.
    EXPECT_TRUE(rotateSelectedLayers(f.model(), 360));
    EXPECT_EQ(f.historySize(), entries + 1);
}

TEST(LayerRotateCommand, TextLayersTurnTheirStoredImageOnly)
{
    XformFixture f;
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hi");
    ImageEditorLayer label = ImageEditorLayer::textLayer("Label", content, QSizeF(40, 20));
    label.frame = QRectF(0, 0, 40, 20);
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::path;
    // The triangle has no symmetry, so turning the mask along with the image would change its
    // points and fail the equality below.
    mask.pathPoints = {QPointF(0, 0), QPointF(40, 0), QPointF(0, 20)};
    label.vectorMask = mask;
    f.setLayers({label}, {label.id});
    ASSERT_TRUE(rotateSelectedLayersRight90(f.model()));
    const ImageEditorLayer& turned = f.find(label.id);
    EXPECT_EQ(turned.textContent(), std::optional(content));
    EXPECT_EQ(turned.vectorMask, std::optional(mask));
    // The frame turns about its own centre, (20, 10). The 40 × 20 box becomes 20 × 40, so its
    // origin is (20 - 10, 10 - 20) = (10, -10).
    expectRect(turned.frame, QRectF(10, -10, 20, 40));
}

// A shape is redrawn from its outline at the turned bitmap's size, so the
// outline must turn with the pixels: the corners of the larger box stay
// clear and only the turned shape is drawn.
TEST(LayerRotateCommand, ShapeLayersDrawTheTurnedShapeNotTheirBox)
{
    ImageEditorShapeContent triangle;
    triangle.kind = ImageEditorShapeKind::path;
    // Half of the 80 × 40 box, cut along a diagonal. Unlike the rectangle and the ellipse it looks
    // different after a half turn, so it also catches a turn in the wrong direction.
    triangle.pathPoints = {QPointF(0, 0), QPointF(80, 0), QPointF(80, 40)};
    triangle.isPathClosed = true;
    const ImageEditorShapeKind kinds[] = {ImageEditorShapeKind::rectangle, ImageEditorShapeKind::ellipse,
                                          ImageEditorShapeKind::path};
    for (const ImageEditorShapeKind kind : kinds) {
        SCOPED_TRACE(int(kind));
        XformFixture f;
        // The path case starts from the triangle and the others from default content. The kind is
        // set afterwards, so one block of colours and stroke settings serves them all.
        ImageEditorShapeContent content = kind == ImageEditorShapeKind::path ? triangle : ImageEditorShapeContent{};
        content.kind = kind;
        content.fillColor = RGBAColor{1, 0, 0, 1};
        content.strokeColor = RGBAColor{0, 0, 1, 1};
        content.strokeWidth = 4;
        content.strokeOpacity = 1;
        const ImageEditorLayer shape = ImageEditorLayer::shape("Shape", content, QRectF(100, 100, 80, 40));
        f.setLayers({shape}, {shape.id});
        // Both pictures are brought to one pixel format, so the channel values compared below mean
        // the same on each side.
        const QImage before = contentImage(shape).bitmap.convertToFormat(QImage::Format_ARGB32);
        ASSERT_TRUE(rotateSelectedLayers(f.model(), 90));
        const ImageEditorLayer& turned = f.find(shape.id);
        // The centre (140, 120) stays put while 80 × 40 becomes 40 × 80, which gives the origin
        // (120, 80).
        expectRect(turned.frame, QRectF(120, 80, 40, 80), 0.5);
        const QImage after = contentImage(turned).bitmap.convertToFormat(QImage::Format_ARGB32);
        // This must stop the test on failure, because the loop below uses the swapped size to
        // index into the turned picture.
        ASSERT_EQ(after.size(), before.size().transposed());
        // A quarter turn clockwise takes (x, y) to (h - 1 - y, x).
        int differing = 0;
        // At a height of 40, the top left pixel (0, 0) is looked for at (39, 0) and the bottom
        // left pixel (0, 39) at (0, 0).
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x) {
                const QColor a = before.pixelColor(x, y);
                const QColor b = after.pixelColor(before.height() - 1 - y, x);
                // A difference of up to 40 in a channel is let pass, which leaves room for
                // smoothed edges. Green is not compared, as the fill is pure red and the stroke
                // pure blue.
                if (std::abs(a.alpha() - b.alpha()) > 40 || std::abs(a.red() - b.red()) > 40
                    || std::abs(a.blue() - b.blue()) > 40)
                    ++differing;
            }
        }
        // Fewer than one pixel in a hundred may differ: for 80 × 40 pixels that is under 32.
        EXPECT_LT(differing, before.width() * before.height() / 100);

        // This turn is added to the quarter turn already made. At 45 degrees the 40 × 80 frame
        // needs a box about 85 wide and high, since (40 + 80) / √2 ≈ 84.9, and its corners lie
        // outside the shape.
        ASSERT_TRUE(rotateSelectedLayers(f.model(), 45));
        const ImageEditorLayer& slanted = f.find(shape.id);
        const QImage tilted = contentImage(slanted).bitmap.convertToFormat(QImage::Format_ARGB32);
        // A bitmap that had not grown would put the corner probes on the shape itself, so the
        // width is checked first.
        ASSERT_GT(tilted.width(), 60);
        // The probes sit one pixel in from the edges. A shape redrawn to fill its new box would be
        // opaque there, at least for the rectangle.
        for (const QPoint corner : {QPoint(1, 1), QPoint(tilted.width() - 2, 1), QPoint(1, tilted.height() - 2),
                                    QPoint(tilted.width() - 2, tilted.height() - 2)})
            EXPECT_LT(tilted.pixelColor(corner).alpha(), 30) << corner.x() << "," << corner.y();
    }
}

TEST(VisiblePixelBounds, AreMeasuredInPointsFromTheTopRow)
{
    // With nothing visible the answer is no rectangle at all, not an empty one.
    EXPECT_FALSE(visiblePixelBounds(XformFixture::pixels({"..", ".."})));
    QImage faint(2, 1, workingFormat);
    faint.fill(Qt::transparent);
    faint.setPixel(1, 0, qRgba(0, 0, 0, 1)); // alpha 1 counts
    expectRect(*visiblePixelBounds(PlatformImage(faint)), QRectF(1, 0, 1, 1));
    // A 2x image: one pixel at column 10, row 4.
    QImage dense(20, 8, workingFormat);
    dense.fill(Qt::transparent);
    dense.setPixelColor(10, 4, Qt::red);
    // 20 pixels across 10 points is two pixels per point, so column 10 is x 5, row 4 is y 2 and
    // one pixel measures half a point.
    expectRect(*visiblePixelBounds(PlatformImage(QSizeF(10, 4), dense)), QRectF(5, 2, 0.5, 0.5));
}

TEST(LayerContentFrame, MapsTheVisibleBoxThroughTheFrameAndCachesIt)
{
    // 50 image pixels across a 100-point frame: image x 10 is canvas x + 20.
    expectRect(canvasRectOfImageRect(QRectF(10, 0, 5, 5), QSizeF(50, 50), QRectF(30, 0, 100, 100)),
               QRectF(50, 0, 10, 10));
    // The scale is 10 / 50, so the mapped side would be 0.02. The result is widened to at least
    // one point each way.
    expectRect(canvasRectOfImageRect(QRectF(0, 0, 0.1, 0.1), QSizeF(50, 50), QRectF(0, 0, 10, 10)), QRectF(0, 0, 1, 1));

    XformFixture f;
    ImageEditorLayer layer =
        XformFixture::layer("A", XformFixture::pixels({"....", ".R..", "....", "...."}), QRectF(0, 0, 40, 40));
    ImageEditorLayer empty = XformFixture::layer("E", XformFixture::pixels({".."}), QRectF(0, 0, 2, 1));
    ImageEditorTextContent content;
    ImageEditorLayer label = ImageEditorLayer::textLayer("T", content, QSizeF(30, 10));
    label.frame = QRectF(5, 5, 30, 10);
    f.setLayers({layer, empty, label}, {layer.id});
    // Index 0 is the background, so the layers set above start at 1. The red pixel at (1, 1) is a
    // quarter of the 40-point frame wide, hence (10, 10, 10, 10).
    expectRect(*transformContentFrame(f.model(), 1), QRectF(10, 10, 10, 10));
    EXPECT_FALSE(transformContentFrame(f.model(), 2));
    EXPECT_EQ(ImageEditorTransformContentFrameCache::of(f.model()).size(), 2u); // the empty layer's answer is kept too
    expectRect(*transformContentFrame(f.model(), 3), label.frame); // its image is empty
    // A new frame places the measured box anew.
    f.editDocument([](ImageEditorDocument& d) { d.layers.edit(1).frame = QRectF(0, 0, 80, 80); });
    // The pixels are the same but now cover 20 points each, so the measured box moves and grows
    // with the frame.
    expectRect(*transformContentFrame(f.model(), 1), QRectF(20, 20, 20, 20));
}

TEST(LayerTrim, CropsToTheVisiblePixelsAndKeepsThemInPlace)
{
    XformFixture f;
    ImageEditorLayer layer =
        XformFixture::layer("A", XformFixture::pixels({"....", ".RB.", "....", "...."}), QRectF(100, 100, 8, 8));
    // The mask has two white rows while the image shows only one. It is cropped to the image's
    // visible box, not to its own, so one row is left.
    layer.setMask(XformFixture::pixels({"....", ".WW.", ".WW.", "...."}));
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::path;
    // The path is in the image's points, so it has to shift by the cropped column and row: (3, 2)
    // becomes (2, 1).
    mask.pathPoints = {QPointF(1, 1), QPointF(3, 1), QPointF(3, 2)};
    layer.vectorMask = mask;
    f.setLayers({layer}, {layer.id});
    EXPECT_TRUE(canTrimSelectedLayer(f.model()));

    ASSERT_TRUE(trimTransparentPixelsOfSelectedLayers(f.model()));
    const ImageEditorLayer& trimmed = f.find(layer.id);
    EXPECT_EQ(XformFixture::letters(trimmed.image), QStringList({"RB"}));
    EXPECT_EQ(XformFixture::letters(*trimmed.mask), QStringList({"WW"}));
    EXPECT_EQ(trimmed.vectorMask->pathPoints, (std::vector<QPointF>{{0, 0}, {2, 0}, {2, 1}}));
    // Four pixels across 8 points is two points per pixel. One pixel is cut at the left and top,
    // so the origin moves from 100 to 102, and the 2 × 1 pixels left measure 4 × 2.
    expectRect(trimmed.frame, QRectF(102, 102, 4, 2));
    EXPECT_EQ(f.status(), rotateTrimText("imageEditor.status.layerTrimTransparentPixels"));

    // Nothing transparent left at the edges: no plan, no step.
    const std::size_t undo = f.model().undoStack.size();
    EXPECT_FALSE(trimTransparentPixelsOfSelectedLayers(f.model()));
    EXPECT_EQ(f.model().undoStack.size(), undo);
}

TEST(LayerTrim, APlanNeedsEveryLayerTrimmable)
{
    XformFixture f;
    ImageEditorLayer a = XformFixture::layer("A", XformFixture::pixels({"R.", ".."}), QRectF(0, 0, 2, 2));
    ImageEditorLayer full = XformFixture::layer("F", XformFixture::pixels({"RB"}), QRectF(0, 0, 2, 1));
    ImageEditorLayer clear = XformFixture::layer("C", XformFixture::pixels({".."}), QRectF(0, 0, 2, 1));
    ImageEditorLayer locked = XformFixture::layer("L", XformFixture::pixels({"R."}), QRectF(0, 0, 2, 1));
    locked.locksPixels = true;
    f.setLayers({a, full, clear, locked}, {a.id});
    // An empty list of ids gives no plan, rather than a plan with nothing in it.
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {}));
    EXPECT_EQ(trimTransparentPixelsPlan(f.model(), {a.id, full.id})->size(), 1u); // the full one needs nothing
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {full.id}));
    // One layer that cannot be trimmed refuses the whole plan, even though the first could be
    // cropped alone. The locked layer and the unknown id below do the same.
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {a.id, clear.id}));
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {a.id, locked.id}));
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {a.id, QUuid::createUuid()}));
    // The same single id would give a plan otherwise, so only the mask editing state can be what
    // refuses it.
    f.model().readouts.isEditingLayerMask = true;
    EXPECT_FALSE(trimTransparentPixelsPlan(f.model(), {a.id}));
    f.model().readouts.isEditingLayerMask = false;

    // With no selected ids the active layer is trimmed.
    f.editDocument([](ImageEditorDocument& d) { d.selectedLayerIDs.clear(); });
    EXPECT_TRUE(trimTransparentPixelsOfSelectedLayers(f.model()));
    EXPECT_EQ(XformFixture::letters(f.find(a.id).image), QStringList({"R"}));
}

TEST(LayerTrim, TheActiveLayerTrimSaysWhyItCannot)
{
    struct Case {
        const char* name;
        QStringList pixels;
        bool locked;
        const char* status;
    };
    const Case cases[] = {
        {"locked", {"R."}, true, "imageEditor.status.layerLocked"},
        {"empty", {".."}, false, "imageEditor.status.layerTrimEmpty"},
        {"full", {"RB", "BR"}, false, "imageEditor.status.layerTrimNoTransparentPixels"},
        {"trimmed", {"R."}, false, "imageEditor.status.layerTrimTransparentPixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XformFixture f;
        ImageEditorLayer layer = XformFixture::layer("A", XformFixture::pixels(c.pixels), QRectF(0, 0, 10, 10));
        // The position lock is set here, where the plan test above sets the pixel lock. A trim
        // changes the frame as well as the pixels.
        layer.locksPosition = c.locked;
        f.setLayers({layer}, {layer.id});
        const std::size_t entries = f.historySize();
        trimActiveLayerTransparentPixels(f.model());
        EXPECT_EQ(f.status(), rotateTrimText(c.status));
        // Only the case that crops writes history. QByteArray compares the text of the name, where
        // comparing the bare pointers would not.
        EXPECT_EQ(f.historySize(), entries + (QByteArray(c.name) == "trimmed" ? 1 : 0));
    }
}

TEST(ShapeTranslation, MovesPathsOnlyAndBuildsAnchorsFromPlainPoints)
{
    ImageEditorShapeContent rectangle;
    // Only a path holds coordinates to shift, so a rectangle comes back equal to what went in.
    EXPECT_EQ(translated(rectangle, 5, 5), rectangle);
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.pathPoints = {QPointF(1, 1), QPointF(2, 3)};
    // The first subpath is empty and is dropped by the move, so the second one ends up at index 0.
    path.pathSubpaths = {{}, {ImageEditorPathAnchor{QPointF(0, 0), QPointF(1, 0), std::nullopt}}};
    const ImageEditorShapeContent moved = translated(path, -1, 2);
    ASSERT_EQ(moved.pathAnchors.size(), 2u);
    // The path came with plain points and no anchors. The move builds the anchors and keeps both
    // lists in step: (2, 3) moved by (-1, 2) is (1, 5) in each.
    EXPECT_EQ(moved.pathAnchors[1].point, QPointF(1, 5));
    EXPECT_EQ(moved.pathPoints, (std::vector<QPointF>{{0, 3}, {1, 5}}));
    ASSERT_EQ(moved.pathSubpaths.size(), 1u);
    // Control points move with their anchor: (1, 0) becomes (0, 2).
    EXPECT_EQ(moved.pathSubpaths[0][0].inControl, std::optional(QPointF(0, 2)));
}

} // namespace
} // namespace nilt
