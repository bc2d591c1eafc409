// The picture of a move drag, laid from parts at a reduced scale, against
// the document with the layers moved, composited whole and halved as the
// canvas would.
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerMovePreviewParts.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerMove.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "platform/WorkingFormat.h"
#include "support/ViewModelTestSupport.h"

#include <QRegion>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <span>

namespace nilt {
namespace {

constexpr int previewCanvasWidth = 64;
constexpr int previewCanvasHeight = 48;

// Colours that differ from pixel to pixel, so that a part laid a pixel off
// shows, and clear holes. The alpha is even across each 4 × 4 block (the
// frames lie on that grid): there a picture halved before it is laid is the
// one laid before it is halved. Where the alpha changes within a block the
// two differ by a few levels.
ImageEditorLayer patternedLayer(const QString& name, const QRect& frame, int seed, int alpha)
{
    QImage pixels(frame.size(), workingFormat);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            pixels.setPixelColor(x, y,
                                 QColor((x * 53 + seed) % 256, (y * 71 + seed * 3) % 256, (x + y) * 29 % 256,
                                        ((x / 4) * (y / 4) + seed) % 5 == 0 ? 0 : alpha));
    ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(frame.size()));
    layer.image = PlatformImage(std::move(pixels));
    layer.frame = QRectF(frame);
    return layer;
}

QImage halvedPreviewExpectation(QImage image, int level)
{
    for (int i = 0; i < level; ++i)
        image = ImageEditorCanvasDisplayImageCache::halved(image);
    return image;
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(ra[x]) - int(rb[x])));
    }
    return largest;
}

struct PreviewCase {
    const char* name;
    // Bottom first; the document's background stays under them.
    std::function<void(ImageEditorDocument&)> addLayers;
    std::set<QString> moved;
    QPoint offset;
    int level;
    // Whether the picture may be laid from parts (it then comes halved).
    bool laidFromParts;
};

// A moved layer, the layers above it, several moved at once, pixels moved
// in from off the canvas and out past its edge; and where the parts cannot
// stand for the composite (a blend mode, a layer left between the moved
// ones), the whole composite at full size.
TEST(LayerMovePreview, ThePictureIsTheDocumentWithTheLayersMovedAtTheScaleAsked)
{
    const PreviewCase cases[] = {
        {"one layer under another",
         [](ImageEditorDocument& d) {
             d.layers.push_back(patternedLayer("moved", QRect(8, 4, 32, 28), 1, 220));
             d.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 2, 120));
         },
         {"moved"},
         QPoint(8, 4),
         1,
         true},
        {"two layers together, the top one",
         [](ImageEditorDocument& d) {
             d.layers.push_back(patternedLayer("low", QRect(0, 0, 32, 24), 3, 255));
             d.layers.push_back(patternedLayer("high", QRect(16, 12, 32, 24), 4, 160));
         },
         {"low", "high"},
         QPoint(-4, 6),
         1,
         true},
        {"a layer larger than the canvas",
         [](ImageEditorDocument& d) {
             d.layers.push_back(patternedLayer("large", QRect(-20, -12, 100, 70), 5, 200));
             d.layers.push_back(patternedLayer("over", QRect(4, 4, 20, 20), 6, 90));
         },
         {"large"},
         QPoint(12, 8),
         2,
         true},
        {"at full size, where it is drawn as laid",
         [](ImageEditorDocument& d) {
             d.layers.push_back(patternedLayer("moved", QRect(8, 4, 32, 28), 11, 220));
             d.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 12, 120));
         },
         {"moved"},
         QPoint(5, -3),
         0,
         true},
        {"the bottom layer, nothing under it",
         [](ImageEditorDocument& d) {
             d.layers.clear();
             d.layers.push_back(patternedLayer("moved", QRect(8, 4, 32, 28), 13, 220));
             d.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 14, 120));
         },
         {"moved"},
         QPoint(8, -4),
         1,
         true},
        {"the bottom layer at full size",
         [](ImageEditorDocument& d) {
             d.layers.clear();
             d.layers.push_back(patternedLayer("moved", QRect(-4, 4, 48, 40), 15, 255));
             d.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 16, 120));
         },
         {"moved"},
         QPoint(-6, 3),
         0,
         true},
        {"a blend mode that needs the layers under it",
         [](ImageEditorDocument& d) {
             ImageEditorLayer multiplied = patternedLayer("moved", QRect(8, 4, 30, 26), 7, 255);
             multiplied.blendMode = ImageEditorBlendMode::multiply;
             d.layers.push_back(multiplied);
         },
         {"moved"},
         QPoint(4, 2),
         1,
         false},
        {"a layer between the moved ones",
         [](ImageEditorDocument& d) {
             d.layers.push_back(patternedLayer("low", QRect(0, 0, 32, 24), 8, 255));
             d.layers.push_back(patternedLayer("between", QRect(10, 10, 20, 20), 9, 255));
             d.layers.push_back(patternedLayer("high", QRect(16, 12, 32, 24), 10, 160));
         },
         {"low", "high"},
         QPoint(6, 2),
         1,
         false},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Preview"), previewCanvasWidth, previewCanvasHeight, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            c.addLayers(document);
            document.selectedLayerIDs.clear();
            for (const ImageEditorLayer& layer : document.layers)
                if (c.moved.contains(layer.name))
                    document.selectedLayerIDs.insert(layer.id);
            document.selectedLayerID = *document.selectedLayerIDs.begin();
        });
        ASSERT_TRUE(beginLayerMove(viewModel));
        moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(c.offset.x(), c.offset.y()));
        ASSERT_EQ(layerMoveOffset(viewModel), QPointF(c.offset));

        ImageEditorDocument moved = viewModel.document.get();
        for (const std::size_t i : moved.layers.indicesOf(moved.selectedLayerIDs))
            moved.layers.edit(i).frame.translate(c.offset);
        const QImage whole = renderedImage(moved).bitmap;
        const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, c.level);
        ASSERT_TRUE(picture);
        const QImage halved = c.laidFromParts ? halvedPreviewExpectation(whole, c.level) : whole;
        // Drawn at full size as laid, in the screen's format.
        const QImage expected =
            c.laidFromParts && c.level == 0 ? halved.convertToFormat(QImage::Format_ARGB32_Premultiplied) : halved;
        ASSERT_EQ(picture->bitmap.size(), expected.size());
        ASSERT_EQ(picture->bitmap.format(), expected.format());
        EXPECT_LE(largestChannelDifference(picture->bitmap, expected), c.level == 0 ? 0 : 2);
        // Asked again at the same offset: the same picture, made once.
        EXPECT_EQ(layerMovePreviewImage(viewModel, c.level)->bitmap.cacheKey(), picture->bitmap.cacheKey());

        finishLayerMove(viewModel);
        EXPECT_EQ(viewModel.currentImage().bitmap, whole);
    }
}

// Under the bottom layer lie clear pixels alone: its parts, and the
// backdrop another gesture lays it over, composite the layers above it and
// nothing else, at any scale.
TEST(LayerMovePreview, TheBottomLayersPartsCompositeTheLayersAboveItAlone)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(previewCanvasWidth, previewCanvasHeight);
    document.layers.push_back(patternedLayer("bottom", QRect(8, 4, 32, 28), 17, 220));
    document.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 18, 120));
    const QUuid bottom = document.layers[0].id;
    const QImage above = renderedImageLimitedTo(document, {document.layers[1].id}).bitmap;
    const std::optional<MovePreviewSplit> split = movePreviewSplit(document, {bottom});
    ASSERT_TRUE(split);
    const auto expectClear = [](const QImage& image, QSize size) {
        ASSERT_EQ(image.size(), size);
        EXPECT_EQ(image.format(), workingFormat);
        for (int y = 0; y < image.height(); ++y)
            EXPECT_TRUE(std::ranges::all_of(std::span(image.constScanLine(y), std::size_t(image.width()) * 4),
                                            [](uchar c) { return c == 0; }))
                << y;
    };
    for (const int level : {0, 2}) {
        SCOPED_TRACE(level);
        const QSize size = halvedPreviewExpectation(above, level).size();
        std::int64_t composites = wholeCanvasCompositesMade();
        const std::optional<MovePreviewParts> parts = makeMovePreviewParts(document, *split, level, {});
        ASSERT_TRUE(parts);
        EXPECT_EQ(wholeCanvasCompositesMade(), composites + 1);
        expectClear(parts->below, size);
        EXPECT_EQ(parts->above, halvedPreviewExpectation(above, level));

        composites = wholeCanvasCompositesMade();
        const std::optional<ImageEditorLayerBackdrop> backdrop = layerBackdrop(document, {bottom}, level, {});
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(wholeCanvasCompositesMade(), composites + 1);
        expectClear(backdrop->below, size);
        EXPECT_EQ(backdrop->above, halvedPreviewExpectation(above, level));
    }
}

// Seen at full size through a view that shows part of the canvas, the
// picture is laid there alone (with a pixel around it), clear elsewhere.
TEST(LayerMovePreview, AtFullSizeThePictureIsLaidWhereTheViewShows)
{
    test::ViewModelFixture fixture{QStringLiteral("Preview"), previewCanvasWidth, previewCanvasHeight, Qt::white};
    ImageEditorViewModel& viewModel = fixture.model();
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.isGuideSnappingEnabled = false;
        document.layers.push_back(patternedLayer("moved", QRect(8, 4, 32, 28), 13, 200));
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
    });
    // At zoom 1 the canvas fills 74 % of the view's limiting side: a view of
    // the canvas's size at zoom 2 shows its middle, about 43 × 32 pixels.
    viewModel.tool.canvasViewportSize = QSizeF(previewCanvasWidth, previewCanvasHeight);
    viewModel.tool.zoom = 2.0;
    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(6, 4));
    ImageEditorDocument moved = viewModel.document.get();
    moved.layers.edit(moved.layers.size() - 1).frame.translate(6, 4);
    const QImage whole = renderedImage(moved).bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);

    const QImage picture = layerMovePreviewImage(viewModel, 0)->bitmap;
    ASSERT_EQ(picture.size(), whole.size());
    const QRect shown(9, 6, 46, 36); // 43.2 × 32.4 from (10.4, 7.8), aligned, and a pixel around
    int clearOutside = 0;
    int outside = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            if (shown.contains(x, y)) {
                ASSERT_EQ(picture.pixel(x, y), whole.pixel(x, y)) << x << ", " << y;
            } else {
                ++outside;
                clearOutside += picture.pixel(x, y) == 0;
            }
        }
    EXPECT_EQ(clearOutside, outside);

    // Released, the picture stands for the document, the composite left to a
    // worker; a view that shows more has it laid there too, and one that
    // draws it smaller, for which it holds nothing, has nothing.
    finishLayerMove(viewModel);
    EXPECT_FALSE(viewModel.cachedCurrentImage.has_value());
    viewModel.tool.zoom = 1.0;
    EXPECT_EQ(layerMovePreviewImage(viewModel, 0)->bitmap, whole);
    EXPECT_FALSE(layerMovePreviewImage(viewModel, 1).has_value());
}

// At full size the drag's steps are laid into two pictures in turn, again
// where the moving layer was and is: back and forth, a step of a pixel, a
// jump that leaves the two places apart, one to where it stood. Each
// picture is the document so moved, and the steps the canvas is told of
// cover every pixel in which one picture differs from the one before.
TEST(LayerMovePreview, AtFullSizeTwoPicturesAreLaidInTurnWhereTheMovingLayerWasAndIs)
{
    test::ViewModelFixture fixture{QStringLiteral("Preview"), previewCanvasWidth, previewCanvasHeight, Qt::white};
    ImageEditorViewModel& viewModel = fixture.model();
    const QRect movedFrame(8, 4, 16, 12);
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.isGuideSnappingEnabled = false;
        document.layers.push_back(patternedLayer("moved", movedFrame, 14, 210));
        document.layers.push_back(patternedLayer("over", QRect(20, 8, 40, 32), 15, 120));
        document.selectedLayerID = document.layers[document.layers.size() - 2].id;
        document.selectedLayerIDs = {*document.selectedLayerID};
    });
    const std::size_t movedIndex = viewModel.document.get().layers.size() - 2;
    ASSERT_TRUE(beginLayerMove(viewModel));
    const QPoint offsets[] = {{5, -3}, {6, -3}, {6, 2}, {5, -3}, {40, 30}, {41, 30}, {0, 1}, {0, 1}};
    const qint64 movedPixels = qint64(movedFrame.width()) * movedFrame.height();
    std::set<const uchar*> pictures;
    // Held as the canvas holds the one it drew.
    std::optional<PlatformImage> before;
    QPoint at;
    for (const QPoint offset : offsets) {
        SCOPED_TRACE(testing::Message() << "offset " << offset.x() << ", " << offset.y());
        moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF((offset - at).x(), (offset - at).y()));
        at = offset;
        ImageEditorDocument moved = viewModel.document.get();
        moved.layers.edit(movedIndex).frame.translate(offset);
        const QImage whole = renderedImage(moved).bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);

        const qint64 laid = layerMovePreviewPixelsLaid();
        const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, 0);
        ASSERT_TRUE(picture);
        ASSERT_EQ(picture->bitmap, whole);
        // Laid before: again where the layer was on it and is.
        if (!pictures.insert(picture->bitmap.constBits()).second) {
            EXPECT_LE(layerMovePreviewPixelsLaid() - laid, 2 * movedPixels);
        }
        if (before) {
            std::vector<ImageEditorCanvasDisplayImageCache::SourceChange> changes;
            appendLayerMovePreviewChanges(viewModel, changes);
            const auto steps =
                ImageEditorCanvasDisplayImageCache::run(changes, before->bitmap.cacheKey(), picture->bitmap.cacheKey());
            ASSERT_TRUE(steps);
            QRegion told;
            for (const ImageEditorCanvasDisplayImageCache::SourceChange& step : *steps)
                for (const QRect& rect : step.rects)
                    told += rect;
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    if (before->bitmap.pixel(x, y) != whole.pixel(x, y)) {
                        ASSERT_TRUE(told.contains(QPoint(x, y))) << x << ", " << y;
                    }
        }
        before = picture;
    }
    EXPECT_EQ(pictures.size(), 2u);
    finishLayerMove(viewModel);
}

} // namespace
} // namespace nilt
