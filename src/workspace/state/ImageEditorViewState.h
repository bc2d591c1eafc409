/*
 * Gathers passing interface state into one plain struct of public fields without methods. Because
 * nothing here keeps related fields in step, the code that starts, ends or cancels a gesture has
 * to update its flag, points and indices itself. An empty optional means no value, which differs
 * from a zero, an empty string or a null identifier. Positions come in both image and view
 * coordinates, so a point has to be converted before it is compared with one of the other kind.
 */
#pragma once

#include "document/ImageEditorLayerAttributeFilter.h"
#include "document/ImageEditorLayerDropTarget.h"
#include "document/ImageEditorLayerKindFilter.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorLayerStateFilter.h"
#include "document/ImageEditorTool.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorStylusTilt.h"
#include "canvas/crop/ImageEditorCropGuideKind.h"
#include "canvas/crop/ImageEditorCropGuideVisibility.h"
#include "canvas/crop/ImageEditorCropHandle.h"
#include "layers/ImageEditorLayerCompDefaults.h"
#include "paint/ImageEditorStylusProximity.h"
#include "paint/ImageEditorToneAirbrushStroke.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"
#include "pointer/ImageEditorObjectDragAxis.h"
#include "selection/ImageEditorLayerPanelTab.h"
#include "selection/ImageEditorMarqueeDragIntent.h"
#include "styles/ImageEditorLayerResizeHandle.h"
#include "vector/ImageEditorPenGestureTypes.h"
#include "vector/ImageEditorShapeGradientHandle.h"
#include "workspace/state/ImageEditorColorSamplerDrag.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorEyedropperSamplingRingState.h"
#include "workspace/state/ImageEditorGuideDrag.h"
#include "workspace/state/ImageEditorObjectSelectionBoxDrag.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <Qt>

#include <map>
#include <optional>
#include <vector>

namespace nilt {

// The interface state one editor window keeps while it is on screen: the
// progress of canvas gestures, drafts typed into panels, which dock sections
// are open, its own sheets and keyboard focus. Each window's root view holds
// one, made with these initial values; nothing here is shared between
// windows, stored in a file or carried to the next launch. (The layer comp
// capture defaults, the one shared exception, live in the user defaults:
// ImageEditorLayerCompCaptureDefaults.) The view model, the recent documents
// and the external open coordinator are held by the view itself.
struct ImageEditorViewState {
    // --- painting, sampling and pointer input ---------------------------------
    std::vector<QPointF> dragPoints; // image coordinates, clamped into the canvas
    // A separate list from dragPoints with its own length; the struct does not tie the two
    // together by index.
    std::vector<ImageEditorBrushStrokeSample> brushStrokeSamples;
    bool isTemporaryEyedropperGestureActive = false;
    // None is not the same as foreground, which is the target a new ring state starts with.
    std::optional<ImageEditorColorSampleTarget> eyedropperGestureTarget;
    // The ring's canvasPoint is in image coordinates, while eyedropperSamplingRingCenter works in
    // view points, so it must be converted before it is passed there.
    std::optional<ImageEditorEyedropperSamplingRingState> eyedropperSamplingRing;
    bool isEraserHistoryGestureActive = false;
    // Two strokes of the same type are kept so that painting and toning do not overwrite each
    // other's progress.
    ImageEditorToneAirbrushStroke paintAirbrushStroke;
    ImageEditorToneAirbrushStroke toneAirbrushStroke;
    // Start and end are set independently, so check both before forming a line or rectangle from
    // them. A point at (0, 0) is a real position, not a missing one.
    std::optional<QPointF> dragStart;
    std::optional<QPointF> dragEnd;
    std::optional<ImageEditorMarqueeDragIntent> marqueeDragIntent;
    std::optional<QPointF> primaryToolViewStart; // view coordinates
    // None differs from a pressure of 0, so test whether a value is present rather than whether it
    // is above zero.
    std::optional<double> activeBrushPressure;
    std::optional<ImageEditorStylusTilt> activeBrushTilt;
    ImageEditorStylusProximity stylusProximity = ImageEditorStylusProximity::none;
    bool isPointerInsideCanvas = false;
    // Held apart from isPointerInsideCanvas: clearing one does not change the other, so update
    // both when the pointer leaves.
    std::optional<QPointF> hoverViewPoint; // view coordinates
    Qt::KeyboardModifiers canvasModifierFlags = Qt::NoModifier;
    // Caps Lock, which Qt reports as a key rather than a modifier.
    bool isCapsLockOn = false;

    // --- patch tool --------------------------------------------------------
    std::optional<PlatformImage> patchPreviewImage;
    std::optional<QPointF> patchRawDragEnd;
    std::optional<ImageEditorObjectDragAxis> patchDragConstraintAxis;
    bool isDrawingPatchSelection = false;
    bool isPatchGestureBlocked = false;
    // A plain number, so the initial 0 cannot be told from a recorded time of 0.
    double lastPatchPreviewUpdateTime = 0; // seconds

    // --- crop tool ---------------------------------------------------------
    std::optional<QRectF> pendingCropRect; // none: no crop pending
    // The guide and shield settings below always have a value, unlike the pending rectangle, so
    // resetting pendingCropRect leaves them as they were.
    ImageEditorCropGuideKind cropGuideKind = ImageEditorCropGuideKind::ruleOfThirds;
    ImageEditorCropGuideVisibility cropGuideVisibility = ImageEditorCropGuideVisibility::always;
    bool showsCroppedArea = true;
    RGBAColor cropShieldColor = RGBAColor::black();
    double cropShieldOpacity = 0.5; // the standard shield preset
    bool automaticallyAdjustsCropShieldOpacity = true;
    bool isCropAspectRatioLocked = false;
    // The handle, start point and original rectangle are three separate optionals. Clear them
    // together, or a later drag could read a start left over from an earlier one.
    std::optional<ImageEditorCropHandle> activeCropHandle;
    std::optional<QPointF> cropInteractionStartPoint;
    std::optional<QRectF> cropInteractionOriginalRect;

    // --- panning, moving and box selection ----------------------------------
    QSizeF lastPanTranslation{0, 0};
    bool isSpacebarPanning = false;
    bool isCanvasPanGestureActive = false;
    // The zeros are written out, here and for panning, because a default QSizeF is -1 by -1.
    // Measured against that, a first translation of 5 would count as a step of 6.
    QSizeF lastMoveTranslation{0, 0};
    std::optional<ImageEditorObjectDragAxis> objectMoveAxisLock;
    // The gesture flags in this group are independent, so the type allows several to be true at
    // once. Any exclusion between gestures has to come from the code that sets them.
    bool isObjectMoveGestureActive = false;
    bool isPixelSelectionMoveGestureActive = false;
    bool isCanvasSelectionGestureActive = false;
    // Points, translation and settings travel in one value, so resetting the optional drops the
    // whole box at once.
    std::optional<ImageEditorObjectSelectionBoxDrag> objectSelectionBoxDrag;
    bool isCanvasCloneGestureActive = false;
    bool isSelectedObjectMoveGestureActive = false;
    bool isDeliveryObjectMoveGestureActive = false;
    // Carries the frame from the beginning of the drag as well as the preview, so the original
    // position can be read from this value alone.
    std::optional<ImageEditorDeliveryDrag> deliveryDrag;
    // Holds only the preview point; unlike a delivery drag, it does not carry the marker's
    // starting position.
    std::optional<ImageEditorColorSamplerDrag> colorSamplerDrag;
    std::optional<QUuid> pendingColorSamplerRemovalID;
    bool isColorSamplerRemovalGestureActive = false;
    // Records an orientation and a position but no identifier, so the value alone does not say
    // which of several guides is meant.
    std::optional<ImageEditorGuideDrag> activeGuideDrag;

    // --- layer handles and shape gradients ----------------------------------
    std::optional<ImageEditorLayerResizeHandle> activeResizeHandle;
    std::optional<ImageEditorShapeGradientHandle> activeShapeGradientHandle;
    std::optional<ImageEditorShapeRadialGradientHandle> activeShapeRadialGradientHandle;
    // Index 0 is a valid stop, and an optional holding 0 still tests as true. Check for presence,
    // not for a nonzero number.
    std::optional<int> activeShapeGradientStopIndex;
    std::optional<int> activeShapeGradientMidpointIndex;
    // A plain int, so there is no way to express that no stop is selected. It starts at stop 0,
    // whereas the overlay's selected stop further down can be none.
    int selectedShapeGradientStopIndex = 0;
    // Kept apart from the active stop and midpoint indices above, so the track and the canvas
    // handles can be followed separately.
    std::optional<int> activeShapeGradientTrackStopIndex;
    std::optional<int> activeShapeGradientTrackMidpointIndex;

    // --- on-canvas gradient overlay editing ---------------------------------
    bool isGradientOverlayCenterDragActive = false;
    std::optional<QPointF> gradientOverlayCenterDragStartLocation;
    // A field of its own, so clearing the running drag's start leaves the cancelled one in place.
    // Comparing the two with == uses QPointF's fuzzy comparison.
    std::optional<QPointF> cancelledGradientOverlayCenterDragStartLocation;
    bool isGradientOverlayAxisDragActive = false;
    std::optional<QPointF> gradientOverlayAxisDragStartLocation;
    std::optional<QPointF> cancelledGradientOverlayAxisDragStartLocation;
    std::optional<int> activeGradientOverlayStopIndex;
    std::optional<int> selectedGradientOverlayStopIndex;
    // A number can change with each request, so two in a row can be told apart where a flag
    // already set to true would look unchanged.
    int gradientOverlayStopColorActivationRequestID = 0;
    std::optional<int> selectedGradientOverlayMidpointIndex;
    std::optional<QPointF> gradientOverlayStopDragStartLocation;
    std::optional<QPointF> cancelledGradientOverlayStopDragStartLocation;
    // Duplicating, blocked duplicating and the removal preview are three flags beside the drag's
    // start; resetting the start alone leaves them set.
    bool gradientOverlayStopDragDuplicates = false;
    bool isGradientOverlayStopDuplicateDragBlocked = false;
    bool isGradientOverlayStopDragRemovalPreview = false;
    std::optional<int> activeGradientOverlayMidpointIndex;
    std::optional<QPointF> gradientOverlayMidpointDragStartLocation;
    std::optional<QPointF> cancelledGradientOverlayMidpointDragStartLocation;

    // --- transforms, paths and the pen --------------------------------------
    bool isRotatingLayer = false;
    bool isMovingTransformReferencePoint = false;
    bool isTransformReferencePointDragCancelled = false;
    bool isTransformAspectRatioLocked = false;
    bool isMovingPathAnchor = false;
    bool isPathAnchorDragCancelled = false;
    bool isDirectPathGestureResolved = false;
    bool isPathSelectionGestureResolved = false;
    bool isPenPointerSequenceActive = false;
    // None means no action is waiting, even if isPenPointerSequenceActive is true.
    std::optional<ImageEditorPendingPenGestureAction> pendingPenCreationAction;
    bool isPenAnchorConversionGestureActive = false;
    // Action and target are separate optionals, so neither implies the other; check both before
    // using them as a pair.
    std::optional<ImageEditorPenAnchorConversionAction> penAnchorConversionAction;
    std::optional<ImageEditorPenAnchorConversionTarget> penAnchorConversionTarget;
    bool isPenAnchorConversionGestureBlocked = false;
    // These two states have a none case of their own, so they are reset by assigning none rather
    // than by emptying an optional.
    ImageEditorPenAnchorDeletionState penAnchorDeletionGestureState = ImageEditorPenAnchorDeletionState::none;
    ImageEditorPenPathContinuationState penPathContinuationGestureState = ImageEditorPenPathContinuationState::none;

    // --- text on the canvas -------------------------------------------------
    std::optional<QPointF> canvasTextEditingOrigin;
    // Origin, layer and frame can each be missing on their own. An origin without a layer is a
    // state the struct allows, so readers should test the field they need.
    std::optional<QUuid> canvasTextEditingLayerID;
    std::optional<QRectF> canvasTextEditingFrame;
    bool isCanvasTextEditorFocused = false; // focus

    // --- chrome, docks, histogram and menus ---------------------------------
    bool isLayersDockExpanded = true;
    bool isNavigatorDockExpanded = false;
    bool isHistoryDockExpanded = false;
    bool isFiltersDockExpanded = false;
    bool isPropertiesDockExpanded = false;
    bool isHotspotsDockExpanded = true;
    bool isSlicesDockExpanded = true;
    // Set once, a moment after the view is first shown; never cleared.
    bool isRightDockMounted = false;
    bool isMarqueeShapeMenuPresented = false;
    std::optional<ImageEditorTool> hoveredTool;
    bool isQuickMaskOptionsPresented = false;
    std::optional<int> histogramProbeBinIndex;
    // Nothing here orders anchor and end. A range dragged from bin 200 down to bin 50 would keep
    // them in that order, so sort the two before looping over the bins.
    std::optional<int> histogramRangeAnchorBinIndex;
    std::optional<int> histogramRangeEndBinIndex;
    bool isHistogramRangeDragging = false;

    // --- layers panel -------------------------------------------------------
    QString layerNameDraft;
    QString layerSearchQuery;
    ImageEditorLayerKindFilter selectedLayerKindFilter = ImageEditorLayerKindFilter::all;
    // Starts as none, where the other layer filters start at their all case.
    std::optional<ImageEditorLayerLabelColor> selectedLayerLabelFilter;
    ImageEditorLayerStateFilter selectedLayerStateFilter = ImageEditorLayerStateFilter::all;
    ImageEditorLayerAttributeFilter selectedLayerAttributeFilter = ImageEditorLayerAttributeFilter::all;
    // One draft and one renamingLayerID serve the whole panel, so only one inline rename can be
    // held at a time. layerNameDraft is a separate text.
    QString inlineLayerNameDraft;
    std::optional<QUuid> renamingLayerID;
    std::optional<QUuid> focusedInlineLayerNameID; // focus
    ImageEditorLayerPanelTab selectedLayerPanelTab = ImageEditorLayerPanelTab::layers;
    std::optional<ImageEditorLayerDropTarget> targetedLayerDropTarget;
    bool isLayerAdvancedControlsExpanded = false;

    // --- channels, layer comps, paths and history panels --------------------
    // Per item, the text of its rename field while it is being edited.
    std::map<QUuid, QString> alphaChannelNameDrafts;
    // These maps can hold drafts for several items at once. Reading with operator[] would insert
    // an empty draft for an absent key, so look up with find when absence matters.
    std::map<QUuid, QString> layerCompNameDrafts;
    std::map<QUuid, QString> layerCompCommentDrafts;
    QString layerCompSearchQuery;
    ImageEditorLayerCompSearchScope layerCompSearchScope = ImageEditorLayerCompSearchScope::all;
    bool showsFavoriteLayerCompsOnly = false;
    std::optional<ImageEditorLayerCompDropTarget> targetedLayerCompDropTarget;
    std::map<QUuid, QString> savedPathNameDrafts;
    std::optional<ImageEditorSavedPathDropTarget> targetedSavedPathDropTarget;
    std::map<QUuid, QString> historySnapshotNameDrafts;

    // --- Figma component properties (inspector) -----------------------------
    bool showsOnlyFigmaComponentPropertyOverrides = false;
    bool showsOnlyFigmaComponentPropertyDiagnostics = false;
    QString figmaComponentPropertySearchQuery;
    std::map<QString, QString> figmaComponentPropertyDrafts;
    // Keyed by constraint field alone, with no layer in the key, so a draft does not record which
    // layer it was typed for.
    std::map<NiltFigmaSizeConstraintField, QString> figmaSizeConstraintDrafts;
    std::optional<NiltFigmaSizeConstraintField> focusedFigmaSizeConstraintField; // focus

    // --- Figma link import sheet --------------------------------------------
    bool isFigmaLinkImportPresented = false;
    std::optional<QString> pendingFigmaLinkImportInput;
    // The input and the placement centre are separate optionals, so either may be present without
    // the other.
    std::optional<QPointF> pendingFigmaLinkImportPlacementCenter;

    // --- brush preset rename alert ------------------------------------------
    bool isBrushPresetRenamePresented = false;
    // No preset identifier is stored beside this text, so the struct does not say which preset it
    // belongs to.
    QString brushPresetNameDraft;
};

} // namespace nilt
