/*
 * Checks how the live-edit state starts, reports and clears the temporary values of a drag. A
 * table built by fields() pairs each field with the gestures that clear it, a function that moves
 * it away from rest and one that tests for rest, and the tests loop over that table. LiveEdit
 * supplies a fresh state with an owner whose announcements it counts. The atRest overloads define
 * rest for each field type, independently of the state's own isAtRest(), so the two can be checked
 * against each other.
 */
#include "editor/state/ImageEditorLiveEditState.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace nilt {
namespace {

using S = ImageEditorLiveEditState;
using G = S::Gesture;

// At rest: empty, none, false or 0.
template <typename T>
bool atRest(const std::optional<T>& value)
{
    // Only an empty optional is at rest; one that holds 0.0 or false counts as away from rest.
    return !value;
}
template <typename T>
bool atRest(const std::vector<T>& value)
{
    return value.empty();
}
template <typename T>
bool atRest(const std::set<T>& value)
{
    return value.empty();
}
template <typename K, typename V>
bool atRest(const std::map<K, V>& value)
{
    return value.empty();
}
bool atRest(bool value) { return !value; }
bool atRest(double value) { return value == 0; }
// Unwraps a published field and asks the overload for the value inside. It has to follow the
// others: for a value such as a bool or a set of QUuid, the call in this template finds only
// overloads declared above it.
template <typename T>
bool atRest(const Published<T>& value)
{
    return atRest(value.get());
}

// Packs gestures into one word, a bit per enum value: a gesture numbered 3 gives 1 << 3 = 8. The
// enum values must stay below the width of unsigned. An empty list gives 0, which matches no
// gesture.
unsigned mask(std::initializer_list<G> gestures)
{
    unsigned bits = 0;
    for (const G g : gestures)
        bits |= 1u << unsigned(g);
    return bits;
}

// One row of the table. The name appears in failure messages and is also matched against key
// fields, so it must be the member's exact spelling.
struct Field {
    const char* name;
    unsigned gestures; // the gestures whose clearing step returns it to rest
    std::function<void(S&)> disturb;
    std::function<bool(const S&)> isAtRest;
};

// The values only need to count as present, so one random id and one rectangle serve many fields;
// no test compares them.
const QUuid someID = QUuid::createUuid();
const QRectF someRect(1, 2, 3, 4);
const std::vector<ImageEditorGradientColorStop> someStops = {ImageEditorGradientColorStop{}};

// Builds a row from a member name, which also becomes the label. The lambdas capture nothing, so a
// value must not rely on local variables. A value with commas inside braces or template arguments
// needs its own parentheses, as the preprocessor would split it otherwise.
#define FIELD(field, gestures, value)                                                                                  \
    Field                                                                                                              \
    {                                                                                                                  \
#field, gestures, [](S & s) { s.field = value; }, [](const S& s) { return atRest(s.field); }                   \
    }

// Returns the one table, built on the first call and shared by the tests. A new field of the state
// needs a row here and a higher count in the first test, or the loops pass it by.
const std::vector<Field>& fields()
{
    const unsigned move = mask({G::layerMove});
    const unsigned guide = mask({G::guideMove});
    const unsigned anchor = mask({G::pathAnchorMove});
    const unsigned resize = mask({G::layerResize});
    const unsigned rotate = mask({G::layerRotation});
    const unsigned pivotDrag = mask({G::transformReferencePointDrag});
    const unsigned shape = mask({G::shapeGradientEdit});
    const unsigned center = mask({G::gradientOverlayCenterEdit});
    const unsigned axis = mask({G::gradientOverlayAxisEdit});
    const unsigned stop = mask({G::gradientOverlayStopEdit});
    const unsigned midpoint = mask({G::gradientOverlayMidpointEdit});
    // Three gestures share the guide fields, so each of them clears the guides when it finishes.
    const unsigned guides = move | resize | rotate;
    const unsigned customPivot = 0; // outlives every gesture
    // Each value must count as away from rest. Zeros such as QPointF(0, 0), qint64(0) or 0.0 work
    // because those fields are optionals; a plain double set to 0.0 would still be at rest and
    // fail the tests.
    static const std::vector<Field> all = {
        FIELD(movingLayerIDs, move, std::set<QUuid>{someID}),
        FIELD(movingLayerDidChange, move, true),
        FIELD(movingLayerWasDuplicated, move, true),
        FIELD(movingOriginalTransformFrame, move, someRect),
        FIELD(movingObjectPreviewFrame, move, someRect),
        FIELD(activeAlignmentGuides, guides, std::vector<ImageEditorAlignmentGuide>{{}}),
        FIELD(activeSpacingGuides, guides, std::vector<ImageEditorSpacingGuide>{{}}),
        FIELD(movingGuideID, guide, someID),
        FIELD(movingGuideDidChange, guide, true),
        FIELD(movingPathAnchorOriginalLayerID, anchor, someID),
        FIELD(movingPathAnchorOriginalCanvasSubpaths, anchor,
              (std::vector<std::vector<ImageEditorPathAnchor>>{{ImageEditorPathAnchor{}}})),
        FIELD(movingPathAnchorOriginalFrame, anchor, someRect),
        FIELD(resizingLayerIDs, resize, std::set<QUuid>{someID}),
        FIELD(resizingOriginalFrames, resize, (std::map<QUuid, QRectF>{{someID, someRect}})),
        FIELD(resizingOriginalParagraphTextContents, resize,
              (std::map<QUuid, ImageEditorTextContent>{{someID, ImageEditorTextContent{}}})),
        FIELD(resizingOriginalTransformFrame, resize, someRect),
        FIELD(rotatingLayerIDs, rotate, std::set<QUuid>{someID}),
        FIELD(rotatingOriginalLayers, rotate,
              (std::map<QUuid, ImageEditorLayer>{{someID, ImageEditorLayer::make(QStringLiteral("a"), {2, 2})}})),
        FIELD(rotatingOriginalTransformFrame, rotate, someRect),
        FIELD(rotatingReferencePoint, rotate, QPointF(5, 5)),
        FIELD(rotatingReferenceWasCustom, rotate, true),
        FIELD(rotatingStartAngleDegrees, rotate, 30.0),
        FIELD(rotatingPreviewDegrees, rotate, 0.0), // 0 is a running rotation, not rest
        FIELD(transformReferenceUnitPoint, customPivot, QPointF(0.25, 0.75)),
        FIELD(transformReferenceLayerIDs, customPivot, std::set<QUuid>{someID}),
        FIELD(isTransformReferencePointDragActive, pivotDrag, true),
        FIELD(transformReferenceDragOriginalUnitPoint, pivotDrag, QPointF(0.5, 0.5)),
        FIELD(transformReferenceDragOriginalLayerIDs, pivotDrag, std::set<QUuid>{someID}),
        FIELD(editingShapeGradientLayerID, shape, someID),
        FIELD(editingShapeGradientOriginalContent, shape, ImageEditorShapeContent{}),
        FIELD(editingShapeGradientStopIndex, shape, qint64(1)),
        FIELD(editingShapeGradientMidpointIndex, shape, qint64(0)),
        FIELD(editingShapeGradientDidChange, shape, true),
        FIELD(editingGradientOverlayCenterLayerID, center, someID),
        FIELD(editingGradientOverlayCenterOriginalPoint, center, QPointF(0, 0)),
        FIELD(editingGradientOverlayAxisLayerID, axis, someID),
        FIELD(editingGradientOverlayAxisOriginalAngle, axis, 0.0),
        FIELD(editingGradientOverlayAxisOriginalScale, axis, 1.0),
        FIELD(editingGradientOverlayStopLayerID, stop, someID),
        FIELD(editingGradientOverlayStopIndex, stop, qint64(0)),
        FIELD(editingGradientOverlayOriginalStops, stop, someStops),
        FIELD(editingGradientOverlayStopMovementStops, stop, someStops),
        FIELD(editingGradientOverlayStopWasDuplicated, stop, true),
        FIELD(editingGradientOverlayStopWasRemoved, stop, true),
        FIELD(editingGradientOverlayStopColorWasEdited, stop, true),
        FIELD(editingGradientOverlayMidpointLayerID, midpoint, someID),
        FIELD(editingGradientOverlayMidpointLowerStopIndex, midpoint, qint64(0)),
        FIELD(editingGradientOverlayMidpointOriginalStops, midpoint, someStops),
    };
    return all;
}

// The owner comes first because the state is given its address and members are built in order. The
// counting lambda keeps this, so an instance must stay where it was made.
struct LiveEdit {
    ObservableObject owner;
    S state{&owner};
    int announcements = 0;

    LiveEdit()
    {
        QObject::connect(&owner, &ObservableObject::objectWillChange, [this](int) { ++announcements; });
    }
    // Sets all 48 fields at once, as if every gesture ran together, then zeroes the count so that
    // a test sees only announcements made after this call.
    void disturbEveryField()
    {
        for (const Field& field : fields())
            field.disturb(state);
        announcements = 0;
    }
};

// The count of 48 guards the table: a row dropped by mistake would otherwise just shrink the loops
// without any failure.
TEST(LiveEditState, ANewStateIsAtRestWithNoGestureUnderWay)
{
    LiveEdit e;
    ASSERT_EQ(fields().size(), 48u);
    for (const Field& field : fields())
        EXPECT_TRUE(field.isAtRest(e.state)) << field.name;
    EXPECT_TRUE(e.state.isAtRest());
    for (const G g : S::allGestures)
        EXPECT_FALSE(e.state.isUnderWay(g)) << int(g);
}

// A new state for each row keeps exactly one field away from rest, so a field that isAtRest() does
// not consult cannot hide behind another.
TEST(LiveEditState, EveryFieldAwayFromRestIsSeen)
{
    for (const Field& field : fields()) {
        LiveEdit e;
        field.disturb(e.state);
        EXPECT_FALSE(e.state.isAtRest()) << field.name;
    }
}

// Tries each of the 11 gestures against each of the 48 fields, 528 fresh states. Only the key
// field may switch its gesture on: resizingOriginalFrames alone must not make layerResize count as
// under way.
TEST(LiveEditState, AGestureIsUnderWayExactlyWhileItsKeyFieldIsSet)
{
    struct Case {
        G gesture;
        const char* keyField;
    };
    const Case cases[] = {
        {G::layerMove, "movingLayerIDs"},
        {G::guideMove, "movingGuideID"},
        {G::pathAnchorMove, "movingPathAnchorOriginalLayerID"},
        {G::layerResize, "resizingLayerIDs"},
        {G::layerRotation, "rotatingLayerIDs"},
        {G::transformReferencePointDrag, "isTransformReferencePointDragActive"},
        {G::shapeGradientEdit, "editingShapeGradientLayerID"},
        {G::gradientOverlayCenterEdit, "editingGradientOverlayCenterLayerID"},
        {G::gradientOverlayAxisEdit, "editingGradientOverlayAxisLayerID"},
        {G::gradientOverlayStopEdit, "editingGradientOverlayStopLayerID"},
        {G::gradientOverlayMidpointEdit, "editingGradientOverlayMidpointLayerID"},
    };
    // Forces a row for any gesture added to allGestures.
    ASSERT_EQ(std::size(cases), std::size(S::allGestures));
    for (const Case& c : cases) {
        for (const Field& field : fields()) {
            LiveEdit e;
            field.disturb(e.state);
            // The std::string makes this a comparison of text; two const char pointers would
            // compare addresses.
            EXPECT_EQ(e.state.isUnderWay(c.gesture), std::string(field.name) == c.keyField)
                << "gesture " << int(c.gesture) << ", field " << field.name;
        }
    }
}

// Starts with everything disturbed so that clearing too little and clearing too much both show.
// For layerMove, 7 fields must rest, its own five and the two guide lists, and 41 must stay set.
TEST(LiveEditState, FinishingAGestureRestsItsFieldsAndLeavesTheOthers)
{
    for (const G g : S::allGestures) {
        LiveEdit e;
        e.disturbEveryField();
        ASSERT_TRUE(e.state.isUnderWay(g));
        e.state.returnToRest(g);
        EXPECT_FALSE(e.state.isUnderWay(g)) << int(g);
        for (const Field& field : fields()) {
            // Non-zero when the row's mask holds this gesture's bit. The custom pivot rows have
            // mask 0, so they must survive all gestures.
            const bool belongs = field.gestures & mask({g});
            EXPECT_EQ(field.isAtRest(e.state), belongs) << "gesture " << int(g) << ", field " << field.name;
        }
    }
}

// The state is fresh, so no value changes here: the announcements come from writes that
// returnToRest() makes without comparing.
TEST(LiveEditState, FinishingWritesTheGesturesPublishedFieldsEvenAtRest)
{
    // The canvas hears the end of a drag even when the preview was already
    // gone: one announcement per published field of the gesture.
    const std::pair<G, int> cases[] = {
        {G::layerMove, 3},
        {G::layerResize, 2},
        {G::layerRotation, 3},
        {G::guideMove, 0},
        {G::gradientOverlayStopEdit, 0},
    };
    for (const auto& [gesture, published] : cases) {
        LiveEdit e;
        e.state.returnToRest(gesture);
        EXPECT_EQ(e.announcements, published) << int(gesture);
    }
}

// Not the same as finishing each gesture in turn: move, resize and rotation alone would announce 3
// + 2 + 3 = 8 times, whereas here a published field is announced once, and only if it was away
// from rest.
TEST(LiveEditState, ReturningAllToRestClearsEveryFieldAndAnnouncesOnlyWhatMoved)
{
    LiveEdit e;
    e.disturbEveryField();
    e.state.returnAllToRest();
    EXPECT_TRUE(e.state.isAtRest());
    for (const Field& field : fields())
        EXPECT_TRUE(field.isAtRest(e.state)) << field.name;
    EXPECT_EQ(e.announcements, 5); // the five published fields, once each

    e.announcements = 0;
    e.state.returnAllToRest();
    EXPECT_EQ(e.announcements, 0);
}

// Only the two rows with mask 0 may come to rest. The fields of a pivot drag stay set, since
// clearing the pivot does not end a drag in progress.
TEST(LiveEditState, ClearingTheCustomPivotTouchesNoGesture)
{
    LiveEdit e;
    e.disturbEveryField();
    e.state.clearTransformReferencePoint();
    for (const Field& field : fields())
        EXPECT_EQ(field.isAtRest(e.state), field.gestures == 0) << field.name;
}

} // namespace
} // namespace nilt
