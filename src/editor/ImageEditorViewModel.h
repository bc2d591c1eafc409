#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorHistorySnapshot.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorSelectionMask.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "editor/ImageEditorLiveGestures.h"
#include "editor/ImageEditorNiltThemeUndoState.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/ImageEditorUndoTransactionState.h"
#include "editor/Published.h"
#include "editor/export/ImageEditorPrintConfiguration.h"
#include "editor/layers/ImageEditorLayerPropertyTransactionState.h"
#include "editor/paint/ImageEditorCloneStampOverlaySourceCache.h"
#include "editor/panels/ImageEditorHistogramSummary.h"
#include "editor/pointer/ImageEditorCanvasPointerCaptureState.h"
#include "editor/selection/ImageEditorPixelSelectionMoveTransaction.h"
#include "editor/state/ImageEditorAdjustmentControlsState.h"
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "editor/state/ImageEditorColorState.h"
#include "editor/state/ImageEditorDocumentLevelState.h"
#include "editor/state/ImageEditorFillControlsState.h"
#include "editor/state/ImageEditorFilterControlsState.h"
#include "editor/state/ImageEditorLiveEditState.h"
#include "editor/state/ImageEditorReadoutState.h"
#include "editor/state/ImageEditorSelectionSettingsState.h"
#include "editor/state/ImageEditorTextToolState.h"
#include "editor/state/ImageEditorToolState.h"
#include "editor/state/ImageEditorWorkspaceState.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorCompositeSource.h"

#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class QClipboard;
class QMimeData;

namespace nilt {

class UserDefaults;
class ImageEditorRetainedBitmapsAhead;
struct ImageEditorPreparedComposite;
struct NiltCanvasDraft;

// The key a colour-sampler image was made for, with the image.
struct ImageEditorLayerColorSamplerImageCache {
    ImageEditorColorSamplerSource source = ImageEditorColorSamplerSource::composite;
    std::optional<QUuid> layerID;
    bool ignoresAdjustmentLayers = false;
    PlatformImage image;
};

struct ImageEditorSelectedLayerHistogramCache {
    QUuid layerID;
    ImageEditorHistogramSummary summary;
};

struct ImageEditorSelectionHistogramCache {
    ImageEditorSelection selection;
    ImageEditorHistogramSummary summary;
};

// The whole editing state of one editor window, main thread only. The state
// is grouped as views draw from it; every published value is written through
// Published<T>, which announces, publishes, stores and then runs the
// handler, in that order. The view model's own operations are the shared
// ones every edit goes through (undo, history, the composite cache, the new
// canvas); the operations of the editing subsystems are free functions over
// this object in their own folders.
class ImageEditorViewModel : public ObservableObject {
    Q_OBJECT
public:
    using ApplyCallback = std::function<void(const PlatformImage&)>;
    using Pointer = std::shared_ptr<ImageEditorViewModel>;

    // A window opened on one image: the starter document made from it.
    ImageEditorViewModel(const QString& sourceName, const PlatformImage& image, UserDefaults& defaults,
                         ApplyCallback onApply = {});
    // A window opened on a ready document, with its composite when the
    // caller already has it (it only seeds the composite cache).
    ImageEditorViewModel(ImageEditorDocument document, std::optional<PlatformImage> composite, UserDefaults& defaults,
                         ApplyCallback onApply = {});
    ~ImageEditorViewModel() override;

    // A shared view model whose teardown always runs on the thread it lives
    // on (the main thread): when the last reference goes elsewhere, the
    // deletion is posted there.
    static Pointer makeShared(const QString& sourceName, const PlatformImage& image, UserDefaults& defaults,
                              ApplyCallback onApply = {});
    static Pointer makeShared(ImageEditorDocument document, std::optional<PlatformImage> composite,
                              UserDefaults& defaults, ApplyCallback onApply = {});

    // The scale modes a Figma image fill kept on a layer may have.
    static const QStringList& niltFigmaImageFillScaleModes();

    // --- fixed collaborators and the document ------------------------------
    const std::shared_ptr<ImageEditorCanvasPointerCaptureState> canvasPointerCaptureState =
        std::make_shared<ImageEditorCanvasPointerCaptureState>();
    const std::shared_ptr<ImageEditorPrintConfiguration> printConfiguration =
        std::make_shared<ImageEditorPrintConfiguration>();
    // One shot: the next write of `document` keeps the render caches. Set it
    // immediately before that write, nothing in between.
    bool preservesRenderedImageCachesForNextDocumentMutation = false;
    // One shot too: the next write of `document` changes nothing that is
    // composited but these layers' bitmaps, each into the one with its
    // `bitmapKey` and only in its `rects` (its pixels), so a cached composite
    // is made again there alone where the layers allow it. An empty list:
    // nothing composited changes, and the composite is kept.
    using LayerPixelsChange = std::vector<ImageEditorLayerPixelsWrite>;
    std::optional<LayerPixelsChange> nextDocumentMutationChangesLayerPixels;
    // One shot too, for a write that says nothing of its pixels: it keeps
    // every layer of the document it replaces where it stands, as it was in
    // every field and pixel, but those at these indices (ascending), written
    // in any. What a cached composite shows changed is read off those alone.
    std::optional<std::vector<std::size_t>> nextDocumentMutationWritesLayersAt;
    std::optional<ImageEditorPixelSelectionMoveTransaction> pixelSelectionMoveTransaction;
    Published<ImageEditorDocument> document;

    // --- state by group ----------------------------------------------------
    ImageEditorToolState tool{this};
    ImageEditorBrushSettingsState brush{this};
    ImageEditorSelectionSettingsState selectionSettings{this};
    ImageEditorColorState colors{this};
    ImageEditorWorkspaceState workspace{this};
    ImageEditorTextToolState textTool{this};
    ImageEditorAdjustmentControlsState adjustmentControls{this};
    ImageEditorFillControlsState fillControls{this};
    ImageEditorFilterControlsState filterControls{this, document};
    ImageEditorReadoutState readouts{this};
    ImageEditorDocumentLevelState documentLevel{this};
    ImageEditorLiveEditState liveEdit{this};

    // --- render caches: derived from the current document, filled lazily,
    // dropped by every write of `document` unless the one-shot flag spares
    // them --------------------------------------------------------------
    std::optional<PlatformImage> cachedCurrentImage;
    // What the cached composite was made from, to tell what an edit that
    // says nothing of its pixels changed in it.
    ImageEditorCompositeSource cachedCurrentImageSource;
    // Each time the cached composite was made again in part, the canvas
    // pixels in which the bitmap with `toKey` differs from the one with
    // `fromKey`, the latest few, oldest first: what holders of copies of it
    // make again.
    struct CompositeChange {
        qint64 fromKey = 0;
        qint64 toKey = 0;
        std::vector<QRect> rects;
    };
    std::vector<CompositeChange> cachedCurrentImageChanges;
    // The composite a write left standing instead of making it again in the
    // write's turn, where it changed over more pixels than a frame's time
    // composites: the canvas shows it until the new one, made on a worker,
    // lands. Given by each write; nothing when the last one left none.
    std::optional<PlatformImage> compositeLeftStanding;
    // Whether the composite of the document as it stands was refused memory:
    // nothing is cached for it (a canvas-sized image without a bitmap read
    // as a clear document), the canvas keeps what it drew, and the status
    // line says why. It is asked for again once memory may be back: after
    // the next write, once the history let steps go, or as a retry comes
    // round (backed off), not at each paint, which would composite the
    // whole canvas in every frame.
    [[nodiscard]] bool compositeRefused() const { return compositeRefused_; }
    // Notes a composite of the current document refused (by whoever made
    // it: this thread or a worker's landing), or the canvas's picture of
    // one there is (its reduced copy), and says so; the retry draws again.
    void noteCompositeRefused() noexcept;
    // A composite, or its picture, made after one was refused: the next
    // refusal waits the shortest time again, and the status line's word of
    // it goes.
    void compositeCameBack() noexcept;
    std::optional<PlatformImage> cachedPointerSampleImage;
    std::vector<std::uint8_t> cachedPointerSamplePixels;
    int cachedPointerSampleWidth = 0;
    int cachedPointerSampleHeight = 0;
    std::optional<ImageEditorLayerColorSamplerImageCache> cachedLayerColorSamplerImage;
    std::optional<ImageEditorCloneStampOverlaySourceCache> cachedCloneStampOverlaySource;
    std::map<QString, PlatformImage> cachedChannelPreviewImages;
    std::map<QUuid, PlatformImage> cachedAlphaChannelPreviewImages;
    std::map<QUuid, PlatformImage> cachedLayerMaskSoloPreviewImages;
    std::map<QUuid, PlatformImage> cachedLayerMaskRubylithOverlayImages;
    std::map<QUuid, PlatformImage> cachedSmartFilterMaskOverlayImages;
    std::map<QUuid, PlatformImage> cachedSmartFilterMaskSoloPreviewImages;
    std::map<QString, PlatformImage> cachedChannelThumbnailImages;
    std::map<QUuid, PlatformImage> cachedAlphaChannelThumbnailImages;
    std::optional<ImageEditorHistogramSummary> cachedHistogramSummary;
    std::optional<ImageEditorSelectedLayerHistogramCache> cachedSelectedLayerHistogramSummary;
    std::optional<ImageEditorSelectionHistogramCache> cachedSelectionHistogramSummary;
    std::optional<bool> cachedLayerTransparencySelectionAvailability;

    // --- undo ------------------------------------------------------------
    // Whole documents, oldest first, their pixels retained as shared tiles:
    // a step costs the tiles its edit changed.
    std::vector<ImageEditorRetainedDocument> undoStack;
    std::vector<ImageEditorRetainedDocument> redoStack;
    // While an undo's bitmaps are made on a worker: the newest step, which
    // it takes back as it lands, and which its work's retry for memory must
    // not let go.
    bool undoUnderWayOnAWorker = false;
    std::optional<std::map<QUuid, bool>> optionClickLayerIsolationSnapshot;
    std::optional<QUuid> optionClickLayerIsolationTargetID;
    ImageEditorUndoTransactionState undoTransactionState;
    // The document right after each history entry was appended, by entry id.
    std::map<QUuid, ImageEditorRetainedDocument> historySnapshots;
    const std::shared_ptr<ImageEditorLayerPropertyTransactionState> layerPropertyTransactionState =
        std::make_shared<ImageEditorLayerPropertyTransactionState>();
    // The live gestures begun, as they registered themselves.
    ImageEditorLiveGestures liveGestures;
    // The undo step of each kind of live edit while it is open.
    ImageEditorGestureStep pathAnchorMoveStep;
    bool isPathAnchorMoveUndoTransactionActive = false;
    ImageEditorGestureStep shapeGradientStep;
    ImageEditorGestureStep gradientOverlayCenterStep;
    ImageEditorGestureStep gradientOverlayAxisStep;
    ImageEditorGestureStep gradientOverlayStopStep;
    ImageEditorGestureStep gradientOverlayMidpointStep;
    ImageEditorGestureStep guideMoveStep;

    // === document change handling ========================================
    // The change handler of `document`: runs after every write of it, while
    // the document it replaced still lives.
    void documentDidChange(const ImageEditorDocument& replaced);
    void keepDerivedStateOver(const ImageEditorDocument& replaced);
    void forgetDerivedStateAfterShortage() noexcept;
    void clearLayerMaskPreview();
    void clearSmartFilterMaskPreview();
    void refreshSelectionEdgeGeometry();
    void refreshQuickMaskOverlay();
    // Makes no demand on memory that can fail it.
    void invalidateRenderedImageCaches() noexcept;
    bool recompositeChangedLayerPixels(const LayerPixelsChange& change);
    void leaveResampledWriteStandingOrDropComposite(const LayerPixelsChange& change);
    // The cached composite made again in `regions` (canvas pixels) alone, for
    // a document that composites pixel by pixel; false, with nothing kept,
    // when it cannot be. `recordsChange` notes the regions for the holders
    // of copies of it.
    bool recompositeRegions(std::vector<QRect> regions, bool recordsChange);
    // The bytes the composite's writes in place have copied so far, in the
    // process, because another holder shared its bitmap: what a reader that
    // keeps a share of it across a write costs.
    [[nodiscard]] static std::int64_t compositeBytesCopiedForWriting();
    // Notes the current document as what the cached composite is made from;
    // given the document it replaced, the notes of the layers the two keep
    // from the one noted before stay as they were.
    // Given the layers the write changed too, only those are noted again.
    void noteCompositeSource(const ImageEditorDocument* replaced = nullptr,
                             const std::vector<std::size_t>* written = nullptr);

    // === undo and redo ===================================================
    // A step alone, for tests and benchmarks that stage a history: an edit
    // opens an ImageEditorEdit or an ImageEditorGestureStep, which take the
    // step back when it fails.
    void recordUndoStep();
    void finishLiveTransactions();
    void pushUndoState();
    std::optional<ImageEditorRetainedDocument> popUndoState();
    // Opens the transform step for `gesture` (a move, resize or rotation),
    // which registers it; false when one is open already.
    bool beginTransformUndoTransaction(const ImageEditorLiveGesture& gesture);
    void takeBackTransformUndoTransaction();
    [[nodiscard]] bool isTransformUndoTransactionOpen() const;
    void beginPathAnchorMoveUndoTransaction();
    bool rollBackPathAnchorMoveUndoTransaction();
    [[nodiscard]] bool hasPendingPenPathHistory() const;
    [[nodiscard]] bool canUndoPendingPenPoint() const;
    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    void undo();
    void redo();
    void applyHistoryDocumentKeepingViewOptions(ImageEditorDocument restored);
    // `retained` made over the live document, which was just retained as
    // `replaced`, and applied as applyHistoryDocumentKeepingViewOptions does.
    // Where the two differ in nothing but layer pixels the restore wrote in
    // place, the cached composite is made again there alone. The bitmaps
    // `madeAhead` made are taken rather than made again.
    void restoreOverLiveDocument(const ImageEditorRetainedDocument& retained,
                                 const ImageEditorRetainedDocument& replaced,
                                 ImageEditorRetainedBitmapsAhead* madeAhead = nullptr);
    void reconcileSelectionAfterHistoryRestore();
    void resetUndoHistory();
    // The same, with the entries' snapshots: the stacks and snapshots go to
    // the letting-go thread, so that a large history is not freed in the
    // window's turn. A caller replacing the document gives the one it
    // replaced there after this.
    void letGoOfHistory();
    // Lets go of versions the history no longer reaches (a redo history an
    // edit replaced), with the snapshots of the entries only they named: a
    // snapshot of an undone edit is a whole version of the pixels it changed.
    void letGoOfUnreachedVersions(std::vector<ImageEditorRetainedDocument> versions);
    // For an edit or a save refused memory: the oldest half of the undo
    // steps (one at least) and their entries' snapshots are freed before
    // this returns, so that the work may be tried again; the newest
    // `keepingNewest` stay (an undo's own). How many went; none when there
    // is none to let go, or while a live edit is open (its step counts the
    // ones below it).
    std::size_t letGoOfOldestStepsToMakeRoom(std::size_t keepingNewest = 0);
    // The theme state recorded beside the current document.
    [[nodiscard]] ImageEditorNiltThemeUndoState currentThemeUndoState() const;

    // === history entries and named snapshots ===============================
    // An entry alone: what an edit's commit appends, and what opening or
    // installing a document appends with no step before it.
    void appendHistoryEntry(const QString& title);
    // Writes `edited` with the entry appended to its history: the edit's
    // write and its entry's are one, so the document is copied once.
    void appendHistoryEntry(const QString& title, ImageEditorDocument&& edited);
    void resetHistorySnapshots();
    [[nodiscard]] QString historySummaryText() const;
    [[nodiscard]] std::vector<ImageEditorHistoryEntry> filteredHistoryEntries() const;
    [[nodiscard]] std::vector<ImageEditorHistorySnapshot> filteredHistorySnapshots() const;
    void selectHistoryEntry(QUuid id);
    void restoreHistoryEntry(QUuid id);
    void truncateHistory(QUuid id);
    void truncateHistoryAtSelectedEntry();
    [[nodiscard]] bool canTruncateHistoryAtSelectedEntry() const;
    void clearHistory();
    void createHistorySnapshot();
    [[nodiscard]] QString uniqueHistorySnapshotName(const QString& baseName,
                                                    const std::optional<QUuid>& excludingID = std::nullopt) const;
    void renameHistorySnapshot(QUuid id, const QString& newName);
    void restoreHistorySnapshot(QUuid id);
    void restoreSelectedHistorySnapshot();
    void duplicateSelectedHistorySnapshot();
    void deleteHistorySnapshot(QUuid id);
    void deleteSelectedHistorySnapshot();
    void withSelectedHistorySnapshot(const std::function<void(const QUuid&)>& operation);
    void selectHistorySnapshot(QUuid id);
    void selectPreviousHistorySnapshot();
    void selectNextHistorySnapshot();
    [[nodiscard]] std::optional<ImageEditorHistorySnapshot> selectedHistorySnapshot() const;
    [[nodiscard]] std::optional<qsizetype> selectedHistorySnapshotIndex() const;
    [[nodiscard]] bool canRestoreSelectedHistorySnapshot() const;
    [[nodiscard]] bool canSelectPreviousHistorySnapshot() const;
    [[nodiscard]] bool canSelectNextHistorySnapshot() const;
    // Hands the freshly composited document to `onApply`, then runs the
    // completion.
    void applyRenderedImage(const std::function<void()>& completion);
    void applyEditedImage(const std::function<void()>& completion) { applyRenderedImage(completion); }

    // === new canvas and quick mask exit ===================================
    void createCanvas(const NiltCanvasDraft& draft);
    // Whether the clipboard holds an image, judged from its headers only.
    [[nodiscard]] static bool canCreateCanvasFromClipboard();
    [[nodiscard]] static bool canCreateCanvasFromMimeData(const QMimeData* mimeData);
    void createCanvasFromClipboard(QClipboard* clipboard = nullptr);
    void createCanvasFromMimeData(const QMimeData* mimeData);
    void exitQuickMaskMode();

    // === ready text and composite =========================================
    // Written through the status helpers, and defined beside them.
    void resetStatusToReady();
    [[nodiscard]] QString canvasSizeText() const;
    [[nodiscard]] QString zoomPercentText() const;
    // The composite of the current document, rendered at most once per
    // document change. Refused memory (see compositeRefused) it throws
    // std::bad_alloc: a reader never takes a clear canvas for the pixels.
    [[nodiscard]] PlatformImage currentImage();
    // The same, nothing where memory refused it: for a view that keeps
    // showing what it showed before.
    [[nodiscard]] std::optional<PlatformImage> currentImageUnlessRefused() noexcept;
    // A composite made before its document was installed: it becomes the
    // cached one when none is and the current document composites as the
    // one it was made from. Whether it was taken.
    bool adoptComposite(ImageEditorPreparedComposite composite);
    using DrawingStep = std::function<void(QPainter&, const QRectF&)>;
    [[nodiscard]] static std::optional<PlatformImage> renderImage(QSizeF size, const DrawingStep& draw);
    [[nodiscard]] static PlatformImage makeClearImage(QSizeF size);

    // === selected layer readouts and edit targets ==========================
    [[nodiscard]] double selectedLayerOpacity() const;
    [[nodiscard]] double selectedLayerFillOpacity() const;
    [[nodiscard]] double selectedLayerBlendIfSourceBlack() const;
    [[nodiscard]] double selectedLayerBlendIfSourceWhite() const;
    [[nodiscard]] double selectedLayerBlendIfUnderlyingBlack() const;
    [[nodiscard]] double selectedLayerBlendIfUnderlyingWhite() const;
    [[nodiscard]] double selectedLayerMaskDensity() const;
    [[nodiscard]] double selectedLayerMaskFeather() const;
    [[nodiscard]] ImageEditorBlendMode selectedLayerBlendMode() const;
    [[nodiscard]] QString selectedLayerName() const;
    [[nodiscard]] std::vector<qsizetype> selectedLayerIndices() const;
    [[nodiscard]] bool canEditSelectedLayerBlendIf() const;
    [[nodiscard]] bool canEditSelectedLayerMask() const;
    [[nodiscard]] std::vector<ImageEditorBlendMode> availableBlendModes() const;
    [[nodiscard]] std::vector<qsizetype> opacityEditTargetIndices() const;
    [[nodiscard]] std::vector<qsizetype> contentEditTargetIndices() const;
    [[nodiscard]] std::vector<qsizetype> maskEditTargetIndices() const;
    [[nodiscard]] std::vector<qsizetype> blendModeEditTargetIndices(ImageEditorBlendMode mode) const;

    // === layer set queries ================================================
    [[nodiscard]] std::vector<qsizetype> outermostLayerIndices(const std::set<QUuid>& ids) const;
    [[nodiscard]] std::set<QUuid> layerIDsIncludingDescendants(const ImageEditorDocumentLayers& layers) const;
    [[nodiscard]] std::set<QUuid> layerIDsExpandingGroups(const std::set<QUuid>& ids) const;
    [[nodiscard]] std::set<QUuid> groupIDsWithNestedGroups(const std::set<QUuid>& ids) const;
    [[nodiscard]] QRectF contentBounds(const std::set<QUuid>& ids) const;
    [[nodiscard]] std::vector<qsizetype> makeUniqueCandidateIndices(const std::set<QUuid>& ids) const;
    [[nodiscard]] std::set<QUuid> smartObjectSourceIDs(const std::set<QUuid>& ids) const;
    struct SmartObjectTransformReset {
        qsizetype index = 0;
        QRectF frame;
    };
    [[nodiscard]] std::vector<SmartObjectTransformReset> smartObjectTransformResets(const std::set<QUuid>& ids) const;

    // === image and mask operations ========================================
    [[nodiscard]] std::optional<PlatformImage> selectionMaskImage(const ImageEditorSelection& selection,
                                                                  const QRectF& rect, QSizeF size) const;
    [[nodiscard]] std::optional<ImageEditorSelectionMask>
    clipMaskEditToSelection(const ImageEditorSelectionMask& edited, const ImageEditorSelectionMask& previous,
                            const ImageEditorLayer& layer) const;
    // Draws the layer at `index` (valid) with its blend mode and opacity into
    // a canvas-size painter with a top-left origin.
    void drawLayer(QPainter& painter, qsizetype index) const;
    [[nodiscard]] PlatformImage alphaChannelPreviewImage(const ImageEditorAlphaChannel& channel);

private:
    // Lets the composite be asked for again, and the canvas draw it.
    void forgetCompositeRefused(bool redraw) noexcept;

    bool compositeRefused_ = false;
    // The wait before the next retry of a refused composite, doubled at
    // each refusal in a row; which retry is the one to come.
    int compositeRetryMilliseconds_ = 0;
    quint64 compositeRetries_ = 0;

    // Everything both constructors share once `document` is in place.
    void setUp(UserDefaults& defaults, ApplyCallback onApply, std::optional<PlatformImage> seededComposite);
    // Returns every live-edit field to rest and drops the parked redo
    // histories, without restoring anything: used when the whole document is
    // replaced.
    void discardOpenLiveEdits();
};

// An image's part inside a rectangle of its own coordinates, as a new image
// of the clipped rectangle's size; nothing when they do not overlap.
[[nodiscard]] std::optional<PlatformImage> croppedImage(const PlatformImage& image, const QRectF& rect);
// The colour where the image is opaque, following its alpha; an empty image
// of the image's size when no bitmap can be made.
[[nodiscard]] PlatformImage tintedSilhouette(const PlatformImage& image, const RGBAColor& color);
// The image redrawn to fill `size`; nothing for a side not above 0.
[[nodiscard]] std::optional<PlatformImage> resizedImage(const PlatformImage& image, QSizeF size);

} // namespace nilt
