#pragma once

#include "document/ImageEditorDocumentLayers.h"
#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/Published.h"
#include "editor/pointer/ImageEditorAlignmentGuide.h"
#include "editor/pointer/ImageEditorSpacingGuide.h"

#include <QPointF>
#include <QRectF>
#include <QUuid>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace nilt {

// The state of one interactive drag on the canvas from its start to its
// commit or cancel. A gesture is under way exactly while its key field is
// set; finishing or cancelling returns every field of the gesture to rest
// (the initial values below) in one step. The operations that start, update
// and end the gestures belong to their own subsystems; this holds the state
// and the clearing steps they share.
struct ImageEditorLiveEditState {
    explicit ImageEditorLiveEditState(ObservableObject* owner);
    ImageEditorLiveEditState(const ImageEditorLiveEditState&) = delete;
    ImageEditorLiveEditState& operator=(const ImageEditorLiveEditState&) = delete;

private:
    // Declared first: the published members below are built with it.
    ObservableObject* owner_;
    static constexpr int group = groupIndex(ImageEditorStateGroup::liveEdit);

public:
    // --- move-tool layer drag ----------------------------------------------
    std::set<QUuid> movingLayerIDs; // key
    bool movingLayerDidChange = false;
    bool movingLayerWasDuplicated = false;
    std::optional<QRectF> movingOriginalTransformFrame;
    // The document changes only at the finish, so the canvas draws the drag
    // from this.
    Published<std::optional<QRectF>> movingObjectPreviewFrame{owner_, group};
    // Filled by move and resize snapping; emptied when a move, resize or
    // rotation starts and ends.
    Published<std::vector<ImageEditorAlignmentGuide>> activeAlignmentGuides{owner_, group};
    Published<std::vector<ImageEditorSpacingGuide>> activeSpacingGuides{owner_, group};

    // --- guide drag --------------------------------------------------------
    std::optional<QUuid> movingGuideID; // key
    bool movingGuideDidChange = false;

    // --- path-anchor drag --------------------------------------------------
    std::optional<QUuid> movingPathAnchorOriginalLayerID; // key
    std::vector<std::vector<ImageEditorPathAnchor>> movingPathAnchorOriginalCanvasSubpaths;
    std::optional<QRectF> movingPathAnchorOriginalFrame;

    // --- layer resize ------------------------------------------------------
    std::set<QUuid> resizingLayerIDs; // key
    std::map<QUuid, QRectF> resizingOriginalFrames;
    // The layers as the drag found them (their bitmaps shared, not copied):
    // every step redraws masks from these.
    ImageEditorDocumentLayers resizingStartLayers;
    // Only for a single paragraph text layer, whose box is resized instead.
    std::map<QUuid, ImageEditorTextContent> resizingOriginalParagraphTextContents;
    std::optional<QRectF> resizingOriginalTransformFrame;

    // --- layer rotation ----------------------------------------------------
    std::set<QUuid> rotatingLayerIDs; // key
    // Every update rotates these copies, never the already rotated layers.
    std::map<QUuid, ImageEditorLayer> rotatingOriginalLayers;
    std::optional<QRectF> rotatingOriginalTransformFrame;
    std::optional<QPointF> rotatingReferencePoint;
    bool rotatingReferenceWasCustom = false;
    double rotatingStartAngleDegrees = 0;
    Published<std::optional<double>> rotatingPreviewDegrees{owner_, group};
    // The canvas draws the turn from the start images: the steps write the
    // turned frames alone and the release turns the pixels once.
    bool rotatingTurnsPixelsAtRelease = false;

    // --- transform reference point (pivot) ---------------------------------
    // The custom pivot in fractions of the target's bounds. It outlives the
    // pivot drag: only the three drag fields after it return to rest.
    Published<std::optional<QPointF>> transformReferenceUnitPoint{owner_, group};
    std::set<QUuid> transformReferenceLayerIDs;
    bool isTransformReferencePointDragActive = false; // key
    std::optional<QPointF> transformReferenceDragOriginalUnitPoint;
    std::set<QUuid> transformReferenceDragOriginalLayerIDs;

    // --- shape gradient drag -----------------------------------------------
    std::optional<QUuid> editingShapeGradientLayerID; // key
    std::optional<ImageEditorShapeContent> editingShapeGradientOriginalContent;
    std::optional<qint64> editingShapeGradientStopIndex;
    std::optional<qint64> editingShapeGradientMidpointIndex;
    bool editingShapeGradientDidChange = false;

    // --- Gradient Overlay edits on the canvas ------------------------------
    std::optional<QUuid> editingGradientOverlayCenterLayerID; // key
    std::optional<QPointF> editingGradientOverlayCenterOriginalPoint;
    std::optional<QUuid> editingGradientOverlayAxisLayerID; // key
    std::optional<double> editingGradientOverlayAxisOriginalAngle;
    std::optional<double> editingGradientOverlayAxisOriginalScale;
    std::optional<QUuid> editingGradientOverlayStopLayerID; // key
    std::optional<qint64> editingGradientOverlayStopIndex;
    std::optional<std::vector<ImageEditorGradientColorStop>> editingGradientOverlayOriginalStops;
    std::optional<std::vector<ImageEditorGradientColorStop>> editingGradientOverlayStopMovementStops;
    bool editingGradientOverlayStopWasDuplicated = false;
    bool editingGradientOverlayStopWasRemoved = false;
    bool editingGradientOverlayStopColorWasEdited = false;
    std::optional<QUuid> editingGradientOverlayMidpointLayerID; // key
    std::optional<qint64> editingGradientOverlayMidpointLowerStopIndex;
    std::optional<std::vector<ImageEditorGradientColorStop>> editingGradientOverlayMidpointOriginalStops;

    // --- gestures ----------------------------------------------------------
    enum class Gesture {
        layerMove,
        guideMove,
        pathAnchorMove,
        layerResize,
        layerRotation,
        transformReferencePointDrag,
        shapeGradientEdit,
        gradientOverlayCenterEdit,
        gradientOverlayAxisEdit,
        gradientOverlayStopEdit,
        gradientOverlayMidpointEdit,
    };
    static constexpr Gesture allGestures[] = {
        Gesture::layerMove,
        Gesture::guideMove,
        Gesture::pathAnchorMove,
        Gesture::layerResize,
        Gesture::layerRotation,
        Gesture::transformReferencePointDrag,
        Gesture::shapeGradientEdit,
        Gesture::gradientOverlayCenterEdit,
        Gesture::gradientOverlayAxisEdit,
        Gesture::gradientOverlayStopEdit,
        Gesture::gradientOverlayMidpointEdit,
    };

    // True exactly while the gesture's key field is set.
    [[nodiscard]] bool isUnderWay(Gesture gesture) const;

    // The one clearing step of a finish or cancel: every field of the
    // gesture back at rest, its published fields written whatever they hold.
    // Move, resize and rotation also empty the two guide lists.
    void returnToRest(Gesture gesture);

    // Forgets the custom pivot, so the pivot is the centre of the bounds.
    void clearTransformReferencePoint();

    // Every field of this state at rest, the custom pivot included: for when
    // the document is replaced and nothing of a drag may survive. Published
    // fields are written only when they are not at rest already, so a state
    // at rest announces nothing.
    void returnAllToRest();

    // Every field holds its initial value.
    [[nodiscard]] bool isAtRest() const;

private:
    void restPlainFields(Gesture gesture);
};

} // namespace nilt
