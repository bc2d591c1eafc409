#include "editor/ImageEditorViewModel.h"

#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorLentBitmaps.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/layers/LayerContentImages.h"
#include "editor/ImageEditorArrivedDocumentRetaining.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "platform/Numeric.h"
#include "platform/UserDefaults.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"
#include "render/ImageEditorPreparedComposite.h"
#include "render/ImageEditorResampledWritePicture.h"
#include "render/ImageEditorResizedCanvasPicture.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <span>
#include <utility>

namespace nilt {
namespace {

constexpr int documentGroup = groupIndex(ImageEditorStateGroup::document);

std::atomic<std::int64_t> compositeBytesCopied{0};

// A whole number as the status line shows it. A value no integer can hold
// (never a canvas side or zoom the editor lets through) still gives a text.
QString wholeNumberText(double value)
{
    if (const std::optional<qint64> rounded = checkedRounded<qint64>(value))
        return QString::number(*rounded);
    return QString::number(value, 'f', 0);
}

// Deletes on the object's own thread: at once there, posted there otherwise.
void deleteOnOwnThread(ImageEditorViewModel* viewModel)
{
    if (!viewModel)
        return;
    if (QThread::currentThread() == viewModel->thread())
        delete viewModel;
    else
        viewModel->deleteLater();
}

} // namespace

ImageEditorViewModel::ImageEditorViewModel(const QString& sourceName, const PlatformImage& image,
                                           UserDefaults& defaults, ApplyCallback onApply)
    : document(this, documentGroup, ImageEditorDocument::make(sourceName, image))
{
    std::optional<PlatformImage> bottomLayerImage;
    if (!document.get().layers.empty())
        bottomLayerImage = document.get().layers.front().image;
    setUp(defaults, std::move(onApply), std::move(bottomLayerImage));
}

ImageEditorViewModel::ImageEditorViewModel(ImageEditorDocument readyDocument, std::optional<PlatformImage> composite,
                                           UserDefaults& defaults, ApplyCallback onApply)
    : document(this, documentGroup, std::move(readyDocument))
{
    setUp(defaults, std::move(onApply), std::move(composite));
}

// A closing window's document and history go as a replaced one's do, on
// the letting-go thread, the history first; so does the composite.
ImageEditorViewModel::~ImageEditorViewModel()
{
    ImageEditorHistoryLettingGo::later(std::move(undoStack));
    ImageEditorHistoryLettingGo::later(std::move(redoStack));
    ImageEditorHistoryLettingGo::later(std::move(historySnapshots));
    ImageEditorHistoryLettingGo::later(documentLevel.namedHistorySnapshots.takeForTeardown());
    ImageEditorHistoryLettingGo::later(document.takeForTeardown());
    LettingGo::later(std::move(cachedCurrentImage));
    LettingGo::later(std::move(compositeLeftStanding));
    // The saved baseline may hold a layer's pixels as they were opened, and
    // the pointer's sample a copy of the composite's.
    ImageEditorHistoryLettingGo::laterWhole(std::move(documentLevel.projectSaveState));
    LettingGo::later(std::move(cachedPointerSamplePixels));
}

ImageEditorViewModel::Pointer ImageEditorViewModel::makeShared(const QString& sourceName, const PlatformImage& image,
                                                               UserDefaults& defaults, ApplyCallback onApply)
{
    return Pointer(new ImageEditorViewModel(sourceName, image, defaults, std::move(onApply)), deleteOnOwnThread);
}

ImageEditorViewModel::Pointer ImageEditorViewModel::makeShared(ImageEditorDocument readyDocument,
                                                               std::optional<PlatformImage> composite,
                                                               UserDefaults& defaults, ApplyCallback onApply)
{
    return Pointer(
        new ImageEditorViewModel(std::move(readyDocument), std::move(composite), defaults, std::move(onApply)),
        deleteOnOwnThread);
}

const QStringList& ImageEditorViewModel::niltFigmaImageFillScaleModes()
{
    static const QStringList modes = {QStringLiteral("FILL"), QStringLiteral("FIT"), QStringLiteral("CROP"),
                                      QStringLiteral("TILE"), QStringLiteral("STRETCH")};
    return modes;
}

// --- document change handling ----------------------------------------------

namespace {

// About this many layers composite over a region within a frame on one
// core, beside the region's own pixels: each costs its blend's set-up and a
// walk of its frame, however few of its pixels lie there.
constexpr qint64 layersCompositedInAFrame = 1024;

// Whether the regions are more than the window's thread makes again in a
// frame: many pixels, or many layers shown over them. Many small changes
// (a comp that hides a thousand small layers) come as one region over all of
// them, where every layer shown is composited again.
bool changesManyCompositePixels(std::span<const QRect> regions, const ImageEditorDocument& current)
{
    qint64 pixels = 0;
    QRect bounds;
    for (const QRect& region : regions) {
        pixels += qint64(region.width()) * region.height();
        bounds |= region;
    }
    if (pixels > pixelsWorkedInAFrame)
        return true;
    if (qint64(current.layers.size()) <= layersCompositedInAFrame)
        return false;
    const QRectF within(bounds);
    qint64 composited = 0;
    for (const ImageEditorLayer& layer : current.layers) {
        if (!layer.isVisible || layer.isGroup() || !layer.frame.intersects(within))
            continue;
        for (const QRect& region : regions)
            composited += layer.frame.intersects(QRectF(region)) ? 1 : 0;
        if (composited > layersCompositedInAFrame)
            return true;
    }
    return false;
}

// A change only a whole composite can tell, of a canvas of that many pixels
// and the same size as the one composited.
bool changesManyPixelsOfTheSameCanvas(const ImageEditorDocument& replaced, const ImageEditorDocument& current)
{
    const QSizeF size = current.canvasSize;
    return size.width() == replaced.canvasSize.width() && size.height() == replaced.canvasSize.height()
           && canvasTakesOverAFrame(size);
}

} // namespace

void ImageEditorViewModel::documentDidChange(const ImageEditorDocument& replaced)
{
    // The write may have freed what the composite needs, and the composite
    // refused was of the document it replaced: the next reader asks anew.
    forgetCompositeRefused(false);
    // The document is stored by now: refused memory here, the writer heard
    // its write fail (an undo put its step back, with the stroke's pixels
    // gone from the history) while the document had changed. What is made
    // from the document is let go instead, to be made anew.
    try {
        keepDerivedStateOver(replaced);
    } catch (const std::bad_alloc&) {
        forgetDerivedStateAfterShortage();
    }
}

void ImageEditorViewModel::forgetDerivedStateAfterShortage() noexcept
{
    nextDocumentMutationChangesLayerPixels.reset();
    nextDocumentMutationWritesLayersAt.reset();
    preservesRenderedImageCachesForNextDocumentMutation = false;
    invalidateRenderedImageCaches();
    cachedCurrentImageSource = {};
    documentLevel.selectionEdgeGeometrySource.reset();
    documentLevel.selectionEdgeGeometryCanvasSize = {};
    documentLevel.preparedSelectionEdgeGeometry.reset();
    documentLevel.quickMaskOverlaySource.reset();
    try {
        QMetaObject::invokeMethod(
            this,
            [this] {
                refreshSelectionEdgeGeometry();
                refreshQuickMaskOverlay();
            },
            Qt::QueuedConnection);
    } catch (const std::bad_alloc&) {
        // Made again at the next change of the document.
    }
}

void ImageEditorViewModel::keepDerivedStateOver(const ImageEditorDocument& replaced)
{
    const ImageEditorDocument& current = document.get();
    if (const std::optional<QUuid> maskLayerID = readouts.previewedLayerMaskID.get()) {
        const bool stillThere = std::ranges::any_of(current.layers, [&](const ImageEditorLayer& layer) {
            return layer.id == *maskLayerID && layer.mask.has_value();
        });
        if (!stillThere)
            clearLayerMaskPreview();
    }
    if (const std::optional<QUuid> filterID = readouts.previewedSmartFilterMaskID.get()) {
        const std::optional<ImageEditorLayer> selected = current.selectedLayer();
        const bool stillThere = selected && std::ranges::any_of(selected->smartFilters, [&](const auto& filter) {
                                    return filter.id == *filterID && filter.mask.has_value();
                                });
        if (!stillThere)
            clearSmartFilterMaskPreview();
    }
    refreshSelectionEdgeGeometry();
    refreshQuickMaskOverlay();
    const std::optional<LayerPixelsChange> pixelsChange =
        std::exchange(nextDocumentMutationChangesLayerPixels, std::nullopt);
    const std::optional<std::vector<std::size_t>> writtenLayers =
        std::exchange(nextDocumentMutationWritesLayersAt, std::nullopt);
    compositeLeftStanding.reset();
    if (preservesRenderedImageCachesForNextDocumentMutation) {
        preservesRenderedImageCachesForNextDocumentMutation = false;
    } else if (pixelsChange) {
        if (!recompositeChangedLayerPixels(*pixelsChange))
            leaveResampledWriteStandingOrDropComposite(*pixelsChange);
    } else {
        // An edit that says nothing of its pixels: what it changed is read
        // off the layers the composite was made from.
        // Where it cannot be told (a layer at a fractional offset, a light
        // angle), the whole canvas changes.
        std::optional<std::vector<QRect>> regions;
        const bool described =
            cachedCurrentImage && cachedCurrentImageSource.describes(cachedCurrentImage->bitmap.cacheKey());
        if (described)
            regions = writtenLayers
                          ? cachedCurrentImageSource.changedRegionsOfLayersAt(replaced, current, *writtenLayers)
                          : cachedCurrentImageSource.changedRegions(replaced, current);
        if (described
            && (regions ? changesManyCompositePixels(*regions, current)
                        : changesManyPixelsOfTheSameCanvas(replaced, current))) {
            compositeLeftStanding = std::move(cachedCurrentImage);
            invalidateRenderedImageCaches();
        } else if (std::optional<PlatformImage> standIn;
                   described && !regions && current.canvasSize != replaced.canvasSize
                   && (canvasTakesOverAFrame(current.canvasSize) || canvasTakesOverAFrame(replaced.canvasSize))
                   && (standIn = resizedCanvasPicture(*cachedCurrentImage, replaced, current))) {
            // Composited here, the resized document would stop the window
            // for the whole canvas.
            compositeLeftStanding = std::move(standIn);
            invalidateRenderedImageCaches();
        } else if (!regions) {
            invalidateRenderedImageCaches();
        } else if (const bool recordsChange = !regions->empty();
                   !recompositeRegions(std::move(*regions), recordsChange)) {
            // Asked before the regions move into the call: the order in
            // which its arguments are made is the compiler's.
            invalidateRenderedImageCaches();
        }
    }
    noteCompositeSource(&replaced, writtenLayers ? &*writtenLayers : nullptr);
    retainArrivedDocumentAhead(*this);
}

void ImageEditorViewModel::noteCompositeSource(const ImageEditorDocument* replaced,
                                               const std::vector<std::size_t>* written)
{
    if (!cachedCurrentImage || !cachedCurrentImage->hasBitmap()) {
        cachedCurrentImageSource = {};
        return;
    }
    const qint64 key = cachedCurrentImage->bitmap.cacheKey();
    ImageEditorCompositeSource earlier = std::move(cachedCurrentImageSource);
    if (replaced && written)
        cachedCurrentImageSource =
            ImageEditorCompositeSource(document.get(), key, std::move(earlier), *replaced, *written);
    else if (replaced)
        cachedCurrentImageSource = ImageEditorCompositeSource(document.get(), key, std::move(earlier), *replaced);
    else
        cachedCurrentImageSource = ImageEditorCompositeSource(document.get(), key, std::move(earlier));
}

namespace {

// Whether two of the regions share a pixel.
bool compositeRegionsOverlap(std::span<const QRect> regions)
{
    std::vector<QRect> byTop(regions.begin(), regions.end());
    std::ranges::sort(byTop, {}, &QRect::top);
    for (std::size_t i = 0; i < byTop.size(); ++i)
        for (std::size_t j = i + 1; j < byTop.size() && byTop[j].top() <= byTop[i].bottom(); ++j)
            if (byTop[i].intersects(byTop[j]))
                return true;
    return false;
}

} // namespace

// NOTE: the composite made again only where layers' pixels changed, in the
// same bitmap (nothing is copied while the cache alone holds it), when every
// layer composites pixel by pixel: a stroke's release or its undo then costs
// the stroke's tiles, not the canvas. False, with nothing kept, otherwise.
bool ImageEditorViewModel::recompositeChangedLayerPixels(const LayerPixelsChange& change)
{
    const ImageEditorDocument& current = document.get();
    // A layer masked pixel by pixel composites so too, where its image or
    // its mask was written: a stroke on a mask recomposites its blocks.
    const auto composesPixelByPixel = [](const ImageEditorLayer& layer) {
        return !layer.isVisible || isPlainPixelLayer(layer) || isPlainMaskedPixelLayer(layer);
    };
    if (!change.empty() && !std::ranges::all_of(current.layers, composesPixelByPixel))
        return false;
    const QSize canvasPixels = current.canvasSize.toSize();
    std::vector<QRect> regions;
    for (const ImageEditorLayerPixelsWrite& write : change) {
        const auto layer = std::ranges::find(current.layers, write.layerID, &ImageEditorLayer::id);
        if (layer == current.layers.end()
            || (layer->image.bitmap.cacheKey() != write.bitmapKey
                && !(layer->mask && layer->mask->bitmap.cacheKey() == write.bitmapKey)))
            return false;
        if (!layer->isVisible)
            continue;
        const QPoint origin = layer->frame.topLeft().toPoint();
        for (const QRect& rect : write.rects) {
            if (const QRect region = rect.translated(origin).intersected(QRect(QPoint(0, 0), canvasPixels));
                !region.isEmpty())
                regions.push_back(region);
        }
    }
    return recompositeRegions(std::move(regions), !change.empty());
}

void ImageEditorViewModel::leaveResampledWriteStandingOrDropComposite(const LayerPixelsChange& change)
{
    // A write of a layer drawn resampled (a stroke right after a scale or a
    // turn) cannot be composited again in part exactly: made whole here, the
    // composite of a large canvas would stop the window. The old one, made
    // again where the write landed, stands until a worker's lands.
    std::optional<ImageEditorResampledWritePicture> standIn;
    if (cachedCurrentImage && canvasTakesOverAFrame(document.get().canvasSize)) {
        const qint64 before = cachedCurrentImage->bitmap.cacheKey();
        ImageEditorLentBitmaps::reclaim(cachedCurrentImage->bitmap);
        if (!cachedCurrentImage->bitmap.isDetached())
            compositeBytesCopied.fetch_add(std::int64_t(cachedCurrentImage->bitmap.sizeInBytes()),
                                           std::memory_order_relaxed);
        standIn = resampledWritePicture(*cachedCurrentImage, document.get(), change);
        if (standIn && !standIn->regions.empty()) {
            // The canvas's reductions of the old picture are made again
            // where it changed alone.
            if (cachedCurrentImageChanges.size() >= 8)
                cachedCurrentImageChanges.erase(cachedCurrentImageChanges.begin());
            cachedCurrentImageChanges.push_back({before, standIn->picture.bitmap.cacheKey(), standIn->regions});
        }
    }
    invalidateRenderedImageCaches();
    if (standIn)
        compositeLeftStanding = std::move(standIn->picture);
}

bool ImageEditorViewModel::recompositeRegions(std::vector<QRect> regions, bool recordsChange)
{
    if (!cachedCurrentImage || !cachedCurrentImage->hasBitmap())
        return false;
    const ImageEditorDocument& current = document.get();
    const QSize canvasPixels = current.canvasSize.toSize();
    if (QSizeF(canvasPixels) != current.canvasSize || cachedCurrentImage->size != current.canvasSize
        || cachedCurrentImage->bitmap.size() != canvasPixels)
        return false;
    PlatformImage composite = std::move(*cachedCurrentImage);
    invalidateRenderedImageCaches();
    QImage& bitmap = composite.bitmap;
    const qint64 before = bitmap.cacheKey();
    // Each part is written where it lies by the thread that made it; the
    // bitmap is made writable here, once, before they run (and only for a
    // part to write: that gives it a new cache key). A part that does not
    // fit leaves a composite half made, which is then dropped.
    if (!regions.empty()) {
        // A worker lent the composite (the navigator's sample) gives it back
        // here rather than make the write copy all of it first.
        ImageEditorLentBitmaps::reclaim(bitmap);
        if (!bitmap.isDetached())
            compositeBytesCopied.fetch_add(std::int64_t(bitmap.sizeInBytes()), std::memory_order_relaxed);
    }
    uchar* const bits = regions.empty() ? nullptr : bitmap.bits();
    const qsizetype stride = bitmap.bytesPerLine();
    const QImage::Format format = bitmap.format();
    std::atomic<bool> fits = regions.empty() || bits;
    // Regions that overlap (a moved layer's old and new frames) are written
    // one at a time.
    const bool overlap = compositeRegionsOverlap(regions);
    std::mutex writing;
    renderRegionsInPlace(current, regions, [&](std::size_t i, const PlatformImage& part) {
        const QRect& region = regions[i];
        if (!part.hasBitmap() || part.bitmap.format() != format || part.bitmap.size() != region.size()) {
            fits = false;
            return;
        }
        std::unique_lock lock(writing, std::defer_lock);
        if (overlap)
            lock.lock();
        const std::size_t rowBytes = std::size_t(region.width()) * 4;
        for (int y = 0; y < region.height(); ++y)
            std::memcpy(bits + (region.top() + y) * stride + qsizetype(region.left()) * 4, part.bitmap.constScanLine(y),
                        rowBytes);
    });
    if (!fits)
        return false;
    if (recordsChange) {
        std::vector<CompositeChange>& changes = cachedCurrentImageChanges;
        if (changes.size() >= 8)
            changes.erase(changes.begin());
        changes.push_back({before, bitmap.cacheKey(), std::move(regions)});
    }
    cachedCurrentImage = std::move(composite);
    return true;
}

std::int64_t ImageEditorViewModel::compositeBytesCopiedForWriting()
{
    return compositeBytesCopied.load(std::memory_order_relaxed);
}

void ImageEditorViewModel::clearLayerMaskPreview()
{
    readouts.previewedLayerMaskID = std::nullopt;
    readouts.previewedLayerMaskMode = std::nullopt;
}

void ImageEditorViewModel::clearSmartFilterMaskPreview() { readouts.previewedSmartFilterMaskID = std::nullopt; }

void ImageEditorViewModel::refreshSelectionEdgeGeometry()
{
    const ImageEditorDocument& current = document.get();
    const QSizeF canvasSize = current.canvasSize;
    std::optional<ImageEditorSelection>& source = documentLevel.selectionEdgeGeometrySource;
    QSizeF& builtSize = documentLevel.selectionEdgeGeometryCanvasSize;
    std::optional<ImageEditorDocumentLevelState::PreparedSelectionEdgeGeometry> prepared =
        std::exchange(documentLevel.preparedSelectionEdgeGeometry, std::nullopt);
    // Exact comparison: QSizeF's own operator== is fuzzy.
    const auto isCanvasSize = [&](QSizeF size) {
        return size.width() == canvasSize.width() && size.height() == canvasSize.height();
    };
    if (isCanvasSize(builtSize) && source == current.selection)
        return;
    source = current.selection;
    builtSize = canvasSize;
    if (current.selection && prepared && isCanvasSize(prepared->canvasSize) && prepared->source == *current.selection)
        selectionSettings.selectionEdgeGeometry = std::move(prepared->geometry);
    else if (current.selection)
        selectionSettings.selectionEdgeGeometry =
            ImageEditorSelectionEdgeGeometry::make(*current.selection, canvasSize);
    else
        selectionSettings.selectionEdgeGeometry = std::nullopt;
}

// --- ready text and composite ------------------------------------------------

QString ImageEditorViewModel::canvasSizeText() const
{
    const QSizeF size = document.get().canvasSize;
    return wholeNumberText(size.width()) + QStringLiteral(" x ") + wholeNumberText(size.height())
           + QStringLiteral(" px");
}

QString ImageEditorViewModel::zoomPercentText() const
{
    return wholeNumberText(double(tool.zoom.get()) * 100.0) + QStringLiteral("%");
}

PlatformImage ImageEditorViewModel::currentImage()
{
    // Made (or landed from a worker) before a turn being made lands, it
    // shows the pixels unturned in their turned frames.
    liveGestures.landForTheComposite(*this);
    if (!cachedCurrentImage) {
        if (compositeRefused_)
            throw std::bad_alloc();
        // Fill layers show this window's colours, whichever window set them last.
        const ScopedFillLayerColors fillColors({colors.foregroundColor.get(), colors.backgroundColor.get()});
        PlatformImage composite = renderedImage(document.get());
        if (compositeWasRefused(document.get(), composite)) {
            noteCompositeRefused();
            throw std::bad_alloc();
        }
        cachedCurrentImage = std::move(composite);
        compositeCameBack();
        noteCompositeSource();
        // What stood for the composite until it was there: kept on until
        // the next write, as where no canvas takes it (a script's edits), it
        // held a canvas's bytes beside the composite and the layers' versions.
        compositeLeftStanding.reset();
    }
    return *cachedCurrentImage;
}

std::optional<PlatformImage> ImageEditorViewModel::currentImageUnlessRefused() noexcept
{
    try {
        return currentImage();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The first retry comes soon (what held the memory may have been a moment's
// work), later ones less often: each costs a composite's allocations.
constexpr int firstCompositeRetryMilliseconds = 500;
constexpr int latestCompositeRetryMilliseconds = 16000;

void ImageEditorViewModel::noteCompositeRefused() noexcept
{
    const bool wasRefused = std::exchange(compositeRefused_, true);
    if (wasRefused)
        return;
    compositeRetryMilliseconds_ = compositeRetryMilliseconds_ == 0
                                      ? firstCompositeRetryMilliseconds
                                      : std::min(compositeRetryMilliseconds_ * 2, latestCompositeRetryMilliseconds);
    const quint64 retry = ++compositeRetries_;
    try {
        // On a later turn: a paint or a worker's landing notes it, and the
        // status line's write redraws the window. Not through setStatus,
        // which notes a memory message as the failure of the action under
        // way: the action itself landed (a script's call answers so), only
        // its picture is refused.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (compositeRefused_)
                    workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.compositeOutOfMemory"));
            },
            Qt::QueuedConnection);
        QTimer::singleShot(compositeRetryMilliseconds_, this, [this, retry] {
            if (compositeRefused_ && retry == compositeRetries_)
                forgetCompositeRefused(true);
        });
    } catch (...) {
        // No word and no retry could be queued: the next write asks again.
    }
}

void ImageEditorViewModel::compositeCameBack() noexcept
{
    // The word of a refusal still queued is not written after it.
    compositeRefused_ = false;
    compositeRetryMilliseconds_ = 0;
    try {
        // The word of the shortage goes with it, unless an action said
        // something since.
        if (workspace.statusText.get() == L10n::string(QStringLiteral("imageEditor.status.compositeOutOfMemory")))
            resetStatusToReady();
    } catch (...) {
        // Left saying so until the next action's status.
    }
}

void ImageEditorViewModel::forgetCompositeRefused(bool redraw) noexcept
{
    if (!std::exchange(compositeRefused_, false))
        return;
    if (!redraw)
        return;
    try {
        // The canvas draws again, asking for the composite.
        liveEdit.movingObjectPreviewFrame = liveEdit.movingObjectPreviewFrame.get();
    } catch (...) {
        // Drawn at the next change of the window, which asks again.
    }
}

bool ImageEditorViewModel::adoptComposite(ImageEditorPreparedComposite composite)
{
    const ImageEditorCompositeSource& source = composite.source;
    if (cachedCurrentImage || !source.describes(composite.image.bitmap.cacheKey()))
        return false;
    const std::optional<std::vector<QRect>> changed = source.changedRegions(composite.madeFrom, document.get());
    if (!changed || !changed->empty())
        return false;
    // Colours changed while the document decoded show in its gradient fills.
    const ImageEditorFillLayerColors windowColors{colors.foregroundColor.get(), colors.backgroundColor.get()};
    if (composite.fillColors != windowColors && usesFillLayerColors(document.get()))
        return false;
    cachedCurrentImage = std::move(composite.image);
    cachedCurrentImageSource = std::move(composite.source);
    compositeLeftStanding.reset();
    compositeCameBack();
    return true;
}

std::optional<PlatformImage> ImageEditorViewModel::renderImage(QSizeF size, const DrawingStep& draw)
{
    return ImageEditorImageProcessing::renderedImage(size, draw);
}

PlatformImage ImageEditorViewModel::makeClearImage(QSizeF size) { return nilt::makeClearImage(size); }

} // namespace nilt
