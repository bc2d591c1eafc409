/*
 * Tells whether a drag or edit gesture is in progress and puts its working fields back to their
 * idle values. Each gesture owns a group of plain fields, and one of them, a layer list, an
 * optional ID or a flag, marks it as under way. Published fields sit beside these and are shared:
 * the alignment and spacing guides serve move, resize and rotation alike. returnToRest ends one
 * gesture, returnAllToRest ends them all and drops the transform reference point too, and isAtRest
 * checks the outcome field by field.
 */
#include "editor/state/ImageEditorLiveEditState.h"

namespace nilt {

// Out of line: built inline, every file that includes the view model would
// instantiate each published member's machinery again.
ImageEditorLiveEditState::ImageEditorLiveEditState(ObservableObject* owner) : owner_(owner) {}

namespace {

template <typename T>
void restIfAway(Published<std::optional<T>>& field)
{
    // Tests whether a value is present, not what it is: a held 0 still counts as away from rest
    // and is cleared.
    if (field.get())
        field.set(std::nullopt);
}

// The field's type picks the overload, so returnAllToRest can treat guide lists and optionals
// alike. A list is at rest when empty.
template <typename T>
void restIfAway(Published<std::vector<T>>& field)
{
    if (!field.get().empty())
        field.set({});
}

} // namespace

// Reads one marker field per gesture and ignores the rest of its group. With movingLayerIDs empty
// but movingLayerDidChange still true, layerMove is reported as not under way, while isAtRest
// returns false.
bool ImageEditorLiveEditState::isUnderWay(Gesture gesture) const
{
    switch (gesture) {
    case Gesture::layerMove:
        return !movingLayerIDs.empty();
    case Gesture::guideMove:
        return movingGuideID.has_value();
    case Gesture::pathAnchorMove:
        return movingPathAnchorOriginalLayerID.has_value();
    case Gesture::layerResize:
        return !resizingLayerIDs.empty();
    case Gesture::layerRotation:
        return !rotatingLayerIDs.empty();
    case Gesture::transformReferencePointDrag:
        // The one gesture marked by a flag: its recorded layer IDs and original point play no part
        // in the answer.
        return isTransformReferencePointDragActive;
    case Gesture::shapeGradientEdit:
        return editingShapeGradientLayerID.has_value();
    case Gesture::gradientOverlayCenterEdit:
        return editingGradientOverlayCenterLayerID.has_value();
    case Gesture::gradientOverlayAxisEdit:
        return editingGradientOverlayAxisLayerID.has_value();
    case Gesture::gradientOverlayStopEdit:
        return editingGradientOverlayStopLayerID.has_value();
    case Gesture::gradientOverlayMidpointEdit:
        return editingGradientOverlayMidpointLayerID.has_value();
    }
    // Reached only by a value that matches no enumerator; the switch has no default, so compilers
    // can warn when a new gesture lacks a case.
    return false;
}

// Touches plain members only, so it announces nothing to views. A field added to a gesture has to
// be reset in its case here and tested in isAtRest.
void ImageEditorLiveEditState::restPlainFields(Gesture gesture)
{
    switch (gesture) {
    case Gesture::layerMove:
        movingLayerIDs.clear();
        movingLayerDidChange = false;
        movingLayerWasDuplicated = false;
        movingOriginalTransformFrame.reset();
        return;
    case Gesture::guideMove:
        movingGuideID.reset();
        movingGuideDidChange = false;
        return;
    case Gesture::pathAnchorMove:
        movingPathAnchorOriginalLayerID.reset();
        movingPathAnchorOriginalCanvasSubpaths.clear();
        movingPathAnchorOriginalFrame.reset();
        return;
    case Gesture::layerResize:
        resizingLayerIDs.clear();
        resizingOriginalFrames.clear();
        resizingStartLayers.clear();
        resizingOriginalParagraphTextContents.clear();
        resizingOriginalTransformFrame.reset();
        return;
    case Gesture::layerRotation:
        rotatingLayerIDs.clear();
        rotatingOriginalLayers.clear();
        rotatingOriginalTransformFrame.reset();
        rotatingReferencePoint.reset();
        rotatingReferenceWasCustom = false;
        // Must go back to exactly 0, the value isAtRest compares it with.
        rotatingStartAngleDegrees = 0;
        rotatingTurnsPixelsAtRelease = false;
        return;
    // Ends the drag but keeps the reference point: transformReferenceUnitPoint and
    // transformReferenceLayerIDs outlive it until clearTransformReferencePoint or returnAllToRest.
    case Gesture::transformReferencePointDrag:
        isTransformReferencePointDragActive = false;
        transformReferenceDragOriginalUnitPoint.reset();
        transformReferenceDragOriginalLayerIDs.clear();
        return;
    case Gesture::shapeGradientEdit:
        editingShapeGradientLayerID.reset();
        editingShapeGradientOriginalContent.reset();
        editingShapeGradientStopIndex.reset();
        editingShapeGradientMidpointIndex.reset();
        editingShapeGradientDidChange = false;
        return;
    case Gesture::gradientOverlayCenterEdit:
        editingGradientOverlayCenterLayerID.reset();
        editingGradientOverlayCenterOriginalPoint.reset();
        return;
    case Gesture::gradientOverlayAxisEdit:
        editingGradientOverlayAxisLayerID.reset();
        editingGradientOverlayAxisOriginalAngle.reset();
        editingGradientOverlayAxisOriginalScale.reset();
        return;
    case Gesture::gradientOverlayStopEdit:
        editingGradientOverlayStopLayerID.reset();
        editingGradientOverlayStopIndex.reset();
        editingGradientOverlayOriginalStops.reset();
        editingGradientOverlayStopMovementStops.reset();
        editingGradientOverlayStopWasDuplicated = false;
        editingGradientOverlayStopWasRemoved = false;
        editingGradientOverlayStopColorWasEdited = false;
        return;
    case Gesture::gradientOverlayMidpointEdit:
        editingGradientOverlayMidpointLayerID.reset();
        editingGradientOverlayMidpointLowerStopIndex.reset();
        editingGradientOverlayMidpointOriginalStops.reset();
        return;
    }
}

void ImageEditorLiveEditState::returnToRest(Gesture gesture)
{
    // Plain fields go first, so code that reacts to one of the published writes below already
    // finds isUnderWay false for this gesture.
    restPlainFields(gesture);
    switch (gesture) {
    case Gesture::layerMove:
        movingObjectPreviewFrame.set(std::nullopt);
        // Written even when already empty, unlike in returnAllToRest. The guide lists are shared,
        // so ending a move, resize or rotation clears them whichever gesture filled them.
        activeAlignmentGuides.set({});
        activeSpacingGuides.set({});
        return;
    case Gesture::layerResize:
        activeAlignmentGuides.set({});
        activeSpacingGuides.set({});
        return;
    case Gesture::layerRotation:
        rotatingPreviewDegrees.set(std::nullopt);
        activeAlignmentGuides.set({});
        activeSpacingGuides.set({});
        return;
    // The remaining gestures have no published field to reset here. Because of this default, a new
    // gesture that does have one gets no compiler warning and needs its own case.
    default:
        return;
    }
}

void ImageEditorLiveEditState::clearTransformReferencePoint()
{
    // Every change of the layer selection clears it: a write of the value it
    // holds would make the window refresh a second time for nothing.
    restIfAway(transformReferenceUnitPoint);
    // A plain list, so it can be cleared without a check. It goes together with the point, since
    // isAtRest requires both to be empty.
    transformReferenceLayerIDs.clear();
}

// Can be called in any state: at rest already, it writes no published field and so causes no
// refresh.
void ImageEditorLiveEditState::returnAllToRest()
{
    // Relies on allGestures naming each gesture; one left out would keep its plain fields, which
    // isAtRest would then reveal.
    for (const Gesture gesture : allGestures)
        restPlainFields(gesture);
    // Belongs to no gesture's group, so the loop above leaves it alone.
    transformReferenceLayerIDs.clear();
    restIfAway(movingObjectPreviewFrame);
    restIfAway(activeAlignmentGuides);
    restIfAway(activeSpacingGuides);
    restIfAway(rotatingPreviewDegrees);
    restIfAway(transformReferenceUnitPoint);
}

// Stricter than finding no gesture under way: leftover originals, change flags and guides count,
// and so does a transform reference point that is set while nothing is being dragged.
bool ImageEditorLiveEditState::isAtRest() const
{
    // Every field by hand rather than through the gesture list, so a field
    // forgotten in a clearing step still shows here.
    return movingLayerIDs.empty() && !movingLayerDidChange && !movingLayerWasDuplicated && !movingOriginalTransformFrame
           && !movingObjectPreviewFrame.get() && activeAlignmentGuides.get().empty()
           && activeSpacingGuides.get().empty() && !movingGuideID && !movingGuideDidChange
           && !movingPathAnchorOriginalLayerID && movingPathAnchorOriginalCanvasSubpaths.empty()
           && !movingPathAnchorOriginalFrame && resizingLayerIDs.empty() && resizingOriginalFrames.empty()
           && resizingStartLayers.empty() && resizingOriginalParagraphTextContents.empty()
           && !resizingOriginalTransformFrame && rotatingLayerIDs.empty() && rotatingOriginalLayers.empty()
           && !rotatingOriginalTransformFrame && !rotatingReferencePoint && !rotatingReferenceWasCustom
           && rotatingStartAngleDegrees == 0 && !rotatingTurnsPixelsAtRelease && !rotatingPreviewDegrees.get()
           && !transformReferenceUnitPoint.get() && transformReferenceLayerIDs.empty()
           && !isTransformReferencePointDragActive && !transformReferenceDragOriginalUnitPoint
           && transformReferenceDragOriginalLayerIDs.empty() && !editingShapeGradientLayerID
           && !editingShapeGradientOriginalContent && !editingShapeGradientStopIndex
           && !editingShapeGradientMidpointIndex && !editingShapeGradientDidChange
           && !editingGradientOverlayCenterLayerID && !editingGradientOverlayCenterOriginalPoint
           && !editingGradientOverlayAxisLayerID && !editingGradientOverlayAxisOriginalAngle
           && !editingGradientOverlayAxisOriginalScale && !editingGradientOverlayStopLayerID
           && !editingGradientOverlayStopIndex && !editingGradientOverlayOriginalStops
           && !editingGradientOverlayStopMovementStops && !editingGradientOverlayStopWasDuplicated
           && !editingGradientOverlayStopWasRemoved && !editingGradientOverlayStopColorWasEdited
           && !editingGradientOverlayMidpointLayerID && !editingGradientOverlayMidpointLowerStopIndex
           && !editingGradientOverlayMidpointOriginalStops;
}

} // namespace nilt
