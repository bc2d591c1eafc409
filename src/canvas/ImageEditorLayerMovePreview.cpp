#include "canvas/ImageEditorLayerMovePreview.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "canvas/ImageEditorLayerMovePreviewPictures.h"
#include "document/ImageEditorLentDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/canvas/ImageEditorCanvasGeometry.h"
#include "editor/ImageEditorStateGroup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "platform/LettingGo.h"
#include "layers/ImageEditorLayerMove.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "render/ImageEditorCompositeSource.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"
#include "render/ImageEditorPreparedComposite.h"
#include "render/ImageEditorResizedCanvasPicture.h"

#include <QObject>
#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Fill layers show the window's colours.
ImageEditorFillLayerColors windowFillColors(const ImageEditorViewModel& viewModel)
{
    return {viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get()};
}

// At full size: the parts, and the pictures laid of them.
struct MovePreviewFullSize {
    std::optional<MovePreviewParts> parts;
    bool pending = false;
    MovePreviewPictures pictures;
    // Where the last picture was laid for.
    std::optional<QPointF> offset;
};

// Per view model, alive as long as it is: what the running move's picture is
// made from and its picture at the last offset, over the document as it
// stood. Any write of the document drops them.
class MovePreviewCache : public QObject {
public:
    explicit MovePreviewCache(ImageEditorViewModel& viewModel) : QObject(&viewModel)
    {
        setObjectName(name());
        subscription_ =
            viewModel.document.subscribe([this](const ImageEditorDocument& document) { written(document); });
        constexpr PublishedGroups colorsGroup = PublishedGroups(1) << groupIndex(ImageEditorStateGroup::colors);
        connect(&viewModel, &ObservableObject::groupsChanged, this, [this](PublishedGroups groups) {
            if (groups & colorsGroup)
                coloursChanged();
        });
    }

    static QString name() { return QStringLiteral("nilt.layerMovePreview"); }

    static MovePreviewCache& of(ImageEditorViewModel& viewModel)
    {
        if (QObject* child = viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<MovePreviewCache*>(child);
        return *new MovePreviewCache(viewModel);
    }

    void drop()
    {
        ++generation;
        layerIDs.clear();
        split.reset();
        parts.reset();
        pendingLevel.reset();
        image.reset();
        settling.reset();
        landedDisplay.reset();
        full = {};
        finestAskedLevel = std::numeric_limits<int>::max();
    }

    // The last picture of a finished drag, and the document it shows: seen
    // smaller than full size, or at full size (laid again where the view
    // comes to show more), or both (the canvas and a navigator).
    struct Settling {
        std::optional<PlatformImage> image;
        std::optional<MovePreviewFullSize> full;
        // Lent to the composite's worker until it reads it: a stroke begun
        // meanwhile takes it back rather than copy its layer, and the
        // composite is made again of what the stroke left.
        std::shared_ptr<ImageEditorLentDocument> document;
        QSizeF canvasSize;
        ImageEditorCompositeSource source;
        // The level the canvas drew it at.
        int level = 0;
        // The first of the settlings this one carries on from: composites
        // made for any of them stand in for its own until it lands.
        quint64 since = 0;
        // Another gesture's full-size picture: the canvas pixels it was laid
        // over alone.
        QRect laid;
    };

    // The write that ends a drag whose picture was laid from parts keeps the
    // picture until the new composite, made on a worker, takes its place;
    // later writes keep it while they change nothing composited, and carry
    // it on while its composite is still being made.
    void written(const ImageEditorDocument& document)
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        takeCompositeLeftStanding();
        if (transformDragRuns(viewModel)) {
            // Its own picture shows; it hands the last one over as it ends.
            // Begun while a picture stands for a composite still coming, the
            // drag shows that picture until its own backdrop lands.
            if (settling && !viewModel.cachedCurrentImage)
                standingAtTransform = std::move(settling);
            drop();
            return;
        }
        standingAtTransform.reset();
        std::optional<Settling> settled;
        if (split) {
            if (parts && !(image && movedBy(document, offset)) && !split->movingFrames.empty()) {
                // A navigator drew the drag at an earlier offset: its picture
                // is laid of the parts it has at the one the drag ended at.
                const auto& [id, from] = split->movingFrames.front();
                const std::optional<std::size_t> i = document.layers.indexOf(id);
                if (const QPointF travelled = i ? document.layers[*i].frame.topLeft() - from.topLeft() : QPointF();
                    i && movedBy(document, travelled)) {
                    offset = travelled;
                    imageLevel = parts->level;
                    image = PlatformImage(laidMovePreview(*parts, travelled));
                }
            }
            const bool pictured = parts && image && movedBy(document, offset);
            const bool picturedFull = full.parts && full.offset && movedBy(document, *full.offset);
            if (finestAskedLevel == 0 ? picturedFull : pictured) {
                settled = Settling{pictured ? image : std::nullopt,
                                   picturedFull ? std::optional(std::move(full)) : std::nullopt,
                                   ImageEditorLentDocument::lend(document),
                                   document.canvasSize,
                                   ImageEditorCompositeSource(document, settlingKey),
                                   finestAskedLevel,
                                   0,
                                   QRect()};
            } else if (const std::optional<QPointF> travelled = layerMoveOffset(viewModel);
                       (finestAskedLevel == 0 ? full.pending : pendingLevel.has_value()) && viewModel.cachedCurrentImage
                       && travelled && movedBy(document, *travelled)
                       && 2 * qint64(split->movingBounds.width()) * split->movingBounds.height()
                              > pixelsWorkedInAFrame) {
                // Released before its parts landed, the drag showed the
                // composite it began with: that stands a moment longer
                // rather than the window stop while the layers are
                // composited again where they moved.
                settled = Settling{*viewModel.cachedCurrentImage,
                                   std::nullopt,
                                   ImageEditorLentDocument::lend(document),
                                   document.canvasSize,
                                   ImageEditorCompositeSource(document, settlingKey),
                                   finestAskedLevel,
                                   0,
                                   QRect()};
            }
        }
        if (finestLevelSinceWrite)
            shownLevel = *std::exchange(finestLevelSinceWrite, std::nullopt);
        bool isNew = settled.has_value();
        bool carried = false;
        if (!settled && settling && describesSettled(document)) {
            settled = std::move(settling);
        } else if (!settled && settling && !viewModel.cachedCurrentImage
                   && settling->canvasSize == document.canvasSize) {
            // A write while the last one's composite is being made: the
            // picture stands for this one too, whose composite supersedes it.
            settled = std::move(settling);
            settled->document = ImageEditorLentDocument::lend(document);
            settled->source = ImageEditorCompositeSource(document, settlingKey);
            isNew = true;
            carried = true;
        } else if (std::optional<PlatformImage> resized;
                   !settled && settling && !viewModel.cachedCurrentImage && settling->image && !settling->full
                   && settling->canvasSize == viewModel.document.get().canvasSize
                   && settling->canvasSize != document.canvasSize
                   && (resized = resizedCanvasPicture(*settling->image, viewModel.document.get(), document))) {
            // A crop or size, or its undo, while the last one's composite is
            // being made: its picture, resized in turn, stands for this one,
            // whose composite would otherwise be made here for the whole
            // canvas. The composites made for the others are of another
            // canvas: none stands in for it.
            settled = Settling{std::move(resized),
                               std::nullopt,
                               ImageEditorLentDocument::lend(document),
                               document.canvasSize,
                               ImageEditorCompositeSource(document, settlingKey),
                               settling->level,
                               0,
                               QRect()};
            isNew = true;
        }
        drop();
        settling = std::move(settled);
        if (isNew) {
            // Remade here, where the layers moved, the composite would cost
            // the main thread what the worker does (a whole canvas, for a
            // layer as large), and its screen copy, converted again, more.
            viewModel.cachedCurrentImage.reset();
            settle(carried);
        }
    }

    // A write that changed too much of the composite to make it again in
    // its turn left the one it replaced standing: that is the picture until
    // the document's composite lands. Taken where the canvas draws, and
    // before the next write, which the document's change handler follows.
    void takeCompositeLeftStanding()
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        std::optional<PlatformImage> standing = std::exchange(viewModel.compositeLeftStanding, std::nullopt);
        if (!standing || viewModel.cachedCurrentImage || !layerIDs.empty())
            return;
        if (transformDragRuns(viewModel)) {
            // Left by the write before a scale or turn began, it stands for
            // the drag's start; the drag's own picture stands for the rest.
            if (!standingAtTransform)
                standingAtTransform = standingFor(viewModel.document.get(), std::move(*standing));
            return;
        }
        drop();
        settling = standingFor(viewModel.document.get(), std::move(*standing));
        settle(false);
    }

    // Nothing stands for the document and its composite is wanted: made on
    // a worker, as for a picture standing, it lands in its own time. False
    // for a drag, whose own picture shows.
    bool comeWithoutPicture()
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        if (!layerIDs.empty() || transformDragRuns(viewModel))
            return false;
        drop();
        settling = standingFor(viewModel.document.get(), std::nullopt);
        settle(false);
        return true;
    }

    // Another gesture's last picture, at `level`, stands for the document:
    // in place of the one standing for it, whose composite is being made.
    void stand(PlatformImage picture, int level, QRect laid)
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        const ImageEditorDocument& document = viewModel.document.get();
        if (settling && !settling->full && describesSettled(document)) {
            settling->image = std::move(picture);
            settling->laid = laid;
            return;
        }
        drop();
        settling = Settling{std::move(picture),
                            std::nullopt,
                            ImageEditorLentDocument::lend(document),
                            document.canvasSize,
                            ImageEditorCompositeSource(document, settlingKey),
                            level,
                            0,
                            laid};
        settle(false);
    }

    // Counts the drops: parts made for an earlier one land for nothing.
    quint64 generation = 0;
    // Counts the settling pictures, for the same; the latest, read by the
    // workers, which skip a composite superseded before it begins.
    quint64 settlings = 0;
    std::shared_ptr<std::atomic<quint64>> latestSettling = std::make_shared<std::atomic<quint64>>(0);
    // The finest level the canvas (or a navigator) asked for since the last
    // write, and the one asked for before it: what a settling composite's
    // reductions are made at.
    std::optional<int> finestLevelSinceWrite;
    int shownLevel = 0;
    std::set<QUuid> layerIDs;
    // Nothing when the document has to be composited whole at each offset.
    std::optional<MovePreviewSplit> split;
    std::optional<MovePreviewParts> parts;
    std::optional<int> pendingLevel;
    QPointF offset;
    int imageLevel = 0;
    std::optional<PlatformImage> image;
    std::optional<Settling> settling;
    // The picture that stood as a scale or turn began, the composite it
    // stood for not landed.
    std::optional<Settling> standingAtTransform;
    // The finest level asked for since the drop: the canvas's, where a
    // navigator asks too.
    int finestAskedLevel = std::numeric_limits<int>::max();
    // The canvas's reductions of the composite that took the settling
    // picture's place, made with it, until the canvas takes them.
    std::optional<ImageEditorCanvasDisplayImageCache::Made> landedDisplay;
    MovePreviewFullSize full;

private:
    // Stands for the composite the settling picture is noted as.
    static constexpr qint64 settlingKey = 1;

    // `picture` (if any) standing for `document` until its composite lands,
    // at the finest level the views asked for since the last write.
    Settling standingFor(const ImageEditorDocument& document, std::optional<PlatformImage> picture) const
    {
        return Settling{std::move(picture),
                        std::nullopt,
                        ImageEditorLentDocument::lend(document),
                        document.canvasSize,
                        ImageEditorCompositeSource(document, settlingKey),
                        std::min(shownLevel, finestLevelSinceWrite.value_or(shownLevel)),
                        0,
                        QRect()};
    }

    // A scale or rotation drag: the transform preview draws it.
    static bool transformDragRuns(const ImageEditorViewModel& viewModel)
    {
        return !viewModel.liveEdit.rotatingLayerIDs.empty() || !viewModel.liveEdit.resizingLayerIDs.empty();
    }

    // Whether `document` has the moved layers `by` from where they started.
    [[nodiscard]] bool movedBy(const ImageEditorDocument& document, QPointF by) const
    {
        return std::ranges::all_of(split->movingFrames, [&](const std::pair<QUuid, QRectF>& moved) {
            const std::optional<std::size_t> i = document.layers.indexOf(moved.first);
            return i && document.layers[*i].frame == moved.second.translated(by);
        });
    }

    [[nodiscard]] bool describesSettled(const ImageEditorDocument& document) const
    {
        // Taken back by a write in place, which changed its pixels.
        const ImageEditorDocument* settled = settling->document->get();
        if (!settled)
            return false;
        const std::optional<std::vector<QRect>> changed = settling->source.changedRegions(*settled, document);
        return changed && changed->empty();
    }

    void settle(bool carried)
    {
        ++settlings;
        latestSettling->store(settlings, std::memory_order_relaxed);
        if (!carried)
            settling->since = settlings;
        compositeSettledDocumentSoon();
    }

    // New fill colours while the composite is being made in the old ones:
    // landed, it would be refused, nothing left standing, and the next
    // reader would composite the canvas here. The picture stands on for a
    // composite in the new colours, which supersedes the one under way
    // (skipped, if it has not begun; shown meanwhile, if it lands first).
    void coloursChanged()
    {
        auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
        if (!settling || viewModel.cachedCurrentImage || !settling->document->get()
            || windowFillColors(viewModel) == settlingColours || !usesFillLayerColors(viewModel.document.get()))
            return;
        settle(true);
    }

    void compositeSettledDocumentSoon();

    // The colours the latest settling composite is made in.
    ImageEditorFillLayerColors settlingColours;
    PublishedSubscription subscription_;
};

void makeMovePreviewPartsSoon(ImageEditorViewModel& viewModel, MovePreviewCache& cache, int level)
{
    if (level == 0)
        cache.full.pending = true;
    else
        cache.pendingLevel = level;
    const quint64 generation = cache.generation;
    const ImageEditorFillLayerColors fillColors = windowFillColors(viewModel);
    // Lent to the worker, which reads it where it lies: released before the
    // parts land, the drag no longer wants them, and a stroke begun then
    // takes its layer back (stopping parts being made at their next band)
    // instead of copying it.
    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(viewModel.document.get());
    ImageEditorWorkerPools::readThenLand(
        &cache,
        [lent, split = *cache.split, level, fillColors]() -> std::optional<MovePreviewParts> {
            const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
            if (!reading)
                return std::nullopt;
            return makeMovePreviewParts(reading->document(), split, level, fillColors);
        },
        [&viewModel, &cache, generation, level, lent](std::optional<MovePreviewParts> parts) {
            if (generation != cache.generation || (level == 0 ? !cache.full.pending : cache.pendingLevel != level))
                return;
            if (level == 0)
                cache.full.pending = false;
            else
                cache.pendingLevel.reset();
            // Taken back, they are asked for again at the next paint.
            if (lent->wasReclaimed())
                return;
            if (!parts) {
                cache.split.reset();
                return;
            }
            if (level == 0) {
                cache.full.parts = std::move(parts);
            } else {
                cache.parts = std::move(parts);
                cache.image.reset();
            }
            // The canvas draws again as on a step of the drag.
            ImageEditorLiveEditState& live = viewModel.liveEdit;
            if (!live.movingLayerIDs.empty())
                live.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
        });
}

// The canvas pixels of `whole` the view shows, with one around them that
// smoothing reads; all of them when the view's size is not known yet.
QRect shownMovePreviewPixels(const ImageEditorViewModel& viewModel, const QRect& whole)
{
    const QSizeF view = viewModel.tool.canvasViewportSize.get();
    if (!(view.width() > 0) || !(view.height() > 0))
        return whole;
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const QRectF shown = ImageEditorCanvasGeometry::canvasRect(canvas, view, viewModel.tool.zoom.get(),
                                                               viewModel.tool.canvasOffset.get());
    const QRectF visible = shown.intersected(QRectF(QPointF(0, 0), view));
    if (visible.isEmpty())
        return {};
    const QRectF pixels(ImageEditorCanvasGeometry::imagePoint(visible.topLeft(), shown, canvas),
                        ImageEditorCanvasGeometry::imagePoint(visible.bottomRight(), shown, canvas));
    return pixels.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(whole);
}

// Seen at full size, the parts are laid where the view shows alone: over
// the whole canvas they would cost as much as compositing it.
std::optional<PlatformImage> fullSizeMovePreview(ImageEditorViewModel& viewModel, MovePreviewFullSize& full,
                                                 QPointF offset)
{
    if (!full.parts)
        return std::nullopt;
    std::optional<PlatformImage> picture =
        full.pictures.laid(*full.parts, offset, shownMovePreviewPixels(viewModel, full.parts->below.rect()));
    full.offset = picture ? std::optional(offset) : std::nullopt;
    return picture;
}

// A finished drag's picture at `level`: at full size laid where the view
// shows, and nothing where the picture there is partial but for the view.
std::optional<PlatformImage> settledMovePreview(ImageEditorViewModel& viewModel, MovePreviewCache::Settling& settling,
                                                int level)
{
    if (level == 0 && settling.full)
        return fullSizeMovePreview(viewModel, *settling.full, *settling.full->offset);
    if (!settling.laid.isEmpty() && settling.image
        && !settling.laid.contains(shownMovePreviewPixels(viewModel, settling.image->bitmap.rect())))
        return std::nullopt;
    return settling.image;
}

void MovePreviewCache::compositeSettledDocumentSoon()
{
    auto& viewModel = *static_cast<ImageEditorViewModel*>(parent());
    const quint64 landsFor = settlings;
    const ImageEditorFillLayerColors fillColors = windowFillColors(viewModel);
    settlingColours = fillColors;
    // Of the lent document, which stays the lender's: the composite is
    // adopted with it as it lands, unless a write took it back meanwhile.
    struct SettledComposite {
        PlatformImage image;
        ImageEditorCompositeSource source;
        // Halving 16 megapixels for the canvas takes a frame's time.
        ImageEditorCanvasDisplayImageCache::Made display;
        // And so does sampling them for a histogram shown.
        QImage histogramSample;
    };
    const bool samplesHistogram = keepsCompositeHistogramSample(viewModel);
    // Whether the worker's composite was refused memory: landed as nothing,
    // the next paint would ask a worker again, and again, each refused.
    const auto refused = std::make_shared<std::atomic<bool>>(false);
    ImageEditorWorkerPools::readThenLand(
        this,
        [lent = settling->document, fillColors, level = settling->level, latest = latestSettling, landsFor,
         samplesHistogram, refused]() -> std::optional<SettledComposite> {
            // During a scrub the steps queued behind a composite being made
            // are skipped but for the latest.
            if (latest->load(std::memory_order_relaxed) != landsFor)
                return std::nullopt;
            try {
                // Read where it lies, no copy made: a stroke begun meanwhile
                // stops the composite at its next band and takes its layer
                // back.
                PlatformImage image;
                ImageEditorCompositeSource source;
                {
                    const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                    if (!reading)
                        return std::nullopt;
                    const ScopedFillLayerColors scoped(fillColors);
                    image = renderedImage(reading->document());
                    if (lent->wasReclaimed())
                        return std::nullopt;
                    if (compositeWasRefused(reading->document(), image))
                        throw std::bad_alloc();
                    if (!image.hasBitmap())
                        return std::nullopt;
                    source = ImageEditorCompositeSource(reading->document(), image.bitmap.cacheKey());
                }
                ImageEditorCanvasDisplayImageCache::Made display =
                    ImageEditorCanvasDisplayImageCache::made(image.bitmap, level);
                QImage histogramSample = samplesHistogram ? ImageEditorHistogram::sampled(image.bitmap) : QImage();
                return SettledComposite{std::move(image), std::move(source), std::move(display),
                                        std::move(histogramSample)};
            } catch (const std::bad_alloc&) {
                refused->store(true, std::memory_order_relaxed);
                return std::nullopt;
            }
        },
        [this, &viewModel, landsFor, lent = settling->document, fillColors,
         refused](std::optional<SettledComposite> settled) {
            // What the landing lets go of, a composite not taken or the
            // pictures it takes the place of, is freed on the letting-go
            // thread: the system takes back the pages of a 4096 x 4096
            // composite for longer than a frame.
            const auto letGo = qScopeGuard([&settled] { LettingGo::later(std::move(settled)); });
            if (!settling || landsFor < settling->since)
                return;
            if (landsFor == settlings && lent->wasReclaimed()) {
                // Taken back by a write that changed nothing in the end: the
                // composite is still wanted, of the document as it stands.
                // Given up to a stroke being drawn, it is made once the
                // stroke ends, unless the stroke's write asked for it anew:
                // lent meanwhile, it would hold the bitmap the stroke writes.
                ImageEditorLentDocument::afterHolds([cache = QPointer(this), &viewModel, landsFor] {
                    if (!cache || !cache->settling || landsFor != cache->settlings)
                        return;
                    const ImageEditorDocument& document = viewModel.document.get();
                    cache->settling->document = ImageEditorLentDocument::lend(document);
                    cache->settling->canvasSize = document.canvasSize;
                    cache->settling->source = ImageEditorCompositeSource(document, settlingKey);
                    cache->settle(true);
                });
                return;
            }
            if (landsFor != settlings) {
                // An earlier write's composite, landed while a slider is
                // scrubbed: it shows until the latest one lands.
                if (!settled || settling->full)
                    return;
                LettingGo::later(std::exchange(settling->image, std::move(settled->image)));
                LettingGo::later(std::exchange(landedDisplay, std::move(settled->display)));
            } else {
                LettingGo::later(std::move(settling->image));
                LettingGo::later(std::move(settling->full));
                settling.reset();
                const ImageEditorDocument* madeFrom = lent->get();
                // A share of the composite offered: one not taken goes to
                // the letting-go thread with it, not with the offer here.
                std::optional<PlatformImage> offered;
                if (settled)
                    offered = settled->image;
                if (settled && madeFrom && !lent->wasReclaimed()
                    && viewModel.adoptComposite(ImageEditorPreparedComposite{
                        std::move(settled->image), std::move(settled->source), *madeFrom, fillColors})) {
                    // Dropped before anything could write the composite
                    // taken, which the share would copy.
                    offered.reset();
                    LettingGo::later(std::exchange(landedDisplay, std::move(settled->display)));
                    keepCompositeHistogramSample(viewModel, std::move(settled->histogramSample),
                                                 viewModel.cachedCurrentImage->bitmap.cacheKey());
                }
                LettingGo::later(std::move(offered));
                // The picture let go above frees what it held for the retry;
                // the canvas shows what it drew meanwhile.
                if (!settled && refused->load(std::memory_order_relaxed) && !viewModel.cachedCurrentImage)
                    viewModel.noteCompositeRefused();
            }
            // The canvas draws again, the composite in place of the picture.
            ImageEditorLiveEditState& live = viewModel.liveEdit;
            live.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
        });
}

} // namespace

std::optional<PlatformImage> layerMovePreviewImage(ImageEditorViewModel& viewModel, int level)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    const int asked = std::max(level, 0);
    cache.finestLevelSinceWrite = std::min(cache.finestLevelSinceWrite.value_or(asked), asked);
    cache.takeCompositeLeftStanding();
    if (live.movingLayerIDs.empty()) {
        if (cache.settling && !viewModel.cachedCurrentImage)
            return settledMovePreview(viewModel, *cache.settling, std::max(level, 0));
        // Whoever composited the document meanwhile made the picture, and
        // the worker's composite now lands for nothing: the readers that
        // waited for it (a navigator's histogram, the pointer's readout)
        // hear of this one as they would have of its landing, or they kept
        // what they showed before the write until the next.
        const bool stoodFor = cache.settling.has_value();
        if (!cache.layerIDs.empty() || stoodFor)
            cache.drop();
        if (stoodFor)
            viewModel.liveEdit.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
        return std::nullopt;
    }
    level = std::max(level, 0);
    // Begun while the composite of the document it moves is being made, the
    // drag shows the picture standing for it until its parts land: made
    // here, that composite would stop the window for what a worker takes.
    const auto standing = [&]() -> std::optional<PlatformImage> {
        if (cache.settling && !viewModel.cachedCurrentImage)
            return settledMovePreview(viewModel, *cache.settling, level);
        return std::nullopt;
    };
    const std::optional<QPointF> offset = layerMoveOffset(viewModel);
    if (!offset || offset->isNull())
        return standing();
    if (cache.layerIDs != live.movingLayerIDs) {
        // Its composite still lands, and is taken, while nothing is written.
        std::optional<MovePreviewCache::Settling> coming =
            viewModel.cachedCurrentImage ? std::nullopt : std::exchange(cache.settling, std::nullopt);
        cache.drop();
        cache.settling = std::move(coming);
        cache.layerIDs = live.movingLayerIDs;
        cache.split = movePreviewSplit(viewModel.document.get(), cache.layerIDs);
    }
    cache.finestAskedLevel = std::min(cache.finestAskedLevel, level);
    if (cache.split && level == 0) {
        if (!cache.full.parts && !cache.full.pending) {
            if (cache.split->pixelWork <= pixelsWorkedInAFrame)
                cache.full.parts =
                    makeMovePreviewParts(viewModel.document.get(), *cache.split, 0, windowFillColors(viewModel));
            else
                makeMovePreviewPartsSoon(viewModel, cache, 0);
        }
        if (std::optional<PlatformImage> picture = fullSizeMovePreview(viewModel, cache.full, *offset))
            return picture;
        return standing();
    }
    if (!cache.split) {
        if (cache.image && cache.offset == *offset && cache.imageLevel == 0)
            return cache.image;
        // Frames alone: masks ride along with their layers until the finish
        // puts unlinked ones back, which a drag step has no time for.
        ImageEditorDocument preview = viewModel.document.get();
        for (const std::size_t i : preview.layers.indicesOf(live.movingLayerIDs))
            preview.layers.edit(i).frame.translate(*offset);
        cache.offset = *offset;
        cache.imageLevel = 0;
        cache.image = renderedImage(preview);
        return cache.image;
    }
    // Parts finer than asked serve; coarser ones serve until finer ones land.
    if ((!cache.parts || cache.parts->level > level) && cache.pendingLevel != level) {
        if (cache.split->pixelWork <= pixelsWorkedInAFrame) {
            cache.parts =
                makeMovePreviewParts(viewModel.document.get(), *cache.split, level, windowFillColors(viewModel));
            if (!cache.parts)
                return std::nullopt;
        } else {
            makeMovePreviewPartsSoon(viewModel, cache, level);
        }
    }
    if (!cache.parts)
        return standing();
    if (!cache.image || cache.offset != *offset || cache.imageLevel != cache.parts->level) {
        cache.offset = *offset;
        cache.imageLevel = cache.parts->level;
        cache.image = PlatformImage(laidMovePreview(*cache.parts, *offset));
    }
    return cache.image;
}

void appendLayerMovePreviewChanges(ImageEditorViewModel& viewModel,
                                   std::vector<ImageEditorCanvasDisplayImageCache::SourceChange>& changes)
{
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    // A drag begun while a settling picture stands lays its own pictures.
    if (cache.settling && cache.settling->full && cache.layerIDs.empty())
        cache.settling->full->pictures.appendChanges(changes);
    else
        cache.full.pictures.appendChanges(changes);
}

std::optional<ImageEditorCanvasDisplayImageCache::Made> takeLayerMoveSettledDisplay(ImageEditorViewModel& viewModel,
                                                                                    qint64 imageKey)
{
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    if (!cache.landedDisplay || cache.landedDisplay->sourceKey != imageKey)
        return std::nullopt;
    return std::exchange(cache.landedDisplay, std::nullopt);
}

bool compositeComingFromAWorker(ImageEditorViewModel& viewModel)
{
    if (viewModel.cachedCurrentImage)
        return false;
    // As the canvas takes it when it draws next.
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    cache.takeCompositeLeftStanding();
    // A drag begun meanwhile shows the picture standing for it too.
    return cache.settling.has_value();
}

bool compositeOnAWorker(ImageEditorViewModel& viewModel)
{
    if (compositeComingFromAWorker(viewModel))
        return true;
    return !viewModel.cachedCurrentImage && MovePreviewCache::of(viewModel).comeWithoutPicture();
}

bool standForLayerMoveSettling(ImageEditorViewModel& viewModel, PlatformImage picture, int level, QRect laid)
{
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    cache.takeCompositeLeftStanding();
    if (viewModel.cachedCurrentImage)
        return false;
    cache.stand(std::move(picture), level, laid);
    return true;
}

std::optional<StandingPicture> pictureStandingForTheDocument(ImageEditorViewModel& viewModel)
{
    MovePreviewCache& cache = MovePreviewCache::of(viewModel);
    cache.takeCompositeLeftStanding();
    if (viewModel.cachedCurrentImage)
        return std::nullopt;
    std::optional<MovePreviewCache::Settling> taken = std::exchange(cache.standingAtTransform, std::nullopt);
    MovePreviewCache::Settling* const settling = cache.settling ? &*cache.settling : taken ? &*taken : nullptr;
    if (!settling)
        return std::nullopt;
    std::optional<PlatformImage> picture = settledMovePreview(viewModel, *settling, settling->level);
    if (!picture)
        return std::nullopt;
    const bool full = settling->level == 0 && settling->full && settling->full->parts;
    const QRect laid = full ? shownMovePreviewPixels(viewModel, settling->full->parts->below.rect()) : settling->laid;
    return StandingPicture{std::move(*picture), full ? 0 : settling->level, laid};
}

QRect shownCanvasPixels(const ImageEditorViewModel& viewModel, const QRect& whole)
{
    return shownMovePreviewPixels(viewModel, whole);
}

} // namespace nilt
