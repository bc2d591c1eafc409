// Reshaping selection masks: the morphology and blur that must not depend on
// the radius for their cost, the flood fills, the moves within the box, and
// the refusals of malformed input.
#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "document/selection/ImageEditorSelectionReshaping.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nilt {
namespace {

namespace Ops = ImageEditorSelectionMaskOperations;

// A mask from rows of text: '#' 255, '+' 128, '.' 0.
ImageEditorSelectionMask selectionMaskOperationsMask(std::initializer_list<std::string> rows)
{
    // The width comes from the first row, so there must be at least one row and the rows must be
    // equally long. Otherwise the byte count would not match width times height and the operations
    // would refuse the mask.
    const qint64 w = qint64(rows.begin()->size());
    std::vector<std::uint8_t> bytes;
    for (const std::string& row : rows)
        for (char c : row)
            bytes.push_back(c == '#' ? 255 : c == '+' ? 128 : 0);
    return ImageEditorSelectionMask{w, qint64(rows.size()), std::move(bytes)};
}

// Turns a mask back into text for comparison. Values from 1 to 254 print as '+', so a row shows
// that a byte is partial but not how large it is. A refused operation gives no rows, which cannot
// equal an expected picture.
std::vector<std::string> rowsOf(const std::optional<ImageEditorSelectionMask>& m)
{
    std::vector<std::string> rows;
    if (!m)
        return rows;
    for (qint64 y = 0; y < m->height; ++y) {
        std::string row;
        for (qint64 x = 0; x < m->width; ++x) {
            const std::uint8_t v = m->alpha[std::size_t(y * m->width + x)];
            row += v == 255 ? '#' : v == 0 ? '.' : '+';
        }
        rows.push_back(row);
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(SelectionMaskOperations, MorphologyGrowsShrinksAndRingsBySquareWindows)
{
    // A single byte of 128 in the middle, to tell "above zero" from "full" as the test for being
    // selected.
    const ImageEditorSelectionMask dot = selectionMaskOperationsMask({".....", ".....", "..+..", ".....", "....."});
    // Radius 1 means a window of 2 * 1 + 1 = 3 pixels a side, so one pixel grows to 3 by 3.
    EXPECT_EQ(rowsOf(Ops::dilated(dot, 1)), (Rows{".....", ".###.", ".###.", ".###.", "....."}))
        << "a partial byte counts as selected and comes out full";
    EXPECT_EQ(rowsOf(Ops::dilated(dot, 0)), rowsOf(Ops::dilated(dot, 1))) << "radius at least 1";
    // The radius is far beyond the mask, so the window has to be cut to the mask's edges instead
    // of being walked.
    EXPECT_EQ(rowsOf(Ops::dilated(dot, 1'000'000'000)), Rows(5, "#####")) << "a huge radius selects everything";

    const ImageEditorSelectionMask full = selectionMaskOperationsMask({"#####", "#####", "#####", "#####"});
    // A pixel survives if its whole 3 by 3 window is selected. Windows on the rim reach outside,
    // which leaves 3 by 2 of the 5 by 4 pixels.
    EXPECT_EQ(rowsOf(Ops::eroded(full, 1)), (Rows{".....", ".###.", ".###.", "....."}))
        << "outside the mask counts as unselected";
    // A window 7 pixels a side fits nowhere in 5 by 4. The result is still a mask, with zeros in
    // it, and not a refusal.
    EXPECT_EQ(rowsOf(Ops::eroded(full, 3)), Rows(4, "....."));

    const ImageEditorSelectionMask block =
        selectionMaskOperationsMask({"......", ".####.", ".####.", ".####.", ".####.", "......"});
    // The ring is the grown block less the shrunk one: growing fills the 6 by 6 mask, shrinking
    // keeps the middle 2 by 2, and the 32 pixels between remain.
    EXPECT_EQ(rowsOf(Ops::borderRing(block, 1)), (Rows{"######", "######", "##..##", "##..##", "######", "######"}));

    // Closing then opening: a one-pixel notch fills, a one-pixel spur goes.
    const ImageEditorSelectionMask notched = selectionMaskOperationsMask(
        {"........", ".######.", ".######.", ".##.###.", ".######.", ".######.", ".######.", "#......."});
    // Traced at radius 1: growing the block fills all 8 by 8 pixels, and shrinking that leaves
    // rows and columns 1 to 6, with the notch closed and the corner pixel gone. Opening takes it
    // down to 2 to 5 and back to 1 to 6.
    const Rows smooth = rowsOf(Ops::smoothed(notched, 1));
    EXPECT_EQ(smooth[3], ".######.");
    EXPECT_EQ(smooth[7], "........");
    // Both radii reach past the 8 by 8 mask from any pixel, so the larger one has nothing more to
    // change.
    EXPECT_EQ(rowsOf(Ops::smoothed(notched, 40)), rowsOf(Ops::smoothed(notched, 16)));
}

TEST(SelectionMaskOperations, FeatherIsOneBoxPassPerAxisThatFadesAtTheEdges)
{
    std::vector<std::uint8_t> row(9, 0);
    row[4] = 255;
    // The arguments after the bytes are width, height, radius and whether the pass runs along
    // rows. Radius 2 averages five pixels, so the single 255 spreads as 255 / 5 = 51 over indexes
    // 2 to 6.
    const std::vector<std::uint8_t> pass = Ops::boxBlurPass(row, 9, 1, 2, true);
    EXPECT_EQ(pass, (std::vector<std::uint8_t>{0, 0, 51, 51, 51, 51, 51, 0, 0}));
    EXPECT_EQ(Ops::boxBlurPass(row, 9, 1, 0, true), row) << "radius 0 copies";
    EXPECT_EQ(Ops::boxBlurPass(row, 1, 9, 2, false), pass) << "a column blurs as a row does";
    // Twice this radius plus one does not fit in 64 bits, so the width of the window must not be
    // computed naively. A lone 255 over so wide a window rounds down to 0.
    EXPECT_EQ(Ops::boxBlurPass(row, 9, 1, std::numeric_limits<qint64>::max(), true), std::vector<std::uint8_t>(9, 0));

    const std::optional<ImageEditorSelectionMask> edge =
        Ops::boxBlurred(selectionMaskOperationsMask({"###", "###", "###"}), 1);
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->alpha[4], 255) << "the centre's window is all inside";
    // The divisor stays 9 at the edges. By passes: the corner's row has two of three pixels, 255 *
    // 2 / 3 = 170, then the column gives 170 * 2 / 3 = 113, which is also 255 * 4 / 9 in whole
    // numbers.
    EXPECT_EQ(edge->alpha[0], 255 * 4 / 9) << "a corner fades as if zeros lay beyond";
}

// The feather blurs only around what is selected, in bands: it must give
// what the two whole-mask passes give, wherever the selection lies (against
// an edge too) and however far the blur reaches, over masks large enough to
// be split into bands.
TEST(SelectionMaskOperations, FeatherMatchesTheWholeMaskPassesWhereverTheSelectionLies)
{
    constexpr qint64 w = 700;
    constexpr qint64 h = 300;
    const struct {
        const char* name;
        QRect selected;
        qint64 radius;
    } cases[] = {
        {"inside", QRect(200, 100, 150, 60), 5},
        {"against the top left", QRect(0, 0, 90, 40), 12},
        {"against the bottom right", QRect(560, 200, 140, 100), 30},
        {"across the whole mask", QRect(0, 0, w, h), 3},
        {"reaching past the mask", QRect(300, 120, 20, 20), 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> bytes(std::size_t(w * h), 0);
        // A fixed seed, reset for each case, gives the same bytes on every run, so a failure can
        // be repeated.
        std::uint32_t seed = 7;
        // QRect's bottom() and right() name the last row and column inside the rectangle, hence
        // the <= in both loops.
        for (int y = c.selected.top(); y <= c.selected.bottom(); ++y)
            for (int x = c.selected.left(); x <= c.selected.right(); ++x) {
                // Unsigned arithmetic wraps by definition. The top byte is taken because the low
                // bits of such a generator repeat after short periods.
                seed = seed * 1664525u + 1013904223u;
                bytes[std::size_t(y * w + x)] = std::uint8_t(seed >> 24);
            }
        const ImageEditorSelectionMask mask{w, h, SharedBytes(bytes)};
        // Rows first, then columns over that result. Each pass stores whole bytes, so its rounding
        // is part of what has to match.
        const std::vector<std::uint8_t> rows = Ops::boxBlurPass(bytes, w, h, c.radius, true);
        const std::vector<std::uint8_t> expected = Ops::boxBlurPass(rows, w, h, c.radius, false);
        const std::optional<ImageEditorSelectionMask> blurred = Ops::boxBlurred(mask, c.radius);
        ASSERT_TRUE(blurred);
        EXPECT_TRUE(blurred->alpha.toVector() == expected);
    }
    // With nothing selected there is no region to blur around; the operation must still return a
    // full-sized mask of zeros.
    const ImageEditorSelectionMask empty{w, h, SharedBytes(std::vector<std::uint8_t>(std::size_t(w * h), 0))};
    const std::optional<ImageEditorSelectionMask> none = Ops::boxBlurred(empty, 4);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->alpha.toVector() == empty.alpha.toVector()) << "nothing selected stays nothing";
}

TEST(SelectionMaskOperations, HolesFillOnlyWhenEnclosedAndSpecklesGoByComponentSize)
{
    // The zeros around the '+' do not reach the mask's edge, so they fill to 255, while the '+'
    // keeps its own value.
    EXPECT_EQ(rowsOf(Ops::holesFilled(selectionMaskOperationsMask({"#####", "#...#", "#.+.#", "#####"}))),
              (Rows{"#####", "#####", "##+##", "#####"}))
        << "partial bytes are not holes and stay";
    // The gap in the top row joins the inner zeros to the edge, so the fill from outside reaches
    // them.
    EXPECT_EQ(rowsOf(Ops::holesFilled(selectionMaskOperationsMask({"##.##", "#...#", "#####"}))),
              (Rows{"##.##", "#...#", "#####"}))
        << "a gap open to the edge is no hole";

    // Components smaller than 4 pixels go. The pair ends at column 1 and the island starts at
    // column 3, so they do not touch even diagonally and are counted apart.
    EXPECT_EQ(rowsOf(Ops::speckleRemoved(selectionMaskOperationsMask({"#.....", ".#....", "...###", "....##"}), 4)),
              (Rows{"......", "......", "...###", "....##"}))
        << "the diagonal pair is one component of two; the island of five stays";
}

TEST(SelectionMaskOperations, FlipsRotationsAndScalesStayWithinTheBox)
{
    const ImageEditorSelectionMask bar =
        selectionMaskOperationsMask({"..........", ".########.", ".+........", "..........", "..........", "..........",
                                     "..........", "..........", "..........", ".........."});
    // The mirror is the selected box, columns 1 to 8, not the whole mask: column 1 goes to 1 + 8 -
    // 1 = 8.
    EXPECT_EQ(rowsOf(Ops::flipped(bar, true))[2], "........+.");
    const Rows turned = rowsOf(Ops::rotatedQuarterTurns(bar, 1));
    // The box of 8 by 2 becomes 2 by 8 with its corner still at (1, 1). The lower row turns into
    // the left column, so the '+' that led it is now on top, beside the start of the upper row.
    EXPECT_EQ(turned[1], ".+#.......") << "a quarter turn clockwise keeps the top-left corner";
    EXPECT_EQ(turned[8], "..#.......");
    EXPECT_EQ(turned[9], "..........");
    EXPECT_EQ(rowsOf(Ops::rotatedQuarterTurns(bar, 4)), rowsOf(bar));
    // Turns count modulo four, negative ones too, so -2 is the same half turn as 2.
    EXPECT_EQ(rowsOf(Ops::rotatedQuarterTurns(bar, -2)), rowsOf(Ops::rotatedQuarterTurns(bar, 2)));

    std::vector<std::uint8_t> bytes(20 * 20, 0);
    for (int y = 9; y <= 11; ++y)
        for (int x = 9; x <= 11; ++x)
            bytes[std::size_t(y * 20 + x)] = 255;
    const ImageEditorSelectionMask square{20, 20, bytes};
    const std::optional<Ops::ScaledMask> doubled = Ops::scaledAboutCenter(square, 2);
    ASSERT_TRUE(doubled);
    // The side grows from 3 to 6 and the origin comes to 7.5, which rounds to 8; the box then
    // covers pixels 8 to 13.
    EXPECT_EQ(doubled->destinationBox, QRect(8, 8, 6, 6)) << "origin 10 - 2.5 rounds away from zero";
    EXPECT_EQ(doubled->sourceBox, QRect(9, 9, 3, 3));
    const std::optional<Ops::ScaledMask> tiny = Ops::scaledAboutCenter(square, 0.1);
    ASSERT_TRUE(tiny);
    // A side of 3 * 0.1 = 0.3 would vanish, so the destination keeps at least one pixel.
    EXPECT_EQ(tiny->destinationBox, QRect(10, 10, 1, 1));
    // A factor that is not a number gives no geometry at all, unlike the factor 0 below, which
    // returns the mask unchanged.
    EXPECT_FALSE(Ops::scaledAboutCenter(square, std::nan("")));
    EXPECT_EQ(Ops::scaled(square, 0), square) << "a factor not above 0 leaves the mask";

    // The selected box is the single middle pixel; stretched over the 3 by 3 mask it fills it,
    // with the byte still partial.
    EXPECT_EQ(rowsOf(Ops::fittedToCanvas(selectionMaskOperationsMask({"...", ".+.", "..."}))), Rows(3, "+++"));
}

TEST(SelectionMaskOperations, TranslationMovesWholeMaskPixelsAndLosesWhatLeaves)
{
    const std::vector<std::uint8_t> bytes{1, 2, 3, 4, 5, 6};
    // The arguments are the mask's width and height, the shift, then the canvas size. Moving right
    // by one drops 3 and 6 and lets zeros in at the left.
    EXPECT_EQ(Ops::translatedAlpha(bytes, 3, 2, 1, 0, 3, 2), (std::vector<std::uint8_t>{0, 1, 2, 0, 4, 5}));
    // Left by two keeps only 3 and 6, in column 0. Down by one moves the 3 to the second row and
    // pushes the 6 out.
    EXPECT_EQ(Ops::translatedAlpha(bytes, 3, 2, -2, 1, 3, 2), (std::vector<std::uint8_t>{0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(Ops::translatedAlpha(bytes, 3, 2, 0, 0, 3, 2), bytes);
    // Shifting by the full width loses every byte, yet the result is six zeros and not a missing
    // value.
    EXPECT_EQ(Ops::translatedAlpha(bytes, 3, 2, 3, 0, 3, 2), std::vector<std::uint8_t>(6, 0));
    // Canvas units scale to mask pixels: 2 units of a 6-unit canvas are one
    // pixel of a 3-pixel mask.
    EXPECT_EQ(Ops::translatedAlpha(bytes, 3, 2, 2, 0, 6, 4), (std::vector<std::uint8_t>{0, 1, 2, 0, 4, 5}));
}

TEST(SelectionMaskOperations, MalformedMasksAndInputsGiveNothingRatherThanAReadPastTheBytes)
{
    // One byte short of 4 * 4, so a loop trusting the dimensions would read past the end.
    const ImageEditorSelectionMask shortMask{4, 4, std::vector<std::uint8_t>(15, 255)};
    const ImageEditorSelectionMask zeroWidth{0, 4, {}};
    for (const ImageEditorSelectionMask& bad : {shortMask, zeroWidth}) {
        EXPECT_FALSE(Ops::dilated(bad, 2));
        EXPECT_FALSE(Ops::boxBlurred(bad, 2));
        EXPECT_FALSE(Ops::borderRing(bad, 2));
        EXPECT_FALSE(Ops::holesFilled(bad));
        EXPECT_FALSE(Ops::speckleRemoved(bad, 2));
        EXPECT_FALSE(Ops::flipped(bad, true));
        EXPECT_FALSE(Ops::rotatedQuarterTurns(bad, 1));
        EXPECT_FALSE(Ops::scaledAboutCenter(bad, 2));
        EXPECT_FALSE(Ops::fittedToCanvas(bad));
        EXPECT_FALSE(Ops::translated(bad, 1, 1, 4, 4));
    }
    // The raw pass returns plain bytes and has no way to say "nothing", so it hands back its input
    // instead.
    EXPECT_EQ(Ops::boxBlurPass(shortMask.alpha.span(), 4, 4, 2, true), shortMask.alpha.toVector())
        << "a pass over the wrong count copies instead of reading past the end";
    const std::vector<std::uint8_t> bytes(4, 255);
    EXPECT_FALSE(Ops::translatedAlpha(bytes, 2, 2, std::nan(""), 0, 2, 2));
    // A canvas width of 0 leaves no scale from canvas units to mask pixels.
    EXPECT_FALSE(Ops::translatedAlpha(bytes, 2, 2, 1, 0, 0, 2));
    // The mask is well formed here, but without a selected pixel there is no box to mirror within.
    EXPECT_FALSE(Ops::flipped(ImageEditorSelectionMask{2, 2, std::vector<std::uint8_t>(4, 0)}, true))
        << "no box, nothing to flip";
}

TEST(SelectionReshaping, SelectionLevelOperationsRasteriseAndFallBackAsTheirKindSays)
{
    const QSizeF canvas(20, 10);
    const ImageEditorSelection rect = ImageEditorSelection::fromRect(QRectF(5, 2, 4, 4));
    // Growing turns the rectangle into a raster mask. It covered 5 to 9 across and 2 to 6 down, so
    // radius 1 gives 4 to 10 and 1 to 7.
    const std::optional<ImageEditorSelection> grown = expanded(rect, 1, canvas);
    ASSERT_TRUE(grown && grown->rasterMask);
    EXPECT_EQ(boundsInCanvas(*grown, canvas), QRectF(4, 1, 6, 6));
    EXPECT_FALSE(grown->isInverted || grown->isPolygon);
    EXPECT_EQ(expanded(rect, 0, canvas), rect) << "radius 0 leaves the selection";
    // Shrinking by 5 from both sides uses up a width of 4, and an empty outcome is returned as no
    // selection.
    EXPECT_FALSE(contracted(rect, 5, canvas)) << "contracted to nothing is no selection";

    // A shift this small counts as no move, and the selection comes back as it was, without being
    // turned into a mask.
    EXPECT_EQ(translated(rect, 0.005, 0, canvas), rect);
    EXPECT_FALSE(translated(rect, 20, 0, canvas));
    const std::optional<ImageEditorSelection> moved = translated(rect, 3, 1, canvas);
    ASSERT_TRUE(moved);
    EXPECT_EQ(boundsInCanvas(*moved, canvas), QRectF(8, 3, 4, 4));

    ImageEditorSelection inverted = rect;
    inverted.isInverted = true;
    const std::optional<ImageEditorSelection> flippedInverse = flipped(inverted, true, canvas);
    ASSERT_TRUE(flippedInverse);
    EXPECT_FALSE(flippedInverse->isInverted) << "the complement is already in the mask";

    const std::optional<ImageEditorSelectionScaleGeometry> geometry = scaleGeometry(rect, 0.5, canvas);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->sourceCanvasBounds, QRectF(5, 2, 4, 4));
    // The centre (7, 4) stays put while the sides halve from 4 to 2, so the origin moves to (6,
    // 3).
    EXPECT_EQ(geometry->destinationCanvasBounds, QRectF(6, 3, 2, 2));
    // A factor that is not positive returns the selection unchanged and not an empty result.
    EXPECT_EQ(scaled(rect, -1, canvas), rect);
}

} // namespace
} // namespace nilt
