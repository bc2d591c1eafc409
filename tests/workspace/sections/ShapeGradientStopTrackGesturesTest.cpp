// The shape gradient stop track's clicks, drags and double clicks, without
// a window: what reaches the view model and the window's selected stop.
#include "vector/ShapeEditorsSupport.h"

#include "platform/L10n.h"
#include "vector/ImageEditorShapeStyleEditing.h"
#include "workspace/sections/ImageEditorShapeGradientStopTrackGestures.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace Gestures = ImageEditorShapeGradientStopTrackGestures;

// A track 212 wide: x = 6 + 200 × location.
constexpr double width = 212;
// The remaining 12 units are an inset of 6 at each end, so location 0 is at x 6, 0.5 at 106 and 1
// at 206.
double xAt(double location) { return 6 + 200 * location; }

// `state` keeps two kinds of index apart: the selected stop, which outlasts a gesture, and the
// active stop or midpoint, which is set only while a drag is running.
class ShapeGradientTrack : public ::testing::Test {
protected:
    test::ShapeDocument doc;
    ImageEditorViewState state;
    QUuid id;

    // Call this before any gesture, and count undo steps after it, so that setting up the shape is
    // not mistaken for part of the drag.
    void open(std::vector<double> positions, bool locked = false)
    {
        id = doc.shape(test::rectangleWithGradient(test::stopsAt(std::move(positions))), locked);
        doc.commit(id);
    }
    QString text(const char* key) const { return L10n::string(QString::fromLatin1(key)); }
    // One whole drag of stop `index` through the given locations.
    void dragStop(int index, std::initializer_list<double> locations)
    {
        // Counted once for the whole drag, since dragging neither adds nor removes stops.
        const int count = int(doc.stops(id).size());
        double last = 0;
        for (double location : locations) {
            Gestures::stopDragChanged(state, *doc.viewModel, index, count, xAt(location), width);
            last = location;
        }
        // The pointer is released where it last moved to, so the end adds no movement of its own.
        Gestures::stopDragEnded(state, *doc.viewModel, index, xAt(last), width);
    }
};

TEST_F(ShapeGradientTrack, AnInnerStopDraggedPastItsNeighbourStopsShortOfItInOneStep)
{
    open({0, 0.3, 0.6, 1});
    const std::size_t before = doc.steps();
    // The last two movements lie beyond the neighbour at 0.6. The stop is held 0.01 short of it,
    // at 0.59, and does not trade places, so index 1 still names the same stop afterwards.
    dragStop(1, {0.4, 0.7, 0.9});
    EXPECT_NEAR(doc.stops(id)[1].position, 0.59, 1e-9);
    EXPECT_EQ(doc.steps(), before + 1) << "the whole drag is one undo step";
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.shapeGradientStop"));
    EXPECT_EQ(state.selectedShapeGradientStopIndex, 1);
    EXPECT_FALSE(state.activeShapeGradientTrackStopIndex) << "the drag ended";
}

TEST_F(ShapeGradientTrack, EndStopsAreSelectedButNeverMove)
{
    open({0, 1});
    const std::size_t before = doc.steps();
    const QString history = doc.lastHistory();
    for (int end : {0, 1}) {
        // With two stops both are ends. A drag on one selects it but never becomes active, which
        // is why there is no step to take back and the last history entry stays as it was.
        dragStop(end, {0.5});
        EXPECT_EQ(state.selectedShapeGradientStopIndex, end);
        EXPECT_FALSE(state.activeShapeGradientTrackStopIndex);
    }
    EXPECT_EQ(doc.stops(id)[0].position, 0);
    EXPECT_EQ(doc.stops(id)[1].position, 1);
    EXPECT_EQ(doc.steps(), before);
    EXPECT_EQ(doc.lastHistory(), history);
}

TEST_F(ShapeGradientTrack, TheMidpointOfTwoStopsFollowsThePointer)
{
    open({0, 1});
    Gestures::midpointDragChanged(state, *doc.viewModel, 0, xAt(0.2), width);
    // The release point counts as a movement too: the drag was last at 0.2 and ends at 0.25, and
    // 0.25 is what is stored. The midpoint belongs to the stop on its left, and between stops at 0
    // and 1 its value equals the location.
    Gestures::midpointDragEnded(state, *doc.viewModel, 0, xAt(0.25), width);
    EXPECT_NEAR(doc.stops(id)[0].midpoint, 0.25, 1e-9);
    EXPECT_EQ(doc.lastHistory(), text("imageEditor.history.shapeGradientMidpoint"));
    EXPECT_FALSE(state.activeShapeGradientTrackMidpointIndex);
}

TEST_F(ShapeGradientTrack, AMidpointBetweenStopsAtOnePlaceKeepsItsValue)
{
    open({0, 0.5, 0.5, 1});
    const std::size_t before = doc.steps();
    // The stops at indexes 1 and 2 both sit at 0.5, so the span between them is zero and a pointer
    // position cannot be turned into a fraction of it. The old midpoint is kept instead of
    // dividing by zero.
    Gestures::midpointDragChanged(state, *doc.viewModel, 1, xAt(0.9), width);
    Gestures::midpointDragEnded(state, *doc.viewModel, 1, xAt(0.9), width);
    EXPECT_EQ(doc.stops(id)[1].midpoint, 0.5);
    EXPECT_EQ(doc.steps(), before) << "a drag that changed nothing takes back its step";
}

TEST_F(ShapeGradientTrack, ALockedShapeRefusesEveryDragMovementButStillSelects)
{
    open({0, 0.5, 1}, /*locked=*/true);
    const auto stops = doc.stops(id);
    const std::size_t before = doc.steps();
    Gestures::stopDragChanged(state, *doc.viewModel, 1, 3, xAt(0.2), width);
    EXPECT_EQ(doc.status(), text("imageEditor.status.layerLocked"));
    // The status is cleared so that seeing the message again proves the second movement set it
    // anew.
    doc.viewModel->workspace.statusText = QString();
    Gestures::stopDragChanged(state, *doc.viewModel, 1, 3, xAt(0.3), width);
    EXPECT_EQ(doc.status(), text("imageEditor.status.layerLocked")) << "each movement asks again";
    // A release also arrives when no drag became active. It has to leave the stops and the history
    // alone.
    Gestures::stopDragEnded(state, *doc.viewModel, 1, xAt(0.3), width);
    Gestures::midpointDragChanged(state, *doc.viewModel, 0, xAt(0.1), width);
    EXPECT_FALSE(state.activeShapeGradientTrackStopIndex);
    EXPECT_FALSE(state.activeShapeGradientTrackMidpointIndex);
    // Touching midpoint 0 selected the stop on its left, replacing the selection of stop 1 from
    // the refused drag.
    EXPECT_EQ(state.selectedShapeGradientStopIndex, 0);
    EXPECT_EQ(doc.stops(id), stops);
    EXPECT_EQ(doc.steps(), before);

    // An insertion names its place even when no layer took it.
    EXPECT_EQ(Gestures::bandDoubleClicked(state, *doc.viewModel, xAt(0.75), width), 2);
    // The returned index says where the stop would go: 0.75 falls between 0.5 and 1, so 2. The
    // list still has its three stops, so a caller must not take the index as proof that one was
    // added.
    EXPECT_EQ(state.selectedShapeGradientStopIndex, 2);
    EXPECT_EQ(doc.stops(id), stops);
}

TEST_F(ShapeGradientTrack, DoubleClicksInsertWhereThereIsRoom)
{
    struct Case {
        std::vector<double> positions;
        double location;
        std::optional<int> index;
        double placed;
    };
    // A new stop keeps 0.01 from each neighbour, so a double click on an end lands at 0.99 or
    // 0.01. Between 0.40 and 0.41 there is only 0.01 where 0.02 would be needed, so nothing is
    // inserted.
    const Case cases[] = {
        {{0, 1}, 0.5, 1, 0.5},
        {{0, 1}, 1.0, 1, 0.99},
        {{0, 1}, 0.0, 1, 0.01},
        {{0, 0.40, 0.41, 1}, 0.405, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // All cases run within one test, so document and window state are replaced each time to
        // keep a previous case's stops and selection out.
        doc = test::ShapeDocument();
        state = ImageEditorViewState();
        // Starting from 0 tells the outcomes apart: an insertion moves the selection to 1, a
        // refusal leaves it.
        state.selectedShapeGradientStopIndex = 0;
        open(c.positions);
        const auto index = Gestures::bandDoubleClicked(state, *doc.viewModel, xAt(c.location), width);
        EXPECT_EQ(index, c.index) << c.location;
        if (c.index) {
            EXPECT_NEAR(doc.stops(id)[std::size_t(*c.index)].position, c.placed, 1e-9) << c.location;
            EXPECT_EQ(state.selectedShapeGradientStopIndex, *c.index);
        } else {
            EXPECT_EQ(doc.stops(id).size(), c.positions.size());
            EXPECT_EQ(state.selectedShapeGradientStopIndex, 0);
        }
    }
}

TEST_F(ShapeGradientTrack, AFullListTakesNoMoreStops)
{
    std::vector<double> positions;
    // Sixteen stops from 0 to 1 are 1/15 apart, about 0.067. That leaves room for another at 0.5,
    // between 7/15 and 8/15, so the refusals below come from the number of stops and not from
    // crowding.
    for (int i = 0; i < 16; ++i)
        positions.push_back(i / 15.0);
    open(positions);
    EXPECT_FALSE(Gestures::addStop(state, *doc.viewModel));
    EXPECT_FALSE(Gestures::bandDoubleClicked(state, *doc.viewModel, xAt(0.5), width));
    EXPECT_EQ(doc.stops(id).size(), 16u);
}

TEST_F(ShapeGradientTrack, RemovingTheSelectedStopKeepsItsIndexAndEndsAreKept)
{
    open({0, 0.2, 0.4, 0.6, 1});
    state.selectedShapeGradientStopIndex = 2;
    // The stop at 0.4 goes and the list closes up, so index 2 now names the one at 0.6. The
    // selection needs no change to stay valid.
    EXPECT_EQ(Gestures::removeSelectedStop(state, *doc.viewModel), 2);
    EXPECT_EQ(state.selectedShapeGradientStopIndex, 2);
    EXPECT_NEAR(doc.stops(id)[2].position, 0.6, 1e-9) << "the index names the stop that followed";
    state.selectedShapeGradientStopIndex = 99;
    EXPECT_EQ(Gestures::selectedIndex(state, 4), 3) << "a stale index means the last stop";
    // The stale 99 is read as the last stop, which is an end, and ends cannot be removed.
    EXPECT_FALSE(Gestures::removeSelectedStop(state, *doc.viewModel));
    // Index 1 is the last of two stops but an inner one of three, so the answer depends on the
    // count as well.
    EXPECT_FALSE(Gestures::canRemove(1, 2));
    EXPECT_TRUE(Gestures::canRemove(1, 3));
}

TEST_F(ShapeGradientTrack, StopValuesThatAreNotFiniteChangeNothing)
{
    open({0, 0.5, 1});
    const auto stops = doc.stops(id);
    const std::size_t before = doc.steps();
    // Clamping alone would not do: infinity would become the end of the range and NaN would pass
    // through. All three setters have to refuse such values before changing anything or adding an
    // undo step.
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        setShapeGradientStopOpacity(*doc.viewModel, 1, value);
        setShapeGradientStopPosition(*doc.viewModel, 1, value);
        setShapeGradientStopMidpoint(*doc.viewModel, 1, value);
    }
    EXPECT_EQ(doc.stops(id), stops);
    EXPECT_EQ(doc.steps(), before);
}

} // namespace
} // namespace nilt
