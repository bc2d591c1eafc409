#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"
#include "document/figma/NiltFigmaSizeConstraints.h"
#include "editor/Published.h"
#include "editor/ImageEditorColorSampleTarget.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/components/NiltLeftSidebarTab.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "editor/paint/ImageEditorStylusEventSample.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"
#include "input/ImageEditorLayerThumbnailSelectionSource.h"
#include "paint/ImageEditorSampledBrushOverlayGeometry.h"
#include "workspace/state/ImageEditorDeliveryDrag.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QCursor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorKeyboardShortcutMonitor;
class ImageEditorLiveStroke;
class ImageEditorRootLayout;
class ImageEditorToolHintOverlay;
class ImageEditorViewModel;
class ImageEditorViewSheets;
class NiltExternalDocumentOpenCoordinator;
class NiltRecentDocumentStore;
class UserDefaults;
struct ImageEditorCanvasDragValue;
enum class ImageEditorClipboardCommandAction;
enum class ImageEditorDeleteMenuOwnedContext;
struct ImageEditorHiddenShortcutButton;
struct ImageEditorKeyboardShortcutAction;
struct ImageEditorKeyboardShortcutEventSignature;
enum class ImageEditorFileCommandAction;
enum class ImageEditorZoomCommandAction;

// The root view of an editor window. It holds the window's view model and
// the window's own interface state (gesture progress, drafts, dock sections,
// its sheets), lays out the workspace around the canvas, watches the editor
// state and the external-open coordinator, and carries the keyboard hooks.
// Panels, gestures and overlays of the other areas read and write the view
// state through it.
class ImageEditorView : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumWidth = 1160;
    static constexpr int minimumHeight = 720;
    // The right dock is built this long after the view is first shown.
    static constexpr int rightDockMountDelayMs = 120;

    // Shares the workspace's view model; never makes one of its own.
    explicit ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, QWidget* parent = nullptr);
    // Tests hand in a preference store of their own for the shared defaults.
    ImageEditorView(std::shared_ptr<ImageEditorViewModel> viewModel, UserDefaults& defaults, QWidget* parent = nullptr);
    ~ImageEditorView() override;

    [[nodiscard]] ImageEditorViewModel& viewModel() const { return *viewModel_; }
    [[nodiscard]] const std::shared_ptr<ImageEditorViewModel>& sharedViewModel() const { return viewModel_; }
    [[nodiscard]] NiltRecentDocumentStore& recentDocumentStore() const;
    [[nodiscard]] NiltExternalDocumentOpenCoordinator& externalOpenCoordinator() const;

    // --- view state --------------------------------------------------------
    [[nodiscard]] const ImageEditorViewState& state() const { return state_; }
    // Writing through this reference does not announce the change; call
    // notifyStateChanged() after, or use updateState.
    [[nodiscard]] ImageEditorViewState& state() { return state_; }
    // Runs `change` on the state, then emits stateChanged once; answers
    // what `change` answers.
    template <typename Change>
    decltype(auto) updateState(Change&& change)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Change, ImageEditorViewState&>>) {
            std::forward<Change>(change)(state_);
            notifyStateChanged();
        } else {
            auto answer = std::forward<Change>(change)(state_);
            notifyStateChanged();
            return answer;
        }
    }
    void notifyStateChanged();
    // A paint stroke of `tool` begins (any other tool's ends what was under
    // way): the samples appended after are laid into the layer's coverage as
    // they come, ahead of the release.
    void beginLiveStroke(ImageEditorTool tool);
    void appendLiveStrokeSample(const ImageEditorBrushStrokeSample& sample);
    // The samples the canvas's pointer capture took since the last call,
    // those inside the canvas, as the release will take them.
    void appendLiveStrokeCapture(QSizeF viewSize);
    // Hover and pointer state (hover point, pointer inside the canvas,
    // stylus readings) for a pointer move: stateChanged as usual, with
    // isHoverOnlyStateChange() true while it is emitted, so the canvas can
    // repaint only what follows the pointer.
    void updateHoverState(const std::function<void(ImageEditorViewState&)>& change);
    [[nodiscard]] bool isHoverOnlyStateChange() const { return isHoverOnlyStateChange_; }

    // The three layer comp capture defaults: shared by every window and kept
    // in the user defaults; read and written there at once.
    [[nodiscard]] bool defaultLayerCompCapturesVisibility() const;
    [[nodiscard]] bool defaultLayerCompCapturesPosition() const;
    [[nodiscard]] bool defaultLayerCompCapturesAppearance() const;
    void setDefaultLayerCompCapturesVisibility(bool value);
    void setDefaultLayerCompCapturesPosition(bool value);
    void setDefaultLayerCompCapturesAppearance(bool value);

    // --- lifecycle ---------------------------------------------------------
    // Runs each time the view is shown: drafts, resize targets, pending
    // external requests, and the delayed right dock.
    void prepareOnAppear();
    void takePendingFigmaLinkImportRequest();
    void takeEditorKeyboardFocusRequest();
    void refreshFigmaComponentPropertyDrafts();
    void refreshFigmaSizeConstraintDrafts();
    void refreshKeyboardFocusAfterLayerSelection(bool hasSelection);
    void presentFigmaLinkImport(const QString& linkText, std::optional<QPointF> placementCenter);
    // The brush preset options' rename control.
    void requestBrushPresetRename();

    // --- keyboard monitor hooks (each answers whether the key was used) ----
    void performKeyboardShortcutAction(const ImageEditorKeyboardShortcutAction& action);
    bool nudgePendingCrop(QSizeF offset);
    void nudgeSelection(QSizeF offset);
    bool selectNextCanvasHandle(bool reverse);
    bool moveSelectedCanvasHandleToBoundary(double fraction);
    bool deleteSelectedObject(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature);
    bool confirmPendingCrop();
    bool cancelPendingCrop();
    bool finishPendingPenPath();
    bool enterSelectedGroup();
    bool cancelSelectedObject();
    bool discardPendingSmartFilterChanges();
    bool deleteSelectedHistory();
    [[nodiscard]] bool canBeginSpacebarPanning() const;
    void setSpacebarPanning(bool value);
    void setCanvasModifierFlags(Qt::KeyboardModifiers flags);
    // The hidden D, X and Option-X buttons; false when their guard held them back.
    bool resetColorsToDefault();
    bool swapColors();
    bool clearColorSamplers();

    // --- keyboard commands (ImageEditorViewKeyboard.cpp) ---------------------
    // The command entry points the menus and the key monitor share: each
    // asks its family's gate with the key event in hand, so one press runs
    // the command once.
    enum class HistoryCommand { undo, redo };
    void performHistoryCommand(HistoryCommand command);
    void performFileCommand(ImageEditorFileCommandAction action);
    void performZoomCommand(ImageEditorZoomCommandAction action);
    // The single keys no menu lists; false when their guard (a text field
    // has the keys, or layers or a path anchor are being dragged) held the
    // key back.
    bool pressHiddenShortcutButton(const ImageEditorHiddenShortcutButton& button);
    // The arrows, Home and End on the selected Gradient Overlay stop or
    // midpoint (only horizontal moves, in hundredths of the gradient).
    bool moveSelectedGradientOverlayHandle(double dx, double dy);
    // The canvas targets of Delete, each true when it took the key.
    bool resetPendingCropToCanvas();
    bool cancelPathAnchorMoveIfActive();
    bool deleteSelectedGradientOverlayStop();
    bool deleteSelectedGradientOverlayMidpoint();
    bool deleteSelectedShapeGradientStop();
    void swapPendingCropOrientation();
    // Whether the Edit menu's Delete has something to act on.
    [[nodiscard]] bool canDeleteSelectedObject() const;
    // --- layer stack commands (ImageEditorViewLayerStackCommands.cpp) ------
    // Shared by the Layer menu and the key monitor, each through its gate.
    void performNewLayerCommand();
    void performLayerDuplicateCommand();
    void performGroupCommand();
    void performUngroupCommand();
    // --- selected pixel commands (ImageEditorViewSelectedPixelCommands.cpp)
    // Clipboard, Layer via Cut and content-aware fill, each through its gate.
    void performClipboardCommand(ImageEditorClipboardCommandAction action);
    void performCutToLayerCommand();
    void performContentAwareFillCommand();
    // Gives the keys back to the editor (away from a text field that no
    // longer needs them) when layers are selected and no text input of the
    // editor is being edited.
    void restoreEditorKeyboardFocus(std::optional<bool> hasSelectedLayers = std::nullopt);

    // --- operations other areas call on the view ---------------------------
    bool cancelGradientOverlayMidpointDrag();
    bool cancelGradientOverlayStopDrag();
    bool cancelGradientOverlayAxisDrag();
    bool cancelGradientOverlayCenterDrag();
    bool deleteSelectedCanvasObject(const std::optional<ImageEditorKeyboardShortcutEventSignature>& signature);
    bool cancelCanvasInteraction();
    void endPenAnchorConversionGesture();

    // --- on-canvas gradient handles (ImageEditorViewCanvasHandles.cpp) ------
    // The Gradient Overlay's handles show and take edits: the tools tab, the
    // move tool in effect, extras visible and an overlay the canvas can edit.
    [[nodiscard]] bool isGradientOverlayEditableOnCanvas() const;
    // What a selected overlay handle makes of Delete: an inner stop goes, an
    // end stop or a midpoint takes the key and stays.
    [[nodiscard]] ImageEditorDeleteMenuOwnedContext gradientOverlayDeleteContext() const;
    // An inner stop of the selected shape's gradient is selected on the canvas
    // and can go.
    [[nodiscard]] bool canDeleteSelectedShapeGradientStop() const;
    // Removes an inner stop of the Gradient Overlay shown on the canvas and
    // selects the next; false when the editor is not shown or the view model
    // refused. The Delete key and the stop's menu call it.
    bool removeGradientOverlayStop(int index);
    // Both select their handle now and act on the next turn of the event
    // loop, only when it is still the one selected then.
    void resetGradientOverlayMidpoint(int lowerStopIndex);
    void requestGradientOverlayStopColorActivation(int index);

    // --- inspector button actions (ImageEditorViewInspectorActions.cpp) -----
    // Renames the selected layer to the name field's draft, then shows the
    // name the layer has.
    void renameSelectedLayerFromDraft();
    void copyFigmaVariables();
    void copyFigmaVariable(const QString& name, const QString& value);

    // --- canvas drag gesture ------------------------------------------------
    // Every sample of a canvas press, the first included, then its release;
    // `viewSize` is the canvas view size when the press began.
    void handleCanvasDragChanged(const ImageEditorCanvasDragValue& value, QSizeF viewSize);
    void handleCanvasDragEnded(const ImageEditorCanvasDragValue& value, QSizeF viewSize);

    // --- canvas cursor, slice and hotspot drags, drag overlay state ---------
    // (ImageEditorViewCanvasCursor.cpp) The cursor decided again for the
    // stored hover point; for a view point with the keys held now.
    void refreshCanvasCursor();
    void updateCanvasCursor(QPointF viewPoint);
    [[nodiscard]] std::optional<ImageEditorDeliveryObjectReference> deliveryObjectReference(QPointF imagePoint) const;
    [[nodiscard]] std::optional<QRectF> deliveryObjectFrame(const ImageEditorDeliveryObjectReference& reference) const;
    bool beginDeliveryObjectDrag(QPointF imagePoint);
    void updateDeliveryObjectDrag(QSizeF translation, QSizeF viewSize);
    void finishDeliveryObjectDrag();
    void updateEyedropperSample(ImageEditorColorSampleTarget target, QPointF imagePoint);
    void advanceToneAirbrushStroke(std::optional<double> pressure, QPointF imagePoint);
    std::vector<ImageEditorBrushStrokeSample> finishToneAirbrushStroke(std::optional<QPointF> imagePoint);
    [[nodiscard]] std::optional<ImageEditorSampledBrushOverlayGeometry> sampledBrushOverlayGeometry() const;
    // --- canvas gestures: mapping, predicates, press and drag operations ----
    // Defined in src/ui/input/canvas/ImageEditorViewCanvas*.cpp. Every
    // mapping reads the canvas size, zoom and pan afresh: nothing is cached.
    [[nodiscard]] QPointF mapPointThroughCanvasRect(ImageEditorCanvasGeometry::PointMapping mapping, QPointF point,
                                                    QSizeF viewSize) const;
    [[nodiscard]] QRectF mapRectThroughCanvasRect(const QRectF& imageRect, QSizeF viewSize) const;
    [[nodiscard]] std::optional<QPointF> imagePointInsideCanvas(QPointF viewPoint, QSizeF viewSize) const;
    [[nodiscard]] ImageEditorTool effectiveCanvasTool() const;
    [[nodiscard]] bool isCanvasGestureInProgress() const;
    [[nodiscard]] bool isCanvasInteractionInProgress() const;
    void resetPenAnchorConversionGesture();
    void cancelPathEditingGestures();
    // Drag operations shared by the drag handlers and the capture callbacks.
    [[nodiscard]] QPointF shiftConstrainedDragPoint(QPointF point) const;
    void beginMarqueeDrag(Qt::KeyboardModifiers flags, QPointF point);
    void finishMarqueeDrag(Qt::KeyboardModifiers flags, QPointF point);
    void advancePaintAirbrushStroke(std::optional<double> pressure, QPointF point);
    std::vector<ImageEditorBrushStrokeSample> finishPaintAirbrushStroke(std::optional<QPointF> point);
    // Without `flags`, Shift is read from the keyboard now.
    void applyObjectMoveDrag(QSizeF translation, QSizeF viewSize,
                             std::optional<Qt::KeyboardModifiers> flags = std::nullopt);
    void clearColorSamplerDrag();
    void updatePatchDrag(Qt::KeyboardModifiers flags, bool force, QPointF point);
    void refreshPatchPreview();
    [[nodiscard]] double cropHandleHitTolerance(QSizeF viewSize) const;
    [[nodiscard]] bool isPointInsideSelection(QPointF point) const;
    // Presses and releases the pointer capture takes, text entry points and
    // the resets of tool, tab and teardown.
    bool beginPrimaryToolPointer(QPointF viewPoint, QSizeF viewSize);
    void finishPrimaryToolPointer(const std::vector<ImageEditorPrimaryPointerSample>& samples, QPointF viewPoint,
                                  QSizeF viewSize, const ImageEditorStylusEventSample& releaseSample = {});
    [[nodiscard]] bool shouldCaptureObjectMovePress(Qt::KeyboardModifiers flags, int clickCount, QPointF viewPoint,
                                                    QSizeF viewSize) const;
    void handleMoveToolClick(Qt::KeyboardModifiers flags, int clickCount, QPointF viewPoint, QSizeF viewSize);
    bool beginEditingSelectedTextLayer();
    void beginCanvasTextBox(const QRectF& rect);
    void beginCanvasPointText(std::optional<QPointF> point, QSizeF viewSize);
    void handleCanvasToolChange(ImageEditorTool tool, QSizeF viewSize);
    void handleLeftSidebarTabChange(NiltLeftSidebarTab tab, QSizeF viewSize);
    void commitPendingPixelSelectionMove();
    void resetCanvasGestureState();
    // The arrow and fixed cursors the Escape cancel and the callbacks show.
    void setCanvasCursor(const QCursor& cursor);

    // --- layers panel rows (src/ui/panels/layers/ImageEditorViewLayerRows.cpp)
    // A click on a row's body: Shift selects the listed range from the
    // anchor, Command toggles; modifiers are read from the keyboard now.
    void selectLayerFromRowClick(const QUuid& layerID);
    void handleLayerThumbnailClick(const QUuid& layerID);
    // False when the modifiers held ask for nothing the mask thumbnail does,
    // so the caller falls back to its plain click.
    bool handleLayerMaskThumbnailClick(const QUuid& layerID, ImageEditorLayerThumbnailSelectionSource source);
    void handleLayerRasterMaskThumbnailClick(const QUuid& layerID);
    void handleLayerVectorMaskThumbnailClick(const QUuid& layerID);
    // In-place rename of a row's name; at most one row at a time.
    void beginInlineLayerRename(const QUuid& layerID);
    void commitInlineLayerRename(const QUuid& layerID);
    void cancelInlineLayerRename(const QUuid& layerID);
    void inlineLayerNameFocusChanged(const QUuid& layerID, const std::optional<QUuid>& focusedID);
    // Drops and handle drags of rows.
    void setLayerDropTarget(bool isTargeted, const ImageEditorLayerDropTarget& target);
    void performLayerDrop(const QStringList& texts, const QUuid& destinationID,
                          ImageEditorLayerDropPlacement placement);
    [[nodiscard]] std::optional<ImageEditorLayerDropTarget> layerDragTarget(const QUuid& layerID, double dy) const;
    void updateLayerHandleDrag(const QUuid& layerID, double dy);
    void finishLayerHandleDrag(const QUuid& layerID, double dy);

    // --- parts of the window ------------------------------------------------
    [[nodiscard]] ImageEditorRootLayout* rootLayout() const { return rootLayout_; }
    [[nodiscard]] ImageEditorKeyboardShortcutMonitor* keyboardMonitor() const { return keyboardMonitor_; }

signals:
    // Any write of the view state.
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void observeViewModel();
    void observeCoordinator();
    void installKeyboardMonitorHooks();
    // The change handlers, in their fixed order, for what changed since
    // they last looked.
    void runChangeHandlers();
    // Areas, keyboard monitor values and sheets from the current state.
    void refresh();
    // Where the status line's text is drawn, in the view's points; empty
    // while the bar is hidden or says nothing.
    [[nodiscard]] QRect statusTextExtent() const;
    void scheduleRefresh();
    void refreshKeyboardMonitor();
    bool runGuardedHiddenShortcut(const std::function<void()>& operation);
    // (ImageEditorViewPatchReactions.cpp) A changed patch option redraws
    // the patch preview under way and the cursor; new modifiers during a
    // patch drag move it at once, where it is.
    void reactToPatchSettingsChange();
    void reactToPatchModifierChange(Qt::KeyboardModifiers flags);

    std::shared_ptr<ImageEditorViewModel> viewModel_;
    UserDefaults& defaults_;
    ImageEditorViewState state_;
    // The paint stroke under way, laid ahead as its samples come.
    std::unique_ptr<ImageEditorLiveStroke> liveStroke_;
    std::size_t liveStrokeCaptured_ = 0;
    ImageEditorRootLayout* rootLayout_ = nullptr;
    ImageEditorKeyboardShortcutMonitor* keyboardMonitor_ = nullptr;
    // The hint card at the foot of the editor, above every area.
    ImageEditorToolHintOverlay* toolHintOverlay_ = nullptr;
    ImageEditorViewSheets* sheets_ = nullptr;
    std::vector<PublishedSubscription> subscriptions_;
    bool isRefreshing_ = false;
    // Set only while updateHoverState emits stateChanged.
    bool isHoverOnlyStateChange_ = false;
    bool isRefreshQueued_ = false;
    // The watched values as last seen.
    std::set<QUuid> lastSelectedLayerIDs_;
    QString lastSelectedLayerName_;
    NiltFigmaComponentProperties lastFigmaComponentProperties_;
    std::optional<NiltFigmaSizeConstraints> lastFigmaSizeConstraints_;
    bool lastPathAnchorTransactionActive_ = false;
    std::int64_t lastFilterPanelPresentationRequest_ = 0;
    ImageEditorTool lastSelectedTool_ = ImageEditorTool::move;
    std::optional<QUuid> lastFigmaLinkImportRequestID_;
    // The patch options a drawn patch preview depends on.
    std::optional<std::array<qint64, 5>> lastPatchSettings_;
    QTimer rightDockMountTimer_;
};

} // namespace nilt
