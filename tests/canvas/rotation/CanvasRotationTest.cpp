// Turning and mirroring the whole document: frames, pixels, masks, slices
// and hotspots move together, as one undo step, or nothing changes.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "canvas/rotation/ImageEditorCanvasRotation.h"
#include "platform/L10n.h"
#include "vector/ImageEditorTextLayerEdits.h"
#include "render/ImageEditorLayerContent.h"

#include <QImage>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using Transform = ImageEditorCanvasOrthogonalTransform;

// A 3 x 2 image whose pixels all differ, so every move is visible.
PlatformImage numberedImage()
{
    // The pixels are opaque, so premultiplied storage keeps the colours as written: (0, 0) holds
    // red 0, green 100 and (2, 1) holds red 20, green 150. With alpha below 255 the values read
    // back could differ from those set.
    QImage image(3, 2, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgba(10 * x, 100 + 50 * y, 0, 255));
    return PlatformImage(image);
}

// One layer sits on top of the starter document of a 1000 x 600 canvas. Its frame is 200 x 100
// while its image is 3 x 2, so a test can tell frame arithmetic from pixel moves. The same image
// serves as mask, which lets one expected pixel position check both.
struct Fixture {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(1000, 600));
    QUuid layerID;

    Fixture()
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Numbers"), QSizeF(3, 2));
        layer.image = numberedImage();
        layer.frame = QRectF(100, 50, 200, 100);
        layer.setMask(numberedImage());
        layerID = layer.id;
        // The document is edited as a local copy and assigned back whole, so the view model takes
        // the new layer in one assignment.
        ImageEditorDocument document = viewModel->document.get();
        document.layers.push_back(layer);
        viewModel->document = std::move(document);
    }
    // Reads the top layer of the current document at every call, so a call after a transform gives
    // the turned layer. It relies on the layer under test being the last one pushed.
    const ImageEditorLayer& layer() const { return viewModel->document.get().layers.back(); }
};

TEST(CanvasRotation, EachTransformMovesFramePixelsAndMaskTogether)
{
    // The colour of the source's top left pixel, taken before any turn; finding it at its new
    // place tells the five transforms apart.
    const QRgb p = [] { return numberedImage().bitmap.pixel(0, 0); }();
    struct Case {
        Transform transform;
        QSizeF canvas;
        QRectF frame;
        QSize imageSize;
        QPoint topLeftPixelLandsAt;
    };
    // Clockwise, a point (x, y) of the 1000 x 600 canvas goes to (600 - y, x), so the frame's left
    // edge becomes 600 - 50 - 100 = 450, its top 100, and its sides swap. Counterclockwise it goes
    // to (y, 1000 - x), giving left 50 and top 1000 - 100 - 200 = 700. The half turn and the flips
    // keep the canvas size and measure from the opposite edge: 1000 - 100 - 200 = 700 across, 600
    // - 50 - 100 = 450 down.
    const Case cases[] = {
        {Transform::clockwise90, {600, 1000}, {450, 100, 100, 200}, {2, 3}, {1, 0}},
        {Transform::counterclockwise90, {600, 1000}, {50, 700, 100, 200}, {2, 3}, {0, 2}},
        {Transform::rotate180, {1000, 600}, {700, 450, 200, 100}, {3, 2}, {2, 1}},
        {Transform::flipHorizontal, {1000, 600}, {700, 50, 200, 100}, {3, 2}, {2, 0}},
        {Transform::flipVertical, {1000, 600}, {100, 450, 200, 100}, {3, 2}, {0, 1}},
    };
    for (const Case& c : cases) {
        // A new fixture for every case, because the expected values start from the untouched
        // document and transforms would otherwise add up.
        Fixture f;
        ASSERT_TRUE(applyCanvasOrthogonalTransform(*f.viewModel, c.transform, QStringLiteral("Turn")));
        SCOPED_TRACE(int(c.transform));
        EXPECT_EQ(f.viewModel->document.get().canvasSize, c.canvas);
        EXPECT_EQ(f.layer().frame, c.frame);
        EXPECT_EQ(f.layer().image.bitmap.size(), c.imageSize);
        EXPECT_EQ(f.layer().image.bitmap.pixel(c.topLeftPixelLandsAt), p);
        // The mask is optional, so its presence has to be settled before the next line
        // dereferences it.
        ASSERT_TRUE(f.layer().mask);
        EXPECT_EQ(f.layer().mask->bitmap.pixel(c.topLeftPixelLandsAt), p);
        // The title handed to the transform must come back as the newest history entry.
        EXPECT_EQ(f.viewModel->document.get().history.back().title, QStringLiteral("Turn"));
    }
}

// A shape's path and a vector mask are drawn from their points at the
// layer's size: they follow the pixels through every transform.
TEST(CanvasRotation, PathsAndVectorMasksFollowTheirPixels)
{
    // The triangle has its right angle at (80, 0) and fills half of an 80 x 40 layer, so no
    // transform in the table maps its point list onto itself.
    ImageEditorShapeContent triangle;
    triangle.kind = ImageEditorShapeKind::path;
    triangle.pathPoints = {QPointF(0, 0), QPointF(80, 0), QPointF(80, 40)};
    triangle.isPathClosed = true;
    struct Case {
        Transform transform;
        std::vector<QPointF> points;
    };
    // Points are in the layer's own coordinates. Clockwise maps (x, y) to (40 - y, x): (80, 0)
    // becomes (40, 80) and (80, 40) becomes (0, 80). The order of the points is kept even by the
    // flips, which reverse the winding, so the lists can be compared entry by entry.
    const Case cases[] = {
        {Transform::clockwise90, {{40, 0}, {40, 80}, {0, 80}}},
        {Transform::counterclockwise90, {{0, 80}, {0, 0}, {40, 0}}},
        {Transform::rotate180, {{80, 40}, {0, 40}, {0, 0}}},
        {Transform::flipHorizontal, {{80, 0}, {0, 0}, {0, 40}}},
        {Transform::flipVertical, {{0, 40}, {80, 40}, {80, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.transform));
        Fixture f;
        ImageEditorLayer shape =
            ImageEditorLayer::shape(QStringLiteral("Triangle"), triangle, QRectF(300, 300, 80, 40));
        // The same path as vector mask: content and mask must end up with identical points, or the
        // mask would cut the shape in the wrong place.
        shape.vectorMask = triangle;
        ImageEditorDocument document = f.viewModel->document.get();
        document.layers.push_back(shape);
        f.viewModel->document = std::move(document);
        ASSERT_TRUE(applyCanvasOrthogonalTransform(*f.viewModel, c.transform, QStringLiteral("Turn")));
        const ImageEditorLayer& turned = f.layer();
        ASSERT_TRUE(turned.shapeContent() && turned.vectorMask);
        EXPECT_EQ(turned.shapeContent()->pathPoints, c.points);
        EXPECT_EQ(turned.vectorMask->pathPoints, c.points);
        // The redrawn shape covers the middle of the moved triangle.
        const QImage drawn = contentImage(turned).bitmap.convertToFormat(QImage::Format_ARGB32);
        // The mean of the corners lies inside the triangle, away from antialiased edges. Clockwise
        // it is (80 / 3, 160 / 3), which rounds to pixel (27, 53).
        const QPointF middle = (c.points[0] + c.points[1] + c.points[2]) / 3;
        EXPECT_GT(qAlpha(drawn.pixel(middle.toPoint())), 200);
    }
}

TEST(CanvasRotation, RoundTripsGiveBackTheDocumentAndUndoRestoresIt)
{
    Fixture f;
    // QImage shares its data until one side is written to, so this keeps the original pixels
    // whatever the turns do to the layer.
    const QImage before = f.layer().image.bitmap;
    // The frame passes through (450, 100), (700, 450) and (50, 700) before it returns to (100,
    // 50), while the canvas swaps its sides four times. Quarter turns move whole pixels without
    // resampling, which is why the image can be compared for exact equality.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(rotateCanvasClockwise(*f.viewModel));
    EXPECT_EQ(f.viewModel->document.get().canvasSize, QSizeF(1000, 600));
    EXPECT_EQ(f.layer().frame, QRectF(100, 50, 200, 100));
    EXPECT_EQ(f.layer().image.bitmap, before);
    ASSERT_TRUE(flipCanvasHorizontal(*f.viewModel));
    ASSERT_TRUE(flipCanvasHorizontal(*f.viewModel));
    EXPECT_EQ(f.layer().image.bitmap, before);
    // The shortcuts supply their own localised history title, unlike the general call, which takes
    // it from the caller.
    EXPECT_EQ(f.viewModel->document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.flipHorizontal")));

    // A single undo has to bring back canvas size and frame together; if the turn were recorded in
    // several steps, one of the two would stay turned.
    ASSERT_TRUE(rotateCanvasCounterclockwise(*f.viewModel));
    f.viewModel->undo();
    EXPECT_EQ(f.viewModel->document.get().canvasSize, QSizeF(1000, 600));
    EXPECT_EQ(f.layer().frame, QRectF(100, 50, 200, 100));
}

// How many pixels of two renders differ clearly in coverage from every
// pixel around them in the other, and how many carry ink at all: turned
// text is rasterised through its turn, so a glyph edge may land a pixel
// over, never a letter.
std::pair<int, int> coverageDifference(const QImage& a, const QImage& b)
{
    // Both images must have the same size, since b is read at a's coordinates. Each pixel of a
    // looks for a partner in b, and not the reverse. Ink that b alone has is still noticed where
    // it is thick: an empty pixel of a facing a solid 3 x 3 block in b finds no match.
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int alpha = qAlpha(a.pixel(x, y));
            inked += alpha > 0 || qAlpha(b.pixel(x, y)) > 0;
            bool matched = false;
            // The search ends at the first neighbour whose alpha is within 128. Alpha 200 against
            // 90 matches, 255 against 100 does not. Neighbours outside b are skipped, so border
            // pixels have fewer chances.
            for (int dy = -1; dy <= 1 && !matched; ++dy)
                for (int dx = -1; dx <= 1 && !matched; ++dx)
                    matched = b.valid(x + dx, y + dy) && std::abs(alpha - qAlpha(b.pixel(x + dx, y + dy))) <= 128;
            differing += !matched;
        }
    return {differing, inked};
}

TEST(CanvasRotation, TextTurnsWithTheCanvasKeepingItsWordsSizeAndLines)
{
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hello wide text");
    text.fontSize = 24;
    text.point = QPointF(ImageEditorTextContent::layerPadding, ImageEditorTextContent::layerPadding);
    const QSizeF upright = text.measuredSize();
    // The text must be clearly wider than high, or a quarter turn that forgot to swap the sides
    // could go unnoticed.
    ASSERT_GT(upright.width(), 2 * upright.height());
    struct Case {
        Transform transform;
        int quarterTurns;
        bool isMirrored;
    };
    // Every transform is expressed as clockwise quarter turns plus an optional left-right mirror.
    // Counterclockwise is therefore three turns, and a vertical flip is a mirror followed by a
    // half turn: (x, y) goes to (w - x, y), then to (x, h - y).
    const Case cases[] = {
        {Transform::clockwise90, 1, false}, {Transform::counterclockwise90, 3, false},
        {Transform::rotate180, 2, false},   {Transform::flipHorizontal, 0, true},
        {Transform::flipVertical, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.transform));
        Fixture f;
        ImageEditorLayer layer = ImageEditorLayer::textLayer(QStringLiteral("Hello"), text, upright);
        layer.frame = QRectF(QPointF(120, 80), upright);
        // Rendered before the layer enters the document, as the reference that is later turned as
        // plain pixels.
        const QImage uprightPixels = contentImage(layer).bitmap;
        ImageEditorDocument document = f.viewModel->document.get();
        document.layers.push_back(layer);
        f.viewModel->document = std::move(document);

        ASSERT_TRUE(applyCanvasOrthogonalTransform(*f.viewModel, c.transform, QStringLiteral("Turn")));
        const std::optional<ImageEditorTextContent> turned = f.layer().textContent();
        ASSERT_TRUE(turned);
        EXPECT_EQ(turned->text, text.text);
        EXPECT_EQ(turned->fontSize, text.fontSize);
        EXPECT_EQ(turned->boxWidth, 0); // still point text: one line, never wrapped
        EXPECT_EQ(turned->quarterTurns, c.quarterTurns);
        EXPECT_EQ(turned->isMirrored, c.isMirrored);
        // The two sizes are checked in both directions: the turned frame converts back to the
        // upright size, and measuring the turned text gives the frame as it now stands.
        EXPECT_EQ(turned->uprightSize(f.layer().frame.size()), upright);
        EXPECT_EQ(turned->measuredSize(), f.layer().frame.size());

        // The layer draws what the upright layer drew, turned.
        const QImage expected = orthogonallyTransformedImage(PlatformImage(uprightPixels), c.transform)->bitmap;
        const QImage drawn = contentImage(f.layer()).bitmap;
        ASSERT_EQ(drawn.size(), expected.size());
        const auto [differing, inked] = coverageDifference(drawn, expected);
        // Guards the next check, which two blank renders would pass with 0 differing out of 0
        // inked. Up to one pixel in fifty may differ, so 1000 inked pixels allow 20.
        EXPECT_GT(inked, 100);
        EXPECT_LE(differing, inked / 50);
    }
}

TEST(CanvasRotation, TurnedTextComesBackUprightAndKeepsItsTurnThroughAReText)
{
    Fixture f;
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hello\nwide text");
    ImageEditorLayer layer = ImageEditorLayer::textLayer(QStringLiteral("Hello"), text, text.measuredSize());
    layer.frame = QRectF(QPointF(10, 10), text.measuredSize());
    ImageEditorDocument document = f.viewModel->document.get();
    document.layers.push_back(layer);
    document.selectedLayerIDs = {layer.id};
    f.viewModel->document = std::move(document);
    // A mirror reverses the sense of a turn, so clockwise, flip, clockwise, flip cancels out.
    // Adding up the turns without regard to the mirror would leave two quarter turns. The equality
    // below covers the whole text content, turn and mirror included.
    ASSERT_TRUE(rotateCanvasClockwise(*f.viewModel));
    ASSERT_TRUE(flipCanvasHorizontal(*f.viewModel));
    ASSERT_TRUE(rotateCanvasClockwise(*f.viewModel));
    ASSERT_TRUE(flipCanvasHorizontal(*f.viewModel));
    EXPECT_EQ(*f.layer().textContent(), text);

    ASSERT_TRUE(rotateCanvasCounterclockwise(*f.viewModel));
    // The tool's size is set to the text's own, so the words are what the update changes.
    f.viewModel->textTool.textSize = text.fontSize;
    f.viewModel->textTool.textValue = QStringLiteral("Hello\nwide text!");
    ASSERT_TRUE(updateTextLayers(*f.viewModel, f.layer().id));
    const ImageEditorTextContent retexted = *f.layer().textContent();
    EXPECT_EQ(retexted.text, u"Hello\nwide text!");
    // One counterclockwise turn is stored as three clockwise ones and must survive the new words.
    // The frame is measured again with the turn applied, so the text, wider than high when
    // upright, still stands taller than wide.
    EXPECT_EQ(retexted.quarterTurns, 3);
    EXPECT_EQ(f.layer().frame.size(), retexted.measuredSize());
    EXPECT_GT(f.layer().frame.height(), f.layer().frame.width());
}

TEST(CanvasRotation, ALayerThatCannotFollowRefusesTheWholeTurn)
{
    Fixture f;
    ImageEditorDocument document = f.viewModel->document.get();
    ImageEditorLayer broken = ImageEditorLayer::make(QStringLiteral("Empty"), QSizeF(4, 4));
    // The layer claims 4 x 4, but its image has zero width and no pixels, so there is nothing to
    // turn. The fixture's sound layer lies below it and could be turned, which makes a
    // half-finished turn visible.
    broken.image = PlatformImage(QSizeF(0, 4), QImage());
    document.layers.push_back(broken);
    // Assigned as a copy, not moved, because the local document is the reference for the
    // comparison after the refusal.
    f.viewModel->document = document;
    // Taken after the setup, so the later comparison concerns the refused turn alone.
    const std::size_t undoDepth = f.viewModel->undoStack.size();

    EXPECT_FALSE(rotateCanvasClockwise(*f.viewModel));
    EXPECT_EQ(f.viewModel->document.get(), document);
    EXPECT_EQ(f.viewModel->undoStack.size(), undoDepth);
    EXPECT_EQ(f.viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
}

TEST(CanvasRotation, AMaskWithAnEmptySideIsDroppedAndTheTurnGoesOn)
{
    Fixture f;
    ImageEditorDocument document = f.viewModel->document.get();
    // Zero width and no pixels, as with the broken image in the previous test. There the turn is
    // refused; for a mask the flip succeeds and the layer ends up without one.
    document.layers.editBack().setMask(PlatformImage(QSizeF(0, 2), QImage()));
    f.viewModel->document = document;
    ASSERT_TRUE(flipCanvasVertical(*f.viewModel));
    EXPECT_FALSE(f.layer().mask);
}

} // namespace
} // namespace nilt
