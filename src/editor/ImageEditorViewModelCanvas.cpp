// Replacing the whole document with a new canvas, and quick mask mode's
// overlay and leaving the mode.

#include "editor/ImageEditorViewModel.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "document/NiltCanvasDraft.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "editor/selection/ImageEditorQuickMaskOverlay.h"
#include "editor/ImageEditorQuickMaskOverlayOnAWorker.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "render/ImageEditorFrameBudget.h"
#include "platform/L10n.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nilt {
namespace {

// What a canvas made from `image` needs besides the new document: a fresh
// history, no project file, no report, no samplers, no previews of the old
// document, and the view reset.
void forgetPreviousDocument(ImageEditorViewModel& viewModel)
{
    viewModel.letGoOfHistory();
    // The exchange leaves an empty list in place and hands the old snapshots, each holding a whole
    // document, to be let go of later.
    ImageEditorHistoryLettingGo::later(viewModel.documentLevel.namedHistorySnapshots.exchange({}));
    viewModel.documentLevel.selectedHistorySnapshotID = std::nullopt;
    viewModel.documentLevel.selectedHistoryEntryID = std::nullopt;
    viewModel.tool.zoom = 1;
    viewModel.tool.canvasOffset = QSizeF(0, 0);
    // Reads the canvas size of the document now installed, so this helper has to run after the new
    // document was written.
    syncResizeTargetsToCanvas(viewModel);
    // Files the new document under its last history entry and selects that entry. It follows the
    // clearing of the selected entry above, which would otherwise undo that selection.
    viewModel.resetHistorySnapshots();
}

// Sampler points are positions on the old canvas and the PSD report describes the old file, so
// neither may outlive the document.
void clearDocumentReports(ImageEditorViewModel& viewModel)
{
    viewModel.colors.colorSamplerPoints = {};
    viewModel.documentLevel.psdCompatibilityReport = std::nullopt;
    viewModel.documentLevel.psdCompatibilityFileName = QString();
    viewModel.documentLevel.isPSDCompatibilityReportPresented = false;
}

void setExportScale(ImageEditorViewModel& viewModel, double scale)
{
    // Only the scale changes; the other export settings carry over to the new canvas.
    viewModel.documentLevel.exportSettings.modify(
        [scale](ImageEditorExportSettings& settings) { settings.scale = scale; });
}

} // namespace

// All that can fail is made first: until the new background has a bitmap, nothing of the open
// document, its history or its project file is touched.
void ImageEditorViewModel::createCanvas(const NiltCanvasDraft& draft)
{
    const QSizeF size = draft.clampedSize();
    std::optional<PlatformImage> background = ImageEditorImageProcessing::canvasBackgroundImage(draft.background, size);
    // A draft whose background gives no image still gets a canvas, filled with the clear colour at
    // the same clamped size.
    if (!background)
        background = ImageEditorImageProcessing::filledImage(RGBAColor::clear(), size);
    // A canvas without a bitmap could never be painted or saved: keep the
    // document the window has rather than report a canvas that is not there.
    if (!background || !background->hasBitmap()) {
        setStatus(*this, "imageEditor.status.newCanvasOutOfMemory");
        return;
    }
    ImageEditorDocument canvas =
        ImageEditorDocument::make(L10n::string(QStringLiteral("nilt.newCanvas.untitledName")), *background);
    canvas.isGridVisible = true;
    canvas.isGridSnappingEnabled = true;
    canvas.gridSpacing = NiltCanvasDraft::gridSpacing;
    canvas.designCanvasMetadata = draft.makeDesignCanvasMetadata();

    // Both calls work on the document still in place. Leaving quick mask mode may drop the
    // selection of the live document and of an undo entry, so after the exchange it would act on
    // the new canvas instead.
    discardOpenLiveEdits();
    exitQuickMaskMode();
    documentLevel.currentProjectURL = std::nullopt;
    // The old document is held to the end of the method and let go of there, instead of being
    // freed in the middle of the switch.
    ImageEditorDocument replaced = document.exchange(std::move(canvas));
    clearLayerMaskPreview();
    clearDocumentReports(*this);
    // Set after the exchange, since a change of the document otherwise invalidates the rendered
    // image caches. The canvas was made from this one image, so it stands in for the first render.
    cachedCurrentImage = *background;
    setExportScale(*this, double(draft.clampedExportScale()));
    forgetPreviousDocument(*this);
    setStatusText(*this, L10n::format(QStringLiteral("nilt.newCanvas.createdStatus"), qint64(size.width()),
                                      qint64(size.height()), draft.clampedExportScale()));
    // Recorded after the last write to the document, so that the baseline is the canvas as it is
    // first shown.
    recordSavedBaseline(*this);
    ImageEditorHistoryLettingGo::later(std::move(replaced));
}

bool ImageEditorViewModel::canCreateCanvasFromClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && canCreateCanvasFromMimeData(clipboard->mimeData());
}

// Asks only whether an image is offered. A true answer is no promise: createCanvasFromMimeData can
// still refuse an image that is too large, runs out of memory or ends up without a bitmap.
bool ImageEditorViewModel::canCreateCanvasFromMimeData(const QMimeData* mimeData)
{
    return pasteboardOffersImage(mimeData);
}

void ImageEditorViewModel::createCanvasFromClipboard(QClipboard* clipboard)
{
    // A null argument means the application's clipboard; a caller can pass another one.
    if (!clipboard)
        clipboard = QGuiApplication::clipboard();
    createCanvasFromMimeData(clipboard ? clipboard->mimeData() : nullptr);
}

// Like createCanvas, it reads and converts the image before it touches the open document, so each
// early return leaves the window as it was but for the status.
void ImageEditorViewModel::createCanvasFromMimeData(const QMimeData* mimeData)
{
    const std::expected<PlatformImage, ImageEditorPasteboardImageFailure> pasted = pasteboardImage(mimeData);
    if (!pasted) {
        // An image that is too large shares the general import failure text; failures other than
        // the two named here read as no image on the clipboard.
        setStatus(*this, pasted.error() == ImageEditorPasteboardImageFailure::outOfMemory
                             ? "imageEditor.status.imageReadOutOfMemory"
                         : pasted.error() == ImageEditorPasteboardImageFailure::tooLarge
                             ? "imageEditor.status.layerImportFailed"
                             : "imageEditor.status.clipboardImageMissing");
        return;
    }
    const PlatformImage image = sRGBBitmapCopy(*pasted);
    // Written as !(x > 0) and not x <= 0 so that a NaN size is refused too.
    if (!image.hasBitmap() || !(image.size.width() > 0) || !(image.size.height() > 0)) {
        setStatus(*this, "imageEditor.status.layerImportFailed");
        return;
    }

    discardOpenLiveEdits();
    exitQuickMaskMode();
    documentLevel.currentProjectURL = std::nullopt;
    document = ImageEditorDocument::make(L10n::string(QStringLiteral("source.clipboard")), image);
    clearDocumentReports(*this);
    cachedCurrentImage = image;
    setExportScale(*this, 1);
    tool.selectedTool = ImageEditorTool::move;
    // The channel preview, alpha channel and mask being edited refer to parts of the old document
    // by choice or ID, so they go back to the plain composite view.
    readouts.selectedChannelPreview = ImageEditorChannelPreview::composite;
    readouts.previewedAlphaChannelID = std::nullopt;
    clearLayerMaskPreview();
    readouts.isEditingLayerMask = false;
    readouts.editingSmartFilterMaskID = std::nullopt;
    forgetPreviousDocument(*this);
    setStatusText(*this, L10n::format(QStringLiteral("imageEditor.status.clipboardCanvasCreated"),
                                      qint64(image.size.width()), qint64(image.size.height())));
    recordSavedBaseline(*this);
}

// Ends in one of four ways: the overlay is cleared, kept as it is, redrawn only where the mask
// changed, or made again whole, here or on a worker.
void ImageEditorViewModel::refreshQuickMaskOverlay()
{
    const ImageEditorDocument& current = document.get();
    // Records what the shown overlay was drawn from, and is the base of the comparisons below.
    // exitQuickMaskMode drops the image but not this record, so the record counts only while there
    // is an image.
    std::optional<ImageEditorDocumentLevelState::QuickMaskOverlaySource>& built = documentLevel.quickMaskOverlaySource;
    if (!selectionSettings.isQuickMaskMode.get() || !current.selection) {
        selectionSettings.quickMaskOverlayImage = std::nullopt;
        built.reset();
        return;
    }
    // NOTE: every change of the document comes here (a quick mask stroke
    // makes two: the stroke and its history entry), and an overlay of a
    // large canvas is tens of megabytes drawn: it is drawn again only where
    // the mask changed, and not at all when nothing it shows did.
    const ImageEditorQuickMaskOverlayLook look{selectionSettings.quickMaskOverlayColor.get(),
                                               selectionSettings.quickMaskOverlayTarget.get(),
                                               selectionSettings.quickMaskOverlayOpacity.get()};
    const ImageEditorSelection& selection = *current.selection;
    // Exact comparison: QSizeF's own operator== is fuzzy.
    const bool sameCanvas = built && built->canvasSize.width() == current.canvasSize.width()
                            && built->canvasSize.height() == current.canvasSize.height();
    const std::optional<PlatformImage>& overlay = selectionSettings.quickMaskOverlayImage.get();
    if (overlay && sameCanvas && built->look == look) {
        if (built->selection == selection)
            return;
        const std::optional<ImageEditorSelectionMask>& was = built->selection.rasterMask;
        const std::optional<ImageEditorSelectionMask>& now = selection.rasterMask;
        const QSize pixels = overlay->bitmap.size();
        // A partial redraw needs one mask byte per overlay pixel, in both the old and the new
        // mask. An inverted selection, or a mask of another size than the bitmap, takes the full
        // path below.
        if (was && now && !built->selection.isInverted && !selection.isInverted && was->isWellFormed()
            && now->isWellFormed() && was->width == pixels.width() && was->height == pixels.height()
            && now->width == was->width && now->height == was->height) {
            // Without a rectangle the selections differ in something other than these bytes, and
            // the overlay is made whole. The area is multiplied as qint64: 50,000 x 50,000 is 2.5
            // billion, more than a 32-bit int holds. If the worker declines, the redraw happens
            // here.
            if (const std::optional<QRect> changed =
                    differingByteBounds(now->alpha.span(), was->alpha.span(), now->width, now->height)) {
                // A change over more than a quarter of a frame's pixels (the
                // undo or redo of a fill of the mask) drawn in here held the
                // window's turn some 6 ms on a 4096 x 4096 canvas: the
                // overlay is made again on a worker, the one shown until it
                // lands.
                if (qint64(changed->width()) * changed->height() > pixelsWorkedInAFrame / 4
                    && makeQuickMaskOverlayOnAWorker(*this, ImageEditorDocumentLevelState::QuickMaskOverlaySource{
                                                                selection, current.canvasSize, look}))
                    return;
                // In place: a copy would be the whole overlay again.
                selectionSettings.quickMaskOverlayImage.modifyInPlace(
                    [&](std::optional<PlatformImage>& image) noexcept {
                        redrawQuickMaskOverlay(image->bitmap, look, *now, *changed);
                    });
                // Canvas size and look were found equal, so only the selection is brought up to
                // date; the next difference is then taken from the mask just drawn.
                built->selection = selection;
                return;
            }
        }
    }
    ImageEditorDocumentLevelState::QuickMaskOverlaySource wanted{selection, current.canvasSize, look};
    // When the worker takes the job, the image and its record both stay as they are here, still
    // matching each other.
    if (makeQuickMaskOverlayOnAWorker(*this, wanted))
        return;
    selectionSettings.quickMaskOverlayImage = quickMaskOverlayImage(
        look.color, look.target, current.canvasSize.width(), current.canvasSize.height(), look.opacity, selection);
    // Written after the image: should the drawing throw, the record still describes the overlay
    // that is shown.
    built = std::move(wanted);
}

// Also called when the mode is off, as by createCanvas. Then no origin index or saved colours are
// set, and a selection with bounds in the canvas is kept.
void ImageEditorViewModel::exitQuickMaskMode()
{
    std::optional<qint64>& originIndex = selectionSettings.quickMaskSelectionOriginUndoIndex;
    // The index is checked against the stack as it is now, which may be shorter than when the
    // index was noted.
    if (originIndex && *originIndex >= 0 && *originIndex < qint64(undoStack.size())) {
        ImageEditorRetainedDocument& origin = undoStack[std::size_t(*originIndex)];
        // Looks at the selection without the layers first, so the whole document is rebuilt and
        // retained again only when there is a selection to take out of that undo step.
        if (origin.withoutLayers().selection) {
            ImageEditorDocument changed = origin.document(document.get());
            changed.selection.reset();
            origin = changed;
        }
    }

    const ImageEditorDocument& current = document.get();
    // A selection that is absent or has no bounds in the canvas is dropped. One covering
    // everything is dropped only if an origin index was noted: on an 800 x 600 canvas a full mask
    // then goes, while one over the left half stays.
    bool dropsSelection = true;
    if (current.selection && boundsInCanvas(*current.selection, current.canvasSize)) {
        dropsSelection =
            originIndex
            && selectionsMatch(current.selection, fullCanvasSelection(current.canvasSize), current.canvasSize);
    }
    if (dropsSelection)
        document.modify([](ImageEditorDocument& changed) { changed.selection.reset(); });

    // A reference to the setting itself, so this clears the noted index; it comes after both uses
    // above.
    originIndex.reset();
    if (const std::optional<RGBAColor> foreground = selectionSettings.quickMaskOriginalForegroundColor)
        colors.foregroundColor = *foreground;
    if (const std::optional<RGBAColor> background = selectionSettings.quickMaskOriginalBackgroundColor)
        colors.backgroundColor = *background;
    // Cleared once put back, or a later call outside the mode would overwrite the colours chosen
    // since.
    selectionSettings.quickMaskOriginalForegroundColor.reset();
    selectionSettings.quickMaskOriginalBackgroundColor.reset();
    selectionSettings.isQuickMaskMode = false;
    selectionSettings.quickMaskPreviewMode = ImageEditorQuickMaskPreviewMode::overlay;
    selectionSettings.quickMaskOverlayImage = std::nullopt;
}

} // namespace nilt
