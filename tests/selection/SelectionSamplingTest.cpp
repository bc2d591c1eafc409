// Selecting by colour: the magic wand's sampler and seeds, colour range,
// similar and grow, headless.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorQuickSelectionSampling.h"
#include "document/selection/ImageEditorSelectionColorRange.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorColorRangeCommands.h"
#include "selection/ImageEditorMagicWandSelection.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace nilt {
namespace {

namespace Sampling = ImageEditorQuickSelectionSampling;

// A picture from a grid of letters: r red, g green, b blue, w white,
// . transparent; one pixel per letter.
QImage picture(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    QImage image(int(rows.front().size()), int(rows.size()), workingFormat);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            QColor color(Qt::transparent);
            switch (rows[std::size_t(y)][std::size_t(x)]) {
            case 'r':
                color = Qt::red;
                break;
            case 'g':
                color = Qt::green;
                break;
            case 'b':
                color = Qt::blue;
                break;
            case 'w':
                color = Qt::white;
                break;
            // Near red: 20 / 255, about 0.08 from pure red, so a tolerance of 0.1 takes it in and
            // 0 does not.
            case 'R':
                color = QColor(235, 0, 0);
                break;
            // Dark red: 127 / 255, about 0.5 from pure red, between the tolerances 0.4 and 1 used
            // below.
            case 'D':
                color = QColor(128, 0, 0);
                break;
            // A dot, like any letter not listed, stays transparent.
            default:
                break;
            }
            image.setPixelColor(x, y, color);
        }
    }
    return image;
}

// The mask as a grid: '#' selected, '.' not.
std::vector<std::string> grid(const std::optional<ImageEditorSelection>& selection, QSizeF canvas)
{
    // A missing selection and a failed rasterization both give an empty grid, which cannot equal
    // an expected grid that has rows.
    if (!selection)
        return {};
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(*selection, canvas);
    if (!mask)
        return {};
    std::vector<std::string> rows;
    // The mask is stored row by row, so a pixel sits at y × width + x. Any alpha above 0 prints as
    // '#', so these grids do not show partial coverage.
    for (qint64 y = 0; y < mask->height; ++y) {
        std::string row;
        for (qint64 x = 0; x < mask->width; ++x)
            row += mask->alpha[std::size_t(y * mask->width + x)] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

// Red forms three separate regions: three pixels at the top left, the right column with its
// neighbour at the bottom, and the single pixel at the bottom left. Green keeps them apart.
const std::vector<std::string> islands{
    "rrgr",
    "rggr",
    "gggr",
    "rgrr",
};

// Both grow a mask of the image's pixels and frame it by the box of what
// they selected, each pixel edge at (pixel / mask side) × canvas side.
TEST(QuickSelectionSampling, TheWandAndColourRangeFrameTheBoxOfWhatTheySelect)
{
    const QImage image = picture({"..b", "..b"});
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(PlatformImage(image));
    ASSERT_TRUE(bitmap);
    // The point is in the 3 × 2 space of the last argument, where x 2.5 hits the blue column.
    // Measured on the canvas, 10 wide, it would fall on pixel 0, which is transparent.
    const auto wand = Sampling::selection(true, *bitmap, {2.5, 0.5}, QSizeF(10, 4), 0.1, QSizeF(3, 2));
    ASSERT_TRUE(wand);
    const QRectF box = wand->polygonBounds();
    // Blue starts at pixel 2 of 3, so at 2 / 3 × 10 on the canvas. This edge is compared exactly,
    // so dividing before multiplying matters; the width gets a few rounding steps of slack.
    EXPECT_EQ(box.x(), 2.0 / 3 * 10);
    EXPECT_DOUBLE_EQ(box.width(), 1.0 / 3 * 10);
    EXPECT_EQ(box.y(), 0);
    EXPECT_EQ(box.height(), 4);

    const auto range =
        colorRange({RGBAColor::fromQColor(Qt::blue)}, {}, false, 0.1, QSizeF(3, 2), PlatformImage(image));
    ASSERT_TRUE(range);
    // Here the canvas has the size of the image, so the box is simply column 2, one pixel wide and
    // two high.
    EXPECT_EQ(range->polygonBounds(), QRectF(2, 0, 1, 2));
}

TEST(QuickSelectionSampling, ContiguousFloodStopsAtOtherColoursAndGlobalDoesNot)
{
    const QImage image = picture(islands);
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(PlatformImage(image));
    ASSERT_TRUE(bitmap);
    // Canvas and bitmap have the same size, so points, pixels and grid cells share one scale.
    const QSizeF canvas(4, 4);
    // The flood takes the three red pixels at the top left. The red at (3, 0) is in the same row
    // but behind green, so it stays out.
    EXPECT_EQ(grid(Sampling::selection(true, *bitmap, {0.5, 0.5}, canvas, 0.1, canvas), canvas),
              (std::vector<std::string>{"##..", "#...", "....", "...."}));
    // Without contiguity every red pixel joins, whichever region it belongs to.
    EXPECT_EQ(grid(Sampling::selection(false, *bitmap, {0.5, 0.5}, canvas, 0.1, canvas), canvas),
              (std::vector<std::string>{"##.#", "#..#", "...#", "#.##"}));
    // The far column is its own region; the last column is still sampled.
    EXPECT_EQ(grid(Sampling::selection(true, *bitmap, {3.99, 0}, canvas, 0.1, canvas), canvas),
              (std::vector<std::string>{"...#", "...#", "...#", "..##"}));
    // A NaN tolerance counts as 1: dark red (0.5 from red) joins, blue
    // (sqrt(2) from red) does not.
    const std::optional<Sampling::RGBABitmap> shades = Sampling::rgbaBitmap(PlatformImage(picture({"rD", "Db"})));
    ASSERT_TRUE(shades);
    const QSizeF small(2, 2);
    // All three tolerances give the same mask. If 5 were used as it stands, blue at sqrt(2) would
    // join as well, so values above 1 are capped.
    for (const double tolerance : {std::numeric_limits<double>::quiet_NaN(), 1.0, 5.0})
        EXPECT_EQ(grid(Sampling::selection(true, *shades, {0, 0}, small, tolerance, small), small),
                  (std::vector<std::string>{"##", "#."}))
            << tolerance;
    // 0.4 is less than dark red's distance of about 0.5, so the clicked pixel stays alone.
    EXPECT_EQ(grid(Sampling::selection(true, *shades, {0, 0}, small, 0.4, small), small),
              (std::vector<std::string>{"#.", ".."}));

    // A bitmap whose bytes do not fit its size, and points that are not
    // finite, give nothing rather than a read past the buffer.
    Sampling::RGBABitmap shortBitmap = *bitmap;
    // 63 bytes where 4 × 4 pixels need 64.
    shortBitmap.bytes.pop_back();
    EXPECT_FALSE(Sampling::selection(true, shortBitmap, {0, 0}, canvas, 0.1, canvas));
    EXPECT_FALSE(Sampling::selection(true, Sampling::RGBABitmap{0, 4, {}}, {0, 0}, canvas, 0.1, canvas));
    EXPECT_FALSE(Sampling::selection(true, *bitmap, {std::numeric_limits<double>::infinity(), 0}, canvas, 0.1, canvas));
}

TEST(QuickSelectionSampling, SeedsAreThinnedAndSpreadAlongTheDrag)
{
    const QRectF bounds(0, 0, 100, 100);
    // The number is the most seeds to return, so 0 gives none even for a valid point.
    EXPECT_TRUE(Sampling::seedPoints({{1, 1}}, 0, bounds, 8).empty());
    // Outside, on the far edge or not finite: dropped; closer than the
    // spacing to the last kept point: dropped.
    EXPECT_EQ(Sampling::seedPoints({{1, 1}, {100, 5}, {std::numeric_limits<double>::quiet_NaN(), 2}, {5, 1}, {20, 1}},
                                   18, bounds, 8),
              (std::vector<QPointF>{{1, 1}, {20, 1}}));
    std::vector<QPointF> line;
    // Ten points, 10 units apart, at x 0 to 90.
    for (int x = 0; x <= 90; x += 10)
        line.emplace_back(x, 50);
    // Spacing 0 turns off thinning by distance, so only the limit applies. Four seeds from ten
    // points fall on indices 0, 3, 6 and 9, which keeps both ends of the stroke.
    EXPECT_EQ(Sampling::seedPoints(line, 4, bounds, 0), (std::vector<QPointF>{{0, 50}, {30, 50}, {60, 50}, {90, 50}}));
    // A limit of 1 keeps the start. It needs its own care, because spreading seeds over limit - 1
    // gaps would divide by zero.
    EXPECT_EQ(Sampling::seedPoints(line, 1, bounds, 0), (std::vector<QPointF>{{0, 50}}));
    // The spacing grows with the argument but not in proportion: at the ratio of 26 to 40, 10
    // would give 6.5, below the least spacing of 8.
    EXPECT_EQ(quickSelectionSpacing(10), 8);
    EXPECT_EQ(quickSelectionSpacing(40), 26);
}

TEST(ColorRangeKernel, IncludeExcludeInvertAndTransparency)
{
    // Letters: red, near red, green, transparent; then blue, white, red, near red. The transparent
    // pixel must stay out of every result, inverted ones included.
    const QImage image = picture({"rRg.", "bwrR"});
    const PlatformImage composite(image);
    const QSizeF canvas(4, 2);
    const RGBAColor red{1, 0, 0, 1};
    const RGBAColor blue{0, 0, 1, 1};
    const RGBAColor white{1, 1, 1, 1};
    struct Case {
        const char* name;
        std::vector<RGBAColor> include, exclude;
        bool inverted;
        double tolerance;
        std::vector<std::string> expected;
    };
    // Exclusion is applied before inversion: with white both included and excluded nothing
    // matches, so inverting selects all seven opaque pixels. In the last case, tolerance 1 still
    // adds nothing beyond the reds, because green, blue and white are each sqrt(2) from red.
    const Case cases[] = {
        {"exact red", {red}, {}, false, 0, {"#...", "..#."}},
        {"near reds", {red}, {}, false, 0.1, {"##..", "..##"}},
        {"red or blue", {red, blue}, {}, false, 0, {"#...", "#.#."}},
        {"inverted: transparent stays out", {red}, {}, true, 0.1, {"..#.", "##.."}},
        {"exclusion wins over inclusion", {red, white}, {white}, false, 0.1, {"##..", "..##"}},
        {"inverted selects the excluded", {white}, {white}, true, 0.1, {"###.", "####"}},
        {"everything within reach", {red}, {}, false, 1, {"##..", "..##"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid(colorRange(c.include, c.exclude, c.inverted, c.tolerance, canvas, composite), canvas),
                  c.expected)
            << c.name;
    EXPECT_FALSE(colorRange({}, {}, false, 1, canvas, composite)) << "no include colour";
    // The nearest pixel to black is near red, about 0.92 away. A search that matches nothing gives
    // no selection, not an empty one.
    EXPECT_FALSE(colorRange({RGBAColor{0, 0, 0, 1}}, {}, false, 0.1, canvas, composite)) << "nothing matches";
}

TEST(ColorRangeKernel, GrowFollowsNeighboursOfTheSampledColoursOnly)
{
    const QImage image = picture({"rrgrr", "rggrr", "rrrrr"});
    const QSizeF canvas(5, 3);
    // The seed is the single red pixel at the top left.
    const ImageEditorSelection seed = ImageEditorSelection::fromRect(QRectF(0, 0, 1, 1));
    // Growing goes on past the direct neighbours: it runs along the bottom row and up into the red
    // block on the right. Green stays out because the seed holds no green.
    EXPECT_EQ(grid(grown(seed, 0.1, canvas, PlatformImage(image)), canvas),
              (std::vector<std::string>{"##.##", "#..##", "#####"}));
    // The rectangle covers red, red and green, and the repeated red is dropped.
    const std::vector<RGBAColor> samples =
        sampleColors(ImageEditorSelection::fromRect(QRectF(0, 0, 3, 1)), canvas, PlatformImage(image));
    EXPECT_EQ(samples.size(), 2u) << "red and green, once each";
    EXPECT_FALSE(grown(seed, 0.1, canvas, PlatformImage(picture({".....", ".....", "....."}))))
        << "no colour to sample under a transparent selection";
}

class ColorCommands : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("colors.png"), 5, 3};
    // A reference into the fixture, so it must be declared after it: members are initialized in
    // order of declaration.
    ImageEditorViewModel& viewModel = fixture.model();
    // Must match the size given to the fixture and the picture, or the grids would no longer line
    // up with the pixels.
    const QSizeF canvas{5, 3};

    ColorCommands()
    {
        fixture.editDocument([](ImageEditorDocument& d) {
            // Blue sits only at the bottom right corner, so a result that wrongly spreads to it is
            // easy to spot.
            d.layers.editFront().image = PlatformImage(picture({"rrgrr", "rggrr", "rrrrb"}));
        });
    }
    std::vector<std::string> selected() const { return grid(viewModel.document.get().selection, canvas); }
    QString status() const { return viewModel.workspace.statusText.get(); }
    // Expected texts are looked up by key, so the tests do not depend on the language in use.
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
};

TEST_F(ColorCommands, MagicWandSelectsTheClickedRegionOrSaysWhy)
{
    EXPECT_FALSE(magicWandSelect(viewModel, std::nullopt));
    // The canvas is 5 wide and x 5 is its far edge, which already counts as outside. The status
    // text tells the user why nothing was selected.
    EXPECT_FALSE(magicWandSelect(viewModel, QPointF(5, 1)));
    EXPECT_EQ(status(), text("imageEditor.status.magicWandOutsideCanvas"));
    EXPECT_FALSE(magicWandSelect(viewModel, QPointF(1, std::numeric_limits<double>::quiet_NaN())));

    EXPECT_TRUE(magicWandSelect(viewModel, QPointF(2.5, 0.5)));
    // The three connected green pixels.
    EXPECT_EQ(selected(), (std::vector<std::string>{"..#..", ".##..", "....."}));
    EXPECT_EQ(viewModel.document.get().history.back().title, text("imageEditor.history.magicSelection"));
    // The click hits red, which reaches the right block through the bottom row. Added to the green
    // already selected, it covers everything except the blue corner.
    EXPECT_TRUE(
        magicWandSelect(viewModel, QPointF(0, 0), std::nullopt, false, std::nullopt, ImageEditorSelectionMode::add));
    EXPECT_EQ(selected(), (std::vector<std::string>{"#####", "#####", "####."}));

    // A quick selection stroke samples seeds at least 8 units apart: the
    // second point here is too close to the first to count.
    viewModel.brush.brushSize = 1;
    // The points are sqrt(8), about 2.8 units apart. Had the second one counted, the blue corner
    // under it would be selected too. Replace mode drops the earlier selection.
    EXPECT_TRUE(quickSelect(viewModel, {{2.5, 0.5}, {4.5, 2.5}}, std::nullopt, ImageEditorSelectionMode::replace));
    EXPECT_EQ(selected(), (std::vector<std::string>{"..#..", ".##..", "....."}));
    EXPECT_EQ(viewModel.document.get().history.back().title, text("imageEditor.history.quickSelection"));
}

TEST_F(ColorCommands, SimilarGrowAndTheColourRangePanel)
{
    // Without a selection there are no colours to look for, so the command only reports that.
    selectSimilar(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.noSelection"));
    fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(2, 0, 1, 1)); });
    // The selected pixel is green, and all green pixels are taken.
    selectSimilar(viewModel);
    EXPECT_EQ(selected(), (std::vector<std::string>{"..#..", ".##..", "....."}));

    fixture.editDocument(
        [](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(QRectF(4, 0, 1, 1)); });
    // From the top right corner, red spreads through the bottom row to the left side and stops at
    // green and blue.
    growSelection(viewModel);
    EXPECT_EQ(selected(), (std::vector<std::string>{"##.##", "#..##", "####."}));
    EXPECT_EQ(status(), text("imageEditor.status.selectionGrown"));
    // The selection already holds all the red there is, so a second run adds nothing and says so.
    growSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));

    // These two settings must be in place before the panel opens: it starts from the foreground
    // colour and copies the shared tolerance into its own.
    viewModel.colors.foregroundColor = RGBAColor{0, 0, 1, 1};
    viewModel.selectionSettings.tolerance = 0.3;
    openColorRangePanel(viewModel);
    EXPECT_TRUE(viewModel.selectionSettings.isColorRangeSheetPresented.get());
    EXPECT_EQ(viewModel.selectionSettings.colorRangeTolerance.get(), 0.3);
    // White marks what would be selected: the blue corner matches the foreground colour, the red
    // pixel at (0, 0) does not.
    EXPECT_EQ(colorRangePreviewImage(viewModel).bitmap.pixelColor(4, 2), QColor(Qt::white));
    EXPECT_EQ(colorRangePreviewImage(viewModel).bitmap.pixelColor(0, 0), QColor(Qt::black));

    viewModel.selectionSettings.colorRangeSampleMode = ImageEditorColorRangeSampleMode::add;
    // Both clicks land on green, at pixels (2, 0) and (1, 1). With the blue the panel started
    // with, the list holds two colours.
    sampleColorRange(viewModel, QPointF(2.5, 0.5));
    sampleColorRange(viewModel, QPointF(1.5, 1.5));
    EXPECT_EQ(viewModel.selectionSettings.colorRangeIncludeColors.get().size(), 2u) << "green only once";
    EXPECT_EQ(status(), text("imageEditor.status.selectionColorRangeSampleAdded"));
    viewModel.selectionSettings.colorRangeTolerance = 0.05;
    // Applying closes the panel, writes its tolerance back to the shared setting and selects both
    // listed colours: the green region and the blue corner.
    applyColorRangePanel(viewModel);
    EXPECT_FALSE(viewModel.selectionSettings.isColorRangeSheetPresented.get());
    EXPECT_EQ(viewModel.selectionSettings.tolerance.get(), 0.05) << "the panel's fuzziness is the shared tolerance now";
    EXPECT_EQ(selected(), (std::vector<std::string>{"..#..", ".##..", "....#"}));

    viewModel.colors.foregroundColor = RGBAColor{1, 1, 1, 1};
    // White occurs nowhere in the picture, so the command ends with the status for an empty
    // result.
    selectColorRange(viewModel, 0);
    EXPECT_EQ(status(), text("imageEditor.status.selectionColorRangeEmpty"));
}

TEST(ColorRangeSourcePoint, ClicksMapThroughTheFittedImage)
{
    // A 200 x 100 image in a 212 x 160 box: drawn 200 x 100 at (6, 30).
    const QSizeF box(212, 160);
    const QSizeF image(200, 100);
    // The image is drawn at its own size, so mapping only subtracts the margins: (212 - 200) / 2 =
    // 6 and (160 - 100) / 2 = 30. The top left corner belongs to the image.
    EXPECT_EQ(colorRangeSourcePoint({6, 30}, box, image), QPointF(0, 0));
    // 105.5 - 6 and 129.5 - 30 both give 99.5, half a pixel above the bottom edge; fractions are
    // kept.
    EXPECT_EQ(colorRangeSourcePoint({105.5, 129.5}, box, image), QPointF(99.5, 99.5));
    EXPECT_FALSE(colorRangeSourcePoint({50, 20}, box, image)) << "the empty band above the image";
    // 130 is 30 + 100, one past the last row, so the far edges are excluded while the near ones
    // are included.
    EXPECT_FALSE(colorRangeSourcePoint({50, 130}, box, image)) << "the bottom edge itself is outside";
}

} // namespace
} // namespace nilt
