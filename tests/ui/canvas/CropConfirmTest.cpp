/*
 * Checks that cropping, resizing and revealing the canvas give the document the right size and
 * shift its contents to match, and that edits to a pending crop box repair bad input. The document
 * tests build a fresh view model, call one command and read the result back from
 * viewModel.document. The box tests need no view model: the edit functions take only an
 * ImageEditorViewState and the canvas size. Both meet in pendingCropRect, which the edits rewrite
 * and confirming clears.
 */
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCropOptionsEdits.h"
#include "document/ImageEditorAlphaChannel.h"
#include "canvas/crop/ImageEditorCanvasCrop.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "platform/L10n.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Edits = ImageEditorCropOptionsEdits;

// Compares each component on its own so that a failure names the one that differs. EXPECT_EQ on
// doubles is exact, while QRectF's own == is approximate and could let a small rounding error
// through.
void expectRect(const QRectF& got, const QRectF& expected, const QString& what)
{
    EXPECT_EQ(got.x(), expected.x()) << what.toStdString();
    EXPECT_EQ(got.y(), expected.y()) << what.toStdString();
    EXPECT_EQ(got.width(), expected.width()) << what.toStdString();
    EXPECT_EQ(got.height(), expected.height()) << what.toStdString();
}

QString invalidStatus() { return L10n::string(QStringLiteral("imageEditor.status.cropInvalid")); }

// Confirm crops to the part of the box on the canvas, however the box was
// dragged; only a box with nothing on the canvas (or all of it) is refused.
TEST(CropConfirm, CropsToTheBoxIntersectionWithTheCanvas)
{
    // The box may have a negative size, as a drag up or left produces, while the expected
    // rectangle is normalized.
    struct Case {
        const char* name;
        QRectF box;
        std::optional<QRectF> cropped; // canvas-relative rect kept; none: refused
    };
    // Traced by edges: the box at (-50, -20) sized 200x120 ends at (150, 100), so clipping at 0
    // leaves 150x100. At the far corner 1440 - 1300 = 140 and 900 - 800 = 100 remain. The
    // fractional box spans 10.4 to 109.6 and 20.6 to 70.7; rounding outward gives 10 to 110 and 20
    // to 71, hence 100x51.
    const Case cases[] = {
        {"normal", {100, 50, 400, 300}, QRectF(100, 50, 400, 300)},
        {"dragged up and left (negative size)", {500, 350, -400, -300}, QRectF(100, 50, 400, 300)},
        {"hangs off the top-left corner", {-50, -20, 200, 120}, QRectF(0, 0, 150, 100)},
        {"hangs off the bottom-right corner", {1300, 800, 400, 300}, QRectF(1300, 800, 140, 100)},
        {"fractional edges made integral", {10.4, 20.6, 99.2, 50.1}, QRectF(10, 20, 100, 51)},
        {"entirely outside", {2000, 2000, 100, 100}, std::nullopt},
        {"zero width", {10, 10, 0, 100}, std::nullopt},
        {"covers the whole canvas", {-10, -10, 2000, 2000}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A new fixture for each case keeps undo steps and status text from one case out of the
        // next; the canUndo check below depends on that.
        test::ViewModelFixture fixture(QStringLiteral("canvas.png"), 1440, 900);
        ImageEditorViewModel& viewModel = *fixture.viewModel;
        // A red pixel marks where the crop's origin falls in the layer.
        ImageEditorDocument before = viewModel.document.get();
        ImageEditorViewState state;
        // The box goes in twice: the state holds it as pending, which confirming must clear, and
        // the argument is the box that gets cropped.
        state.pendingCropRect = c.box;
        state.cropGuideKind = ImageEditorCropGuideKind::grid;
        Edits::confirmPendingCrop(state, viewModel, c.box);

        EXPECT_FALSE(state.pendingCropRect) << c.name << ": the bar closes either way";
        EXPECT_EQ(state.cropGuideKind, ImageEditorCropGuideKind::grid) << c.name << ": settings survive";
        const ImageEditorDocument& after = viewModel.document.get();
        // A refusal has to be visible to the user but leave no trace in the document: same size, a
        // status message and no undo step.
        if (!c.cropped) {
            EXPECT_EQ(after.canvasSize, before.canvasSize) << c.name;
            EXPECT_EQ(viewModel.workspace.statusText.get(), invalidStatus()) << c.name;
            EXPECT_FALSE(viewModel.canUndo()) << c.name;
            continue;
        }
        // For the normal case the canvas becomes 400x300 and the layer frame starts at (-100,
        // -50), still 1440x900. A crop origin of 0 negates to -0.0, which compares equal to 0.
        EXPECT_EQ(after.canvasSize, c.cropped->size()) << c.name;
        // Layers move by the crop's origin; their pixels stay in them.
        expectRect(after.layers.front().frame, QRectF(-c.cropped->topLeft(), QSizeF(1440, 900)),
                   QString::fromLatin1(c.name));
        EXPECT_EQ(after.history.back().title, L10n::string(QStringLiteral("imageEditor.history.crop"))) << c.name;
        // A single undo must bring the full size back, so the crop has to be recorded as one step.
        viewModel.undo();
        EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(1440, 900)) << c.name;
    }
}

// The crop covers x 20 to 120 and y 10 to 50. The vertical guide at 50.4 moves to 30.4 and rounds
// to 30, and the horizontal one at 30 moves to 20. The guides at x 10 and y 60 lie outside those
// ranges and go.
TEST(CropConfirm, CarriesGuidesAndResetsThePan)
{
    test::ViewModelFixture fixture(QStringLiteral("canvas.png"), 200, 100);
    ImageEditorViewModel& viewModel = *fixture.viewModel;
    viewModel.document.modify([](ImageEditorDocument& document) {
        document.guides = {
            {QUuid::createUuid(), ImageEditorGuideOrientation::vertical, 50.4}, // kept, moved, rounded
            {QUuid::createUuid(), ImageEditorGuideOrientation::vertical, 10}, // left of the crop: dropped
            {QUuid::createUuid(), ImageEditorGuideOrientation::horizontal, 60}, // below the crop: dropped
            {QUuid::createUuid(), ImageEditorGuideOrientation::horizontal, 30}, // kept
        };
    });
    // Starts from a pan other than zero, since otherwise the reset checked below would pass
    // without happening.
    viewModel.tool.canvasOffset = QSizeF(30, -12);
    cropCanvas(viewModel, QRectF(20, 10, 100, 40));

    const ImageEditorDocument& document = viewModel.document.get();
    // Asserted rather than expected, because the next lines index both guides. The survivors keep
    // their relative order, so index 0 is still the vertical one.
    ASSERT_EQ(document.guides.size(), 2u);
    EXPECT_EQ(document.guides[0].position, 30);
    EXPECT_EQ(document.guides[1].position, 20);
    EXPECT_EQ(viewModel.tool.canvasOffset.get(), QSizeF(0, 0));
    ASSERT_TRUE(document.selection);
}

// Growing from 101 to 200 around the centre shifts content by (200 - 101) / 2 = 49.5. Layer frames
// and selection outlines can hold the half pixel, but mask pixels need whole columns and move by
// 50. The height stays at 50, so no y value changes.
TEST(CanvasChanges, GrowingTheCanvasCarriesChannelsAndTheSelectionWithTheLayers)
{
    test::ViewModelFixture fixture(QStringLiteral("canvas.png"), 101, 50);
    ImageEditorViewModel& viewModel = *fixture.viewModel;
    // Builds a mask that is zero except for one full pixel, stored row by row at y * w + x. A
    // single marked pixel shows exactly where a shift lands; x and y must lie inside w and h.
    const auto maskWith = [](qint64 w, qint64 h, qint64 x, qint64 y) {
        std::vector<std::uint8_t> bytes(std::size_t(w * h), 0);
        bytes[std::size_t(y * w + x)] = 255;
        return ImageEditorSelectionMask{w, h, SharedBytes(std::move(bytes))};
    };
    fixture.editDocument([&](ImageEditorDocument& document) {
        ImageEditorAlphaChannel channel;
        channel.name = QStringLiteral("Alpha 1");
        channel.mask = maskWith(101, 50, 0, 3);
        document.alphaChannels = {channel};
        // The raster mask and the outline describe the same pixel at (2, 4), so the checks below
        // can follow each of them through the resize separately.
        document.selection = ImageEditorSelection::fromRasterMask(maskWith(101, 50, 2, 4), QRectF(2, 4, 1, 1));
        document.savedSelection = ImageEditorSelection::fromRect(QRectF(0, 0, 10, 10));
    });
    resizeCanvas(viewModel, ImageEditorCanvasAnchor::center, 200, 50);

    const ImageEditorDocument& document = viewModel.document.get();
    ASSERT_EQ(document.canvasSize, QSizeF(200, 50));
    EXPECT_EQ(document.layers[0].frame.x(), 49.5);
    ASSERT_EQ(document.alphaChannels.size(), 1u);
    const ImageEditorSelectionMask& channel = document.alphaChannels[0].mask;
    // The width is the row stride in the index below, so a wrong width must stop the test before
    // it reads an unrelated byte or runs past the end.
    ASSERT_EQ(channel.width, 200);
    // The marked pixel was in column 0 of row 3 and is now in column 50 of the same row.
    EXPECT_EQ(channel.alpha[std::size_t(3 * 200 + 50)], 255) << "the channel moves with the content";
    ASSERT_TRUE(document.selection && document.selection->rasterMask);
    EXPECT_EQ(document.selection->rasterMask->width, 200);
    EXPECT_EQ(document.selection->rasterMask->alpha[std::size_t(4 * 200 + 52)], 255);
    // The outline moves by the exact 49.5, so 2 becomes 51.5, while the mask pixel for the same
    // spot went from column 2 to 52.
    EXPECT_EQ(document.selection->points.front(), QPointF(51.5, 4));
    ASSERT_TRUE(document.savedSelection);
    EXPECT_EQ(document.savedSelection->points.front(), QPointF(49.5, 0));
}

TEST(CanvasChanges, RevealAllCountsEffectsAndSkipsHiddenLayers)
{
    struct Case {
        const char* name;
        bool visible;
        bool shadow;
        QRectF frame;
        std::optional<QSizeF> revealed;
    };
    // The first layer spans x -30 to 20 and y -10 to 40. Joined with the 100x100 canvas that gives
    // -30 to 100 and -10 to 100, which is 130x110. With no revealed size, the canvas must stay as
    // it is unless the case has a shadow.
    const Case cases[] = {
        {"off the canvas", true, false, {-30, -10, 50, 50}, QSizeF(130, 110)},
        {"hidden", false, false, {-30, -10, 50, 50}, std::nullopt},
        {"a far shadow", true, true, {20, 20, 50, 50}, std::nullopt},
        {"inside", true, false, {20, 20, 50, 50}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture(QStringLiteral("canvas.png"), 100, 100);
        ImageEditorViewModel& viewModel = *fixture.viewModel;
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Square"), c.frame.size());
        layer.frame = c.frame;
        layer.isVisible = c.visible;
        layer.style.edit().shadowEnabled = c.shadow;
        // Distance and offset are set in every case and only shadowEnabled differs, so the other
        // cases also show that a disabled shadow adds nothing to the bounds.
        layer.style.edit().shadowDistance = 200;
        layer.style.edit().shadowOffset = QSizeF(200, 0);
        fixture.addSelectedLayer(layer);
        const bool grows = c.revealed || c.shadow;
        // Asked before revealAll, which changes the answer. The command still runs when the answer
        // is no and must then leave the size alone.
        EXPECT_EQ(canRevealAll(viewModel), grows);
        revealAll(viewModel);
        const QSizeF size = viewModel.document.get().canvasSize;
        // The shadowed layer starts at x 20, so its shadow starts near 220. Only a lower bound is
        // checked, which leaves the shadow's exact extent open.
        if (c.revealed)
            EXPECT_EQ(size, *c.revealed);
        else if (c.shadow)
            EXPECT_GT(size.width(), 200) << "the shadow lies 200 to the side";
        else
            EXPECT_EQ(size, QSizeF(100, 100));
    }
}

// GoogleTest creates a new fixture object for each test, so state starts with its defaults and
// without a pending crop unless the test sets one.
class CropEditsTest : public ::testing::Test {
protected:
    const QSizeF canvas{1440, 900};
    ImageEditorViewState state;
};

TEST_F(CropEditsTest, EveryBoxEditDoesNothingWithoutAPendingCrop)
{
    // The free preset unlocks the ratio when a box is pending, so starting locked reveals whether
    // it wrongly acts without one.
    state.isCropAspectRatioLocked = true;
    Edits::setPendingCropOrigin(state, canvas, 10, 10);
    Edits::setPendingCropSize(state, canvas, 10, std::nullopt);
    Edits::swapPendingCropOrientation(state, canvas);
    Edits::applyCropAspectPreset(state, canvas, ImageEditorCropAspectPreset::free);
    Edits::resetPendingCrop(state, canvas);
    EXPECT_FALSE(state.pendingCropRect);
    EXPECT_TRUE(state.isCropAspectRatioLocked);
}

TEST_F(CropEditsTest, TypedValuesAreRepairedFromTheShownBox)
{
    // An empty optional stands for a field the user did not type in. A case fills either the
    // origin pair or the size pair, and that choice decides which edit runs.
    struct Case {
        const char* name;
        std::optional<double> x, y, width, height;
        bool locked;
        QRectF start, expected;
    };
    const QRectF box(100, 100, 400, 300);
    // The origin is held so that the box stays on the canvas: 1440 - 400 = 1040. A size is limited
    // to the room right of the origin, 1440 - 100 = 1340, and to at least 1. With the 4:3 lock,
    // width 200 gives height 150 and height 600 gives width 800. The flipped box from (500, 400)
    // is shown at (100, 100), so typing y 7 must keep x 100.
    const Case cases[] = {
        {"x below 0", -20, {}, {}, {}, false, box, {0, 100, 400, 300}},
        {"x past the edge", 5000, {}, {}, {}, false, box, {1040, 100, 400, 300}},
        {"x rounds half away", 10.5, {}, {}, {}, false, box, {11, 100, 400, 300}},
        {"y keeps the shown x of a flipped box", {}, 7, {}, {}, false, {500, 400, -400, -300}, {100, 7, 400, 300}},
        {"width 0", {}, {}, 0, {}, false, box, {100, 100, 1, 300}},
        {"width past the room", {}, {}, 5000, {}, false, box, {100, 100, 1340, 300}},
        {"locked width", {}, {}, 200, {}, true, {0, 0, 400, 300}, {0, 0, 200, 150}},
        {"locked height", {}, {}, {}, 600, true, {0, 0, 400, 300}, {0, 0, 800, 600}},
        {"unlocked height keeps the width", {}, {}, {}, 120, false, box, {100, 100, 400, 120}},
    };
    for (const Case& c : cases) {
        // One state serves all the cases, so both the box and the lock are set again each time.
        state.pendingCropRect = c.start;
        state.isCropAspectRatioLocked = c.locked;
        if (c.x || c.y)
            Edits::setPendingCropOrigin(state, canvas, c.x, c.y);
        else
            Edits::setPendingCropSize(state, canvas, c.width, c.height);
        ASSERT_TRUE(state.pendingCropRect) << c.name;
        expectRect(*state.pendingCropRect, c.expected, QString::fromLatin1(c.name));
    }
}

TEST_F(CropEditsTest, PresetsSwapAndResetDriveTheLockAndEndDrags)
{
    state.pendingCropRect = QRectF(100, 100, 400, 300);
    state.isCropAspectRatioLocked = true;
    Edits::applyCropAspectPreset(state, canvas, ImageEditorCropAspectPreset::free);
    EXPECT_FALSE(state.isCropAspectRatioLocked);
    expectRect(*state.pendingCropRect, {100, 100, 400, 300}, QStringLiteral("free keeps the box"));

    Edits::applyCropAspectPreset(state, canvas, ImageEditorCropAspectPreset::original);
    // Unlike the free preset, the original one turns the lock on and takes the ratio of the
    // canvas, 1440 / 900 = 8 / 5.
    EXPECT_TRUE(state.isCropAspectRatioLocked);
    EXPECT_DOUBLE_EQ(state.pendingCropRect->width() / state.pendingCropRect->height(), 8.0 / 5.0);

    // Fakes a drag in progress. All three fields must be cleared together, or a later mouse move
    // could continue from a box that no longer exists.
    state.activeCropHandle = ImageEditorCropHandle::top;
    state.cropInteractionStartPoint = QPointF(1, 1);
    state.cropInteractionOriginalRect = QRectF(0, 0, 1, 1);
    Edits::swapPendingCropOrientation(state, canvas);
    EXPECT_FALSE(state.activeCropHandle);
    EXPECT_FALSE(state.cropInteractionStartPoint);
    EXPECT_FALSE(state.cropInteractionOriginalRect);

    state.activeCropHandle = ImageEditorCropHandle::left;
    Edits::resetPendingCrop(state, canvas);
    EXPECT_FALSE(state.activeCropHandle);
    expectRect(*state.pendingCropRect, {0, 0, 1440, 900}, QStringLiteral("reset"));
    // After the reset the box equals the canvas, so there is nothing left to reset, but its sides
    // differ and can still be swapped.
    EXPECT_FALSE(Edits::canReset(Edits::displayedBox(state, canvas), canvas));
    EXPECT_TRUE(Edits::canSwapOrientation(Edits::displayedBox(state, canvas)));

    // The square is the reverse case: swapping equal sides would change nothing, while the box is
    // smaller than the canvas and can be reset.
    state.pendingCropRect = QRectF(10, 10, 300, 300);
    EXPECT_FALSE(Edits::canSwapOrientation(Edits::displayedBox(state, canvas)));
    EXPECT_TRUE(Edits::canReset(Edits::displayedBox(state, canvas), canvas));
}

} // namespace
} // namespace nilt
