// The widget-free geometry of the grid, rulers, guides and spacing labels,
// the guide drag's undo step and the canvas aid toggles.
#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorDocumentGridGeometry.h"
#include "canvas/ImageEditorGuidesOverlayGeometry.h"
#include "canvas/ImageEditorRulerGeometry.h"
#include "canvas/ImageEditorSpacingGuideLabelLayout.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/pointer/ImageEditorSpacingGuideText.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorCanvasAidToggles.h"
#include "pointer/ImageEditorObjectDistanceMeasurement.h"
#include "pointer/ImageEditorRulerGuides.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using Orientation = ImageEditorGuideOrientation;

// Strips the lines down to their positions, so an expected grid can be written as a plain list.
// The order is kept and nothing is merged, so a doubled line at the edge would fail the
// comparison.
std::vector<double> positions(const std::vector<ImageEditorDocumentGridGeometry::Line>& lines)
{
    std::vector<double> result;
    for (const auto& line : lines)
        result.push_back(line.position);
    return result;
}

// The step must be bounded before any lines are laid out: a step of zero or below would never
// reach the far side of the canvas. The last row covers NaN, which fails every ordered comparison
// and still has to come out as a number, here the upper bound of 512.
TEST(DocumentGridGeometry, StepIsHeldTo4Through512AndTheLastLineSitsOnTheEdge)
{
    namespace Grid = ImageEditorDocumentGridGeometry;
    const struct {
        double spacing, step;
    } steps[] = {{0, 4},         {-3, 4},    {2, 4},      {32, 32},
                 {511.5, 511.5}, {512, 512}, {1000, 512}, {std::numeric_limits<double>::quiet_NaN(), 512}};
    for (const auto& c : steps)
        EXPECT_EQ(Grid::step(c.spacing), c.step) << "spacing " << c.spacing;

    // Lines fall on multiples of the step starting at 0, and the canvas length closes the list.
    // For length 10 and step 4 that gives 0, 4, 8 and then 10, two pixels after its neighbour.
    const struct {
        double length;
        std::vector<double> lines;
    } sides[] = {
        {10, {0, 4, 8, 10}}, // a narrower last cell, no line off the canvas
        {8, {0, 4, 8}}, // a multiple of the step gets no extra line
        {0, {0}}, // an empty canvas still has its edge
        {40, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40}},
    };
    for (const auto& c : sides)
        EXPECT_EQ(positions(Grid::lines(c.length, 4)), c.lines) << "length " << c.length;

    // Every fourth line is major, counted by index and not by position. With 11 lines from 0 to
    // 40, indices 0, 4 and 8 are major, at 0, 16 and 32; the closing edge line is index 10 and
    // stays minor.
    const auto lines = Grid::lines(40, 4);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].isMajor, i % 4 == 0) << "line " << i;
}

TEST(RulerGeometry, StepFollowsTheScaleAndTicksCoverWhatTheBandShows)
{
    namespace Ruler = ImageEditorRulerGeometry;
    // Step times scale is the gap between ticks in points. 10 at 4.8, 25 at 1.92 and 1000 at 0.048
    // each leave 48 points, while at 0.02 a step of 1000 would leave only 20, so 5000 is used. The
    // step does not go below 10 even at scale 100, and a scale of 0, where no step leaves a gap,
    // gets 5000.
    const struct {
        double pointsPerPixel, step;
    } steps[] = {{1, 50}, {4.8, 10}, {100, 10}, {1.92, 25}, {0.1, 500}, {0.048, 1000}, {0.02, 5000}, {0, 5000}};
    for (const auto& c : steps)
        EXPECT_EQ(Ruler::step(c.pointsPerPixel), c.step) << "scale " << c.pointsPerPixel;

    // Ticks are the multiples of the step inside the range, so 150 is left out here.
    EXPECT_EQ(Ruler::tickValues(0, 120, 50), (std::vector<double>{0, 50, 100}));
    // A range that starts just below zero still begins at 0, and 100 is dropped because the range
    // ends at 99.4.
    EXPECT_EQ(Ruler::tickValues(-0.4, 99.4, 50), (std::vector<double>{0, 50}));
    // Scrolled: either side of the canvas, either order.
    EXPECT_EQ(Ruler::tickValues(-120, 30, 50), (std::vector<double>{-100, -50, 0}));
    // The bounds are given from high to low, yet the ticks come back in ascending order.
    EXPECT_EQ(Ruler::tickValues(1260, 1010, 100), (std::vector<double>{1100, 1200}));
    EXPECT_EQ(Ruler::tickValues(10, 40, 50), std::vector<double>());
    // Stepping through this range would take about 1e299 ticks. The answer is an empty list, not a
    // shortened one.
    EXPECT_EQ(Ruler::tickValues(0, 1e300, 10), std::vector<double>()) << "no band is that long";
}

TEST(RulerGeometry, BandsSitAtTheViewsEdgesAndMakeGuidesOfTheirOwnOrientation)
{
    namespace Ruler = ImageEditorRulerGeometry;
    // The top band is 800 - 22 = 778 long and the left one 600 - 22 = 578, because both start
    // after the 22-point corner. The hit areas equal the bands, so a press in the corner belongs
    // to neither.
    const QSizeF view(800, 600);
    const Ruler::Bands bands = Ruler::bands(view);
    EXPECT_EQ(bands.top, QRectF(22, 0, 778, 22));
    EXPECT_EQ(bands.left, QRectF(0, 22, 22, 578));
    EXPECT_EQ(bands.corner, QRectF(0, 0, 22, 22));
    EXPECT_EQ(Ruler::topHitArea(view), bands.top);
    EXPECT_EQ(Ruler::leftHitArea(view), bands.left);
    // 10 - 22 would be -12, so the length is held at 0 while the thickness stays 22.
    EXPECT_EQ(Ruler::bands(QSizeF(10, 10)).top, QRectF(22, 0, 0, 22)) << "never a negative band";
    // The orientations look crossed but are not: the top band measures x, and a guide that stands
    // at one x is vertical.
    EXPECT_EQ(Ruler::orientationForTopBand(), Orientation::vertical);
    EXPECT_EQ(Ruler::orientationForLeftBand(), Orientation::horizontal);
}

TEST(RulerGeometry, GuidePositionsAreWholePixelsOnTheCanvas)
{
    namespace Ruler = ImageEditorRulerGeometry;
    // A 200 × 100 canvas shown at 2 points per pixel from (10, 20).
    const QRectF rect(10, 20, 400, 200);
    const QSizeF canvas(200, 100);
    // A position is the view point less the canvas origin, divided by the scale, rounded and then
    // held to the canvas. For x = 85: (85 - 10) / 2 = 37.5, which gives 38. For x = 900: 445,
    // which is held to 200. A vertical guide reads only x and a horizontal one only y.
    const struct {
        Orientation orientation;
        QPointF viewPoint;
        double position;
    } cases[] = {
        {Orientation::vertical, {10 + 2 * 37.5, 0}, 38}, // half away from zero
        {Orientation::vertical, {10 + 2 * 37.4, 500}, 37}, // y plays no part
        {Orientation::vertical, {0, 60}, 0}, // left of the canvas
        {Orientation::vertical, {900, 60}, 200}, // past the right edge
        {Orientation::horizontal, {0, 20 + 2 * 99.6}, 100},
        {Orientation::horizontal, {0, -50}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ruler::guidePositionForViewPoint(c.orientation, c.viewPoint, rect, canvas), c.position)
            << c.viewPoint.x() << ", " << c.viewPoint.y();

    // The canvas covers x from 10 up to but not including 410, and y from 20 up to but not
    // including 220. QRectF::contains accepts points on the far edges too, so it could not stand
    // in for this check.
    EXPECT_TRUE(Ruler::releasesOnCanvas({10, 20}, rect)) << "the minimum edges are inside";
    EXPECT_FALSE(Ruler::releasesOnCanvas({410, 100}, rect)) << "the maximum edges are not";
    EXPECT_FALSE(Ruler::releasesOnCanvas({100, 219.9 + 0.2}, rect));
    EXPECT_FALSE(Ruler::releasesOnCanvas({100, 10}, rect)) << "on the top band";
}

TEST(SpacingGuide, DistanceTextRoundsToOneDecimalWithTheLocalesSeparator)
{
    const QLocale english(QLocale::English);
    const QLocale german(QLocale::German);
    // The two ends also differ by 94 in y. A text made from the straight-line distance, and not
    // from x alone, would therefore fail each row built with this.
    const auto across = [](double length) {
        return ImageEditorSpacingGuide{Orientation::horizontal, {10, 5}, {10 + length, 99}};
    };
    // 7.25 and 12.25 are exact in binary, so they are true halves: they must give 7.3 and 12.3,
    // where rounding to even would give 7.2 and 12.2. A decimal of zero is dropped, as 12.04
    // shows, and a length that is not finite reads as 0.
    const struct {
        ImageEditorSpacingGuide guide;
        QLocale locale;
        QString text;
    } cases[] = {
        {across(12.0), english, QStringLiteral("12")},
        {across(12.04), english, QStringLiteral("12")},
        {across(12.05), english, QStringLiteral("12.1")},
        {across(7.25), german, QStringLiteral("7,3")},
        {across(0), english, QStringLiteral("0")},
        {{Orientation::horizontal, {22.25, 0}, {10, 0}}, german, QStringLiteral("12,3")}, // either direction
        {{Orientation::vertical, {3, 10}, {500, 30.5}}, english, QStringLiteral("20.5")}, // along y only
        {across(std::numeric_limits<double>::infinity()), english, QStringLiteral("0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(distanceText(c.guide, c.locale), c.text) << c.text.toStdString();
}

TEST(SpacingGuideLabelLayout, SizeFollowsTheTextAndTheLabelStaysOnTheCanvas)
{
    namespace Label = ImageEditorSpacingGuideLabelLayout;
    // Two digits make a label 20 wide. One digit would come out narrower than 18, so the minimum
    // width applies; the height is 14 in both cases.
    EXPECT_EQ(Label::size(QStringLiteral("12")), QSizeF(20, 14));
    EXPECT_EQ(Label::size(QStringLiteral("7")), QSizeF(18, 14)) << "the minimum";

    // The label starts from the middle of the guide, (200, 200) for the vertical one and (250,
    // 250) for the horizontal one. It then moves 12 points right or 10 points up, which leaves a
    // gap of 2 or 3 points between the guide and a 20 × 14 label.
    const QRectF canvas(100, 100, 400, 300);
    const QString text = QStringLiteral("12");
    // Right of a vertical guide, above a horizontal one.
    EXPECT_EQ(Label::center(text, Orientation::vertical, {200, 150}, {200, 250}, canvas), QPointF(212, 200));
    EXPECT_EQ(Label::center(text, Orientation::horizontal, {200, 250}, {300, 250}, canvas), QPointF(250, 240));
    // Near the right edge the label is pulled back so its right side
    // touches the canvas edge.
    const QPointF pulled = Label::center(text, Orientation::vertical, {495, 150}, {495, 250}, canvas);
    // Unheld, the centre would be at x = 507 and the right side at 517. Holding the centre to 490
    // puts the right side on 500, the canvas edge.
    EXPECT_EQ(Label::box(text, pulled).right(), 500);
    // Near the top edge it stays 7 points below it.
    EXPECT_EQ(Label::center(text, Orientation::horizontal, {200, 101}, {300, 101}, canvas).y(), 107);
    // A canvas smaller than the label centres it.
    EXPECT_EQ(Label::center(text, Orientation::vertical, {0, 0}, {0, 500}, QRectF(10, 20, 12, 10)), QPointF(16, 25));
}

TEST(GuidesOverlayGeometry, LinesSpanTheCanvasAndHandlesAreTwelvePointStrips)
{
    namespace Guides = ImageEditorGuidesOverlayGeometry;
    // A guide's position is in canvas pixels and its line in view points: 25 pixels become 100 +
    // 25 × 2 = 150, and 10 pixels become 50 + 10 × 2 = 70.
    const QRectF rect(100, 50, 400, 200); // 2 points per pixel
    const QSizeF canvas(200, 100);
    EXPECT_EQ(Guides::guideLine(Orientation::vertical, 25, rect, canvas), QLineF(150, 50, 150, 250));
    EXPECT_EQ(Guides::guideLine(Orientation::horizontal, 10, rect, canvas), QLineF(100, 70, 500, 70));

    const ImageEditorGuide vertical{QUuid::createUuid(), Orientation::vertical, 25};
    const ImageEditorGuide horizontal{QUuid::createUuid(), Orientation::horizontal, 10};
    // The centre is halfway along the visible canvas, y = 50 + 200 / 2. The strip reaches 6 points
    // to each side of the line, so a guide at x = 150 has a strip from 144 to 156.
    EXPECT_EQ(Guides::handleCenter(vertical, rect, canvas), QPointF(150, 150));
    EXPECT_EQ(Guides::handleRect(vertical, rect, canvas), QRectF(144, 50, 12, 200));
    EXPECT_EQ(Guides::handleRect(horizontal, rect, canvas), QRectF(100, 64, 400, 12));
    // A canvas shown at no size at all would give a strip of height 0, so the length along the
    // guide is held to at least 1.
    EXPECT_EQ(Guides::handleRect(vertical, QRectF(100, 50, 0, 0), canvas).height(), 1) << "at least a point long";

    // Two guides 2 pixels (4 points) apart: where their strips overlap, the
    // later one takes the press.
    const ImageEditorGuide neighbour{QUuid::createUuid(), Orientation::vertical, 27};
    // The strips cover x from 144 to 156 for the first guide and from 148 to 160 for the
    // neighbour. x = 152 lies in both and goes to index 2; x = 145 lies only in the first. The
    // result is an index into this list, so the order of the guides decides who wins.
    const std::vector<ImageEditorGuide> guides{vertical, horizontal, neighbour};
    EXPECT_EQ(Guides::handleIndexAt({152, 150}, guides, rect, canvas), 2u);
    EXPECT_EQ(Guides::handleIndexAt({145, 150}, guides, rect, canvas), 0u);
    EXPECT_EQ(Guides::handleIndexAt({300, 72}, guides, rect, canvas), 1u);
    EXPECT_FALSE(Guides::handleIndexAt({300, 150}, guides, rect, canvas).has_value());
    EXPECT_FALSE(Guides::handleIndexAt({152, 260}, guides, rect, canvas).has_value()) << "below the canvas";

    // Each tick is centred on an end of the measure and reaches 4 points to either side, across
    // the measuring direction.
    const auto ticks = Guides::spacingTicks(Orientation::vertical, {10, 10}, {10, 50});
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_EQ(ticks[0], QLineF(6, 10, 14, 10)) << "a vertical measure gets horizontal ticks";
    EXPECT_EQ(ticks[1], QLineF(6, 50, 14, 50));
}

// Writes the measurements as one string in the order they come, so a test also pins that order and
// the start and end of each line. Each entry ends in a space, which the expected strings must
// carry too.
std::string describe(const std::vector<ImageEditorSpacingGuide>& guides)
{
    std::string text;
    for (const auto& g : guides) {
        text += g.orientation == Orientation::horizontal ? "h" : "v";
        text += QStringLiteral("(%1,%2)-(%3,%4) ")
                    .arg(g.start.x())
                    .arg(g.start.y())
                    .arg(g.end.x())
                    .arg(g.end.y())
                    .toStdString();
    }
    return text;
}

TEST(ObjectDistanceMeasurement, LinesBetweenBoxesFollowHowTheyLie)
{
    using ImageEditorObjectDistanceMeasurement::measurements;
    // Boxes side by side are joined at the middle of their shared span: y from 20 to 70 gives 45.
    // Diagonal boxes get one line for each axis, starting from the source's facing corner. A
    // source inside the target gets four lines, from its sides through its centre (50, 50) out to
    // the target's sides.
    const struct {
        QRectF source, target;
        std::string lines;
    } cases[] = {
        {{0, 0, 100, 100}, {150, 20, 50, 50}, "h(100,45)-(150,45) "},
        {{0, 0, 100, 100}, {150, 150, 50, 50}, "h(100,100)-(150,100) v(150,100)-(150,150) "},
        {{0, 150, 100, 100}, {150, 0, 50, 50}, "h(100,150)-(150,150) v(150,50)-(150,150) "},
        {{20, 30, 60, 40}, {0, 0, 200, 100}, "h(0,50)-(20,50) h(80,50)-(200,50) v(50,0)-(50,30) v(50,70)-(50,100) "},
        {{0, 0, 100, 100}, {0, 0, 100, 100}, ""}, // the same box
        {{0, 0, 100, 100}, {50, 50, 100, 100}, ""}, // overlapping
        {{0, 0, 100, 100}, {100, 0, 0, 50}, ""}, // degenerate
        {{0, 0, 100, 100}, {100, 0, 50, 100}, "h(100,50)-(100,50) "}, // touching: length 0
    };
    for (const auto& c : cases)
        EXPECT_EQ(describe(measurements(c.source, c.target)), c.lines);

    using ImageEditorObjectDistanceInspectionTargetResolver::targetRect;
    // No target at all means the whole canvas is measured against. A target that is there but
    // empty gives no rectangle, so the two cases must not be treated alike.
    EXPECT_EQ(targetRect(std::nullopt, 200, 100), QRectF(0, 0, 200, 100));
    EXPECT_FALSE(targetRect(QRectF(0, 0, 0, 10), 200, 100).has_value()) << "no fallback to the canvas";

    using ImageEditorObjectDistanceInspectionPolicy::isActive;
    // Alt is needed, and the last argument switches the measuring off even when all else fits. The
    // brush is refused on the tools tab but accepted on the components tab, so the tool alone does
    // not decide.
    EXPECT_TRUE(isActive(NiltLeftSidebarTab::tools, ImageEditorTool::move, Qt::AltModifier, false));
    EXPECT_TRUE(isActive(NiltLeftSidebarTab::components, ImageEditorTool::brush, Qt::AltModifier, false));
    EXPECT_FALSE(isActive(NiltLeftSidebarTab::tools, ImageEditorTool::move, Qt::AltModifier, true));
    EXPECT_FALSE(isActive(NiltLeftSidebarTab::tools, ImageEditorTool::brush, Qt::AltModifier, false));
    EXPECT_FALSE(isActive(NiltLeftSidebarTab::tools, ImageEditorTool::move, Qt::NoModifier, false));
}

// Gives each test a 300 × 200 document with a single vertical guide at 100. The members are built
// before the constructor's body runs, so the id is ready when the guide is made, and position()
// may read the front guide without looking it up.
class GuideMoveTest : public ::testing::Test {
protected:
    GuideMoveTest()
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.guides = {{id, Orientation::vertical, 100}}; });
    }
    ImageEditorViewModel& vm() { return fixture.model(); }
    double position() const { return fixture.viewModel->document.get().guides.front().position; }

    test::ViewModelFixture fixture{QStringLiteral("guides.png"), 300, 200};
    QUuid id = QUuid::createUuid();
};

TEST_F(GuideMoveTest, OneDragIsOneUndoStepAndADragThatEndsInPlaceLeavesNoneAndKeepsTheRedoHistory)
{
    const std::size_t entries = vm().document.get().history.size();
    beginGuideMove(vm(), id);
    moveGuide(vm(), id, 150.4);
    moveGuide(vm(), id, 420); // past the edge: held there
    // The guide is vertical, so it is held to the canvas width of 300, not to the height.
    EXPECT_EQ(position(), 300);
    beginGuideMove(vm(), id); // a second begin while one is open does nothing
    finishGuideMove(vm());
    EXPECT_EQ(vm().document.get().history.size(), entries + 1);
    EXPECT_FALSE(vm().liveEdit.movingGuideID);
    // One undo goes from 300 straight to 100. The stop at 150 on the way was not a step of its
    // own.
    vm().undo();
    EXPECT_EQ(position(), 100);

    // The state is now one undo back, with the move to 300 waiting as a redo. The drag below must
    // leave all of this as it found it.
    const bool couldUndo = vm().canUndo();
    const std::size_t before = vm().document.get().history.size();
    ASSERT_TRUE(vm().canRedo());
    beginGuideMove(vm(), id);
    moveGuide(vm(), id, 100.04); // rounds to where it is
    finishGuideMove(vm());
    EXPECT_EQ(vm().document.get().history.size(), before);
    EXPECT_EQ(vm().canUndo(), couldUndo) << "the begin's undo step is withdrawn";
    ASSERT_TRUE(vm().canRedo()) << "the redo history set aside comes back";
    // Redoing proves that the entry which came back is the real earlier move, not just that a flag
    // says so.
    vm().redo();
    EXPECT_EQ(position(), 300);
}

TEST_F(GuideMoveTest, LockedGuidesAndOtherGuidesDoNotMove)
{
    fixture.editDocument([](ImageEditorDocument& d) { d.areGuidesLocked = true; });
    // The lock is checked at the begin: no move is opened, so the move and finish that follow have
    // nothing to act on.
    beginGuideMove(vm(), id);
    EXPECT_FALSE(vm().liveEdit.movingGuideID);
    moveGuide(vm(), id, 200);
    finishGuideMove(vm());
    EXPECT_EQ(position(), 100);

    fixture.editDocument([](ImageEditorDocument& d) { d.areGuidesLocked = false; });
    // Unlocking is not enough by itself. A guide moves only between a begin and a finish, which is
    // why the position stays at 100.
    moveGuide(vm(), id, 200); // no move open
    EXPECT_EQ(position(), 100);
    beginGuideMove(vm(), QUuid::createUuid()); // no such guide
    EXPECT_FALSE(vm().liveEdit.movingGuideID);
}

TEST(CanvasAidToggles, EachFlipsItsFlagAndOnlyGuideLockingIsUndone)
{
    test::ViewModelFixture fixture(QStringLiteral("aids.png"), 40, 30);
    ImageEditorViewModel& vm = fixture.model();
    // Each row pairs a toggle with the flag it must flip, held as a pointer to member, and with
    // the ends of the status keys for the two outcomes.
    const struct {
        void (*toggle)(ImageEditorViewModel&);
        bool ImageEditorDocument::*flag;
        const char* onKey;
        const char* offKey;
    } cases[] = {
        {toggleExtras, &ImageEditorDocument::areExtrasVisible, "extrasVisible", "extrasHidden"},
        {toggleRulers, &ImageEditorDocument::areRulersVisible, "rulersVisible", "rulersHidden"},
        {toggleGuides, &ImageEditorDocument::areGuidesVisible, "guidesVisible", "guidesHidden"},
        {toggleGuideSnapping, &ImageEditorDocument::isGuideSnappingEnabled, "guidesSnappingOn", "guidesSnappingOff"},
        {toggleSelectionEdges, &ImageEditorDocument::areSelectionEdgesVisible, "selectionEdgesVisible",
         "selectionEdgesHidden"},
        {toggleTransformControls, &ImageEditorDocument::areTransformControlsVisible, "transformControlsVisible",
         "transformControlsHidden"},
        {toggleGrid, &ImageEditorDocument::isGridVisible, "gridVisible", "gridHidden"},
    };
    const auto status = [](const char* key) { return L10n::string(QStringLiteral("imageEditor.status.") + key); };
    for (const auto& c : cases) {
        // The starting value is read, not assumed, as flags may begin on or off. The message names
        // the new state, so a flag that was on must report its off key.
        const bool before = vm.document.get().*c.flag;
        const std::size_t entries = vm.document.get().history.size();
        c.toggle(vm);
        EXPECT_EQ(vm.document.get().*c.flag, !before) << c.onKey;
        EXPECT_EQ(vm.workspace.statusText.get(), status(before ? c.offKey : c.onKey));
        EXPECT_EQ(vm.document.get().history.size(), entries) << c.onKey << ": no history";
        // The second call puts the flag back, so every row leaves its own flag as it found it.
        c.toggle(vm);
        EXPECT_EQ(vm.document.get().*c.flag, before) << c.onKey;
    }

    toggleGuidesLocked(vm);
    EXPECT_TRUE(vm.document.get().areGuidesLocked);
    EXPECT_EQ(vm.workspace.statusText.get(), status("guidesLocked"));
    vm.undo();
    EXPECT_FALSE(vm.document.get().areGuidesLocked) << "undo after locking unlocks";

    // Snapping to a hidden grid shows it; turning snapping off leaves it.
    fixture.editDocument([](ImageEditorDocument& d) {
        d.isGridVisible = false;
        d.areExtrasVisible = false;
    });
    toggleGridSnapping(vm);
    EXPECT_TRUE(vm.document.get().isGridSnappingEnabled);
    EXPECT_TRUE(vm.document.get().isGridVisible);
    EXPECT_TRUE(vm.document.get().areExtrasVisible);
    // Only the snapping flag goes back. The grid shown by the first toggle stays, so the two
    // toggles are not each other's exact reverse.
    toggleGridSnapping(vm);
    EXPECT_FALSE(vm.document.get().isGridSnappingEnabled);
    EXPECT_TRUE(vm.document.get().isGridVisible);
    EXPECT_EQ(vm.workspace.statusText.get(), status("gridSnappingOff"));
}

} // namespace
} // namespace nilt
