// Filling and stroking the selection on the selection edit targets.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorSelectionStroke.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Each test gets its own 40 by 30 document. Layers and outlines are written straight into it, the
// fill and stroke commands run on the view model, and the tests then compare single pixels, status
// texts and undo steps. The colour, opacity and feather used by a command come either from its
// arguments or from the model's current settings, so tests set those before the call.
class SelectionFill : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("fill.png"), 40, 30};
    ImageEditorViewModel& viewModel = fixture.model();

    QString status() const { return viewModel.workspace.statusText.get(); }
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
    void select(const QRectF& rect)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
    }
    QUuid addLayer(const QRectF& frame, QColor color)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), frame.size());
        layer.frame = frame;
        // One pixel per canvas unit, so for a frame starting at (0, 0) the pixel coordinates are
        // also the canvas coordinates.
        QImage bitmap(frame.size().toSize(), workingFormat);
        bitmap.fill(color);
        layer.image = PlatformImage(bitmap);
        return fixture.addSelectedLayer(std::move(layer));
    }
    // An unknown id gives a default QColor, which is invalid and equals none of the expected
    // colours.
    QColor pixel(const QUuid& id, int x, int y) const
    {
        for (const ImageEditorLayer& l : viewModel.document.get().layers)
            if (l.id == id)
                return l.image.bitmap.pixelColor(x, y);
        return {};
    }
};

// Calls the compositing function directly on byte buffers, so it needs no document. Pixels have
// four bytes each and coverage has one byte per pixel.
TEST(SelectionFillKernel, ColourCompositesThroughCoverageAndRefusesBadBuffers)
{
    // Two white pixels: one fully covered, one half covered; 50% grey at
    // full opacity stores 128 where fully covered.
    std::vector<std::uint8_t> pixels{255, 255, 255, 255, 255, 255, 255, 255};
    // 255 covers the first pixel entirely and 0 leaves the second as it is, so its four bytes stay
    // 255. For the first, 0.5 * 255 = 127.5 is stored as 128.
    const std::vector<std::uint8_t> coverage{255, 0};
    ASSERT_TRUE(compositeColorPixels(pixels, coverage, 2, 1, RGBAColor::gray(0.5), ImageEditorBlendMode::normal, 1));
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{128, 128, 128, 255, 255, 255, 255, 255}));

    std::vector<std::uint8_t> clear(8, 0);
    // Returns true although nothing changed: the result tells whether the buffers were accepted,
    // not whether a pixel was altered.
    EXPECT_TRUE(compositeColorPixels(clear, std::vector<std::uint8_t>{255, 255}, 2, 1, RGBAColor{1, 0, 0, 0},
                                     ImageEditorBlendMode::normal, 1));
    EXPECT_EQ(clear, std::vector<std::uint8_t>(8, 0)) << "a colour with alpha 0 paints nothing";

    // Filled with 7 so that any write would show. The first call passes one coverage byte for two
    // pixels and the second a width of 0; both must be refused before a byte is touched.
    std::vector<std::uint8_t> untouched(8, 7);
    EXPECT_FALSE(compositeColorPixels(untouched, std::vector<std::uint8_t>{255}, 2, 1, RGBAColor::black(),
                                      ImageEditorBlendMode::normal, 1));
    EXPECT_FALSE(compositeColorPixels(untouched, std::vector<std::uint8_t>{255, 255}, 0, 1, RGBAColor::black(),
                                      ImageEditorBlendMode::normal, 1));
    EXPECT_EQ(untouched, std::vector<std::uint8_t>(8, 7));

    // Dissolve at half opacity: every pixel all or nothing.
    std::vector<std::uint8_t> many(4 * 64, 255);
    // 8 by 8 pixels are 64 coverage bytes and 256 colour bytes, which is what the two sizes have
    // to agree on.
    ASSERT_TRUE(compositeColorPixels(many, std::vector<std::uint8_t>(64, 255), 8, 8, RGBAColor::black(),
                                     ImageEditorBlendMode::dissolve, 0.5));
    int filled = 0;
    for (std::size_t i = 0; i < many.size(); i += 4) {
        EXPECT_TRUE(many[i] == 0 || many[i] == 255);
        filled += many[i] == 0;
    }
    // Checks that some but not all of the 64 pixels were filled. An exact number would tie the
    // test to one particular dissolve pattern.
    EXPECT_GT(filled, 0);
    EXPECT_LT(filled, 64);
}

TEST_F(SelectionFill, ForegroundFillUsesThePaintingOpacityAndRecordsOnlyChanges)
{
    fillSelectionWithForegroundColor(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.noSelection"));
    const QUuid inside = addLayer(QRectF(0, 0, 40, 30), Qt::white);
    // Spans 30..40 by 20..30 while the selection ends at 15, so this target is selected but has no
    // pixel to fill.
    const QUuid outside = addLayer(QRectF(30, 20, 10, 10), Qt::white);
    fixture.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs = {inside, outside}; });
    select(QRectF(5, 5, 10, 10));
    viewModel.colors.foregroundColor = RGBAColor::black();
    // The foreground fill reads its opacity from the brush. Black at half opacity over white gives
    // 127.5, stored as 128.
    viewModel.brush.opacity = 0.5;
    fillSelectionWithForegroundColor(viewModel);
    EXPECT_EQ(pixel(inside, 8, 8), QColor(128, 128, 128));
    EXPECT_EQ(pixel(inside, 20, 8), QColor(Qt::white));
    EXPECT_EQ(status(), text("imageEditor.status.selectionFilled")) << "the layer outside is not counted";
    EXPECT_EQ(viewModel.document.get().history.back().title, text("imageEditor.history.selectionFill"));

    viewModel.brush.opacity = 1;
    // Turns the grey back to white. Colour and opacity are passed in here, so the foreground
    // colour, still black, plays no part.
    fillSelectionWithColor(viewModel, RGBAColor::white(), ImageEditorBlendMode::normal, false, 1);
    const std::size_t steps = viewModel.undoStack.size();
    // The step count was taken after the first white fill. Filling white with white gives the same
    // pixels, so no undo step may be added.
    fillSelectionWithColor(viewModel, RGBAColor::white(), ImageEditorBlendMode::normal, false, 1);
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty")) << "the same colour again changes nothing";
    EXPECT_EQ(viewModel.undoStack.size(), steps);
}

TEST_F(SelectionFill, TransparencyLocksAndTheSheetDefaults)
{
    const QUuid id = addLayer(QRectF(0, 0, 40, 30), Qt::transparent);
    select(QRectF(0, 0, 20, 20));
    // The `true` keeps transparent pixels as they are. On a wholly transparent layer that leaves
    // nothing to paint, while the same call with `false` fills it.
    fillSelectionWithColor(viewModel, RGBAColor::black(), ImageEditorBlendMode::normal, true, 1);
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty")) << "nothing opaque to fill";
    fillSelectionWithColor(viewModel, RGBAColor::black(), ImageEditorBlendMode::normal, false, 1);
    EXPECT_EQ(pixel(id, 5, 5), QColor(Qt::black));

    // Leaves settings behind as an earlier use of the sheet would. Presenting it must reset
    // contents and blend mode and take the custom colour from the foreground, while the pattern's
    // scale of 40 survives.
    viewModel.selectionSettings.selectionFillContents = ImageEditorSelectionFillContents::pattern;
    viewModel.selectionSettings.selectionFillBlendMode = ImageEditorBlendMode::multiply;
    viewModel.selectionSettings.selectionFillPatternContent.modify(
        [](ImageEditorPatternFillContent& p) { p.scale = 40; });
    viewModel.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    presentSelectionFillSheet(viewModel);
    const auto& settings = viewModel.selectionSettings;
    EXPECT_TRUE(settings.isSelectionFillSheetPresented.get());
    EXPECT_EQ(settings.selectionFillContents.get(), ImageEditorSelectionFillContents::foreground);
    EXPECT_EQ(settings.selectionFillBlendMode.get(), ImageEditorBlendMode::normal);
    EXPECT_EQ(settings.selectionFillCustomColor.get(), (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(settings.selectionFillPatternContent.get().scale, 40) << "the pattern keeps its settings";
    viewModel.selectionSettings.selectionFillContents = ImageEditorSelectionFillContents::gray50;
    // Applying reads the contents chosen above, fills and closes the sheet. The pixel was black
    // before, so 128 shows that the grey replaced it.
    applySelectionFillSheet(viewModel);
    EXPECT_FALSE(settings.isSelectionFillSheetPresented.get());
    EXPECT_EQ(pixel(id, 5, 5), QColor(128, 128, 128));
}

TEST_F(SelectionFill, StrokeFollowsTheOutlineHalfInsideHalfOutside)
{
    const QUuid id = addLayer(QRectF(0, 0, 40, 30), Qt::transparent);
    select(QRectF(10, 10, 20, 10));
    viewModel.colors.foregroundColor = RGBAColor::black();
    // The brush size is the width of the line, so 4 puts 2 pixels on either side of the edge at x
    // 10, covering 8 to 12. Pixels 9 and 10 are therefore painted, and 5 and 20 are out of reach.
    viewModel.brush.brushSize = 4;
    strokeSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionStroked"));
    EXPECT_EQ(pixel(id, 9, 15).alpha(), 255) << "outside the edge";
    EXPECT_EQ(pixel(id, 10, 15).alpha(), 255) << "inside the edge";
    EXPECT_EQ(pixel(id, 20, 15).alpha(), 0) << "the middle stays";
    EXPECT_EQ(pixel(id, 5, 15).alpha(), 0);

    // Brings back the transparent layer, so the stroke with opacity 0 is judged against empty
    // pixels and not against the first line.
    viewModel.undo();
    viewModel.brush.opacity = 0;
    strokeSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty")) << "an invisible line changes nothing";
}

// Layers written in place and layers made anew go under one step: a fill of
// two layers, one its own working bitmap and one in another pixel format,
// is one undo step and one entry, and undoing it gives both back.
TEST_F(SelectionFill, AFillOfLayersWrittenInPlaceAndMadeAnewIsOneStep)
{
    const QUuid own = addLayer(QRectF(0, 0, 40, 30), Qt::white);
    const QUuid other = addLayer(QRectF(0, 0, 40, 30), Qt::white);
    fixture.editDocument([&](ImageEditorDocument& d) {
        QImage& bitmap = d.layers.editBack().image.bitmap;
        // Converting the second layer's bitmap means it cannot be written in place like the first,
        // so one fill has to go down both paths.
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        d.selectedLayerIDs = {own, other};
    });
    select(QRectF(5, 5, 10, 10));
    // Checks one pixel inside the selection and one outside it on both layers, so an undo that
    // restored just one of them would be caught.
    const auto both = [&](QColor color) {
        EXPECT_EQ(pixel(own, 8, 8), color);
        EXPECT_EQ(pixel(other, 8, 8), color);
        EXPECT_EQ(pixel(own, 20, 8), QColor(Qt::white));
        EXPECT_EQ(pixel(other, 20, 8), QColor(Qt::white));
    };
    viewModel.appendHistoryEntry(QStringLiteral("Before"));
    // The history fill finds its source by entry id. This entry is recorded while both layers are
    // still white, which is what the fill must bring back.
    const QUuid before = viewModel.document.get().history.back().id;
    const std::size_t steps = viewModel.undoStack.size();
    fillSelectionWithColor(viewModel, RGBAColor::black(), ImageEditorBlendMode::normal, false, 1);
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(viewModel.document.get().history.back().title, text("imageEditor.history.selectionFillSelected"));
    both(Qt::black);
    viewModel.undo();
    both(Qt::white);
    // Makes the layers black again, since a history fill over layers that are already white would
    // change nothing and record no step.
    viewModel.redo();
    both(Qt::black);

    // Back from the entry before the fill, the same way.
    setHistoryFillSourceEntry(viewModel, before);
    fillSelectionFromHistory(viewModel);
    // The redone fill counts as one step and the history fill of both layers adds one more.
    EXPECT_EQ(viewModel.undoStack.size(), steps + 2);
    EXPECT_EQ(viewModel.document.get().history.back().title, text("imageEditor.history.selectionHistoryFillSelected"));
    both(Qt::white);
    viewModel.undo();
    both(Qt::black);
}

TEST_F(SelectionFill, PatternFillsStayInsideTheSelection)
{
    const QUuid id = addLayer(QRectF(0, 0, 40, 30), Qt::white);
    select(QRectF(0, 0, 20, 30));
    ImageEditorPatternFillContent pattern;
    // Full opacity and a small scale of 6 let the pattern show clearly within the 20 columns that
    // are selected.
    pattern.opacity = 1;
    pattern.scale = 6;
    fillSelectionWithPattern(viewModel, pattern, ImageEditorBlendMode::normal, false, true, 1);
    EXPECT_EQ(status(), text("imageEditor.status.selectionFilled"));
    // One changed pixel inside is enough, because a pattern may leave some pixels white. Outside,
    // from x 20 on, every pixel is checked.
    bool changedInside = false;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 20; ++x)
            changedInside |= pixel(id, x, y) != QColor(Qt::white);
        for (int x = 20; x < 40; ++x)
            EXPECT_EQ(pixel(id, x, y), QColor(Qt::white)) << x << ", " << y;
    }
    EXPECT_TRUE(changedInside);
}

TEST_F(SelectionFill, ColourFillOfAnOffsetLayerMatchesTheWholeLayerKernel)
{
    // A layer moved off the canvas's origin and past its edge, with pixels
    // that differ, under a feathered ellipse: the fill must equal the kernel
    // run over the whole layer through the whole-image coverage, positions
    // (which the dissolve pattern reads) included.
    const QRectF frame(5, -4, 30, 30);
    // The frame spans x 5..35 and y -4..26, so its first four rows lie above the canvas and layer
    // pixel (0, 0) is canvas point (5, -4). A fill that mixed up the two coordinate systems would
    // give different bytes.
    const QUuid id = addLayer(frame, Qt::white);
    fixture.editDocument([&](ImageEditorDocument& d) {
        QImage& bitmap = d.layers.editBack().image.bitmap;
        // Red and green depend on the position and alpha runs from 100 to at most 255, so a pixel
        // taken from the wrong place is very likely to differ.
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                bitmap.setPixelColor(x, y, QColor::fromRgb(x * 8, y * 8, 128, 100 + (x * y) % 156));
        d.selection = *ImageEditorSelection::ellipse(QRectF(8.5, 3.25, 20, 14));
    });
    // The same 1.5 is passed to maskRegionImage below. The two have to stay equal, or the expected
    // edge would be softer or harder than the real one.
    viewModel.selectionSettings.feather = 1.5;
    const RGBAColor color{0.9, 0.2, 0.4, 0.8};
    for (const ImageEditorBlendMode mode : {ImageEditorBlendMode::dissolve, ImageEditorBlendMode::multiply}) {
        const ImageEditorDocument& document = viewModel.document.get();
        // Taken anew in each round, so the multiply round starts from what dissolve left. Holding
        // this copy keeps the old pixels readable after the fill.
        const PlatformImage before = document.layers.back().image;
        // Copies the raw bytes for the kernel to work on. This relies on rows without padding: 30
        // by 30 pixels of four bytes each are 3600 bytes.
        std::vector<std::uint8_t> expected(before.bitmap.constBits(),
                                           before.bitmap.constBits() + before.bitmap.sizeInBytes());
        const std::optional<PlatformImage> region =
            maskRegionImage(*document.selection, false, frame, frame.size(), document.canvasSize, 1.5);
        ASSERT_TRUE(region);
        const std::optional<ImageEditorSelectionMask> coverage = maskFromImageAlpha(30, 30, *region);
        ASSERT_TRUE(coverage);
        // Colour, mode and opacity must be the same as in the command below, because the
        // comparison after it is byte for byte.
        ASSERT_TRUE(compositeColorPixels(expected, coverage->alpha.span(), 30, 30, color, mode, 0.7));

        fillSelectionWithColor(viewModel, color, mode, false, 0.7);
        const QImage& after = viewModel.document.get().layers.back().image.bitmap;
        // A QImage's cache key changes when its contents do, so a different key shows that the
        // layer no longer uses the bitmap held in `before`.
        EXPECT_NE(after.cacheKey(), before.bitmap.cacheKey()) << "a new bitmap";
        EXPECT_EQ(std::vector<std::uint8_t>(after.constBits(), after.constBits() + after.sizeInBytes()), expected);
    }
    EXPECT_EQ(viewModel.document.get().layers.back().id, id);
}

TEST_F(SelectionFill, InQuickMaskModeColourFillsPaintTheMask)
{
    const QUuid id = addLayer(QRectF(0, 0, 40, 30), Qt::white);
    // No outline is set first, so the fill below applies to the mask over the entire canvas.
    toggleQuickMask(viewModel);
    ASSERT_TRUE(viewModel.selectionSettings.isQuickMaskMode.get());
    // In this mode the colour goes to the document's selection and not to the selected layer,
    // which must keep its white pixels.
    fillSelectionWithColor(viewModel, RGBAColor::black(), ImageEditorBlendMode::normal, false, 1);
    EXPECT_EQ(pixel(id, 5, 5), QColor(Qt::white)) << "the layer is left alone";
    const std::optional<ImageEditorSelectionMask> mask =
        rasterizedMask(*viewModel.document.get().selection, QSizeF(40, 30));
    ASSERT_TRUE(mask);
    // Row 5, column 5 of a mask 40 wide is index 205. A value of 0 means that the pixel is not
    // selected.
    EXPECT_EQ(mask->alpha[std::size_t(5 * 40 + 5)], 0) << "black hides the whole selection";

    // History contents are not a colour, so they cannot be painted into the mask; applying the
    // sheet answers with a message.
    viewModel.selectionSettings.selectionFillContents = ImageEditorSelectionFillContents::history;
    applySelectionFillSheet(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.quickMaskFillNeedsColor"));
}

} // namespace
} // namespace nilt
