#include "canvas/ImageEditorLayerTransformPreview.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "document/ImageEditorLentDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/PainterRowBands.h"
#include "platform/RectMath.h"
#include "platform/WorkingFormat.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace nilt {
namespace {

std::int64_t transformPicturesLaidCount = 0;

class TransformPreviewCache;
bool followTransformDrag(ImageEditorViewModel& viewModel, TransformPreviewCache& cache);

// Per view model, alive as long as it is: the running transform drag's
// backdrop, made from the document as the drag began, and its picture.
class TransformPreviewCache : public QObject {
public:
    explicit TransformPreviewCache(ImageEditorViewModel& viewModel) : QObject(&viewModel)
    {
        setObjectName(name());
        // The write that begins a drag still holds the composite it leaves
        // (the first step changes nothing): it is taken then.
        subscription_ = viewModel.document.subscribe(
            [this, &viewModel](const ImageEditorDocument&) { (void)followTransformDrag(viewModel, *this); });
    }

    static QString name() { return QStringLiteral("nilt.layerTransformPreview"); }

    static TransformPreviewCache& of(ImageEditorViewModel& viewModel)
    {
        if (QObject* child = viewModel.findChild<QObject*>(name(), Qt::FindDirectChildrenOnly))
            return *static_cast<TransformPreviewCache*>(child);
        return *new TransformPreviewCache(viewModel);
    }

    void drop()
    {
        ++generation;
        layerIDs.clear();
        start.reset();
        wholeComposite = false;
        backdrop.reset();
        pendingLevel.reset();
        startComposite.reset();
        picture.reset();
        pictureFrames.clear();
        pictureDegrees = 0;
        pictureLevel = -1;
        pictureShown = QRect();
        restyled.clear();
        restylePending = false;
        finestAskedLevel = std::numeric_limits<int>::max();
    }

    // Counts the drops: a backdrop made for an earlier one lands for
    // nothing.
    quint64 generation = 0;
    std::set<QUuid> layerIDs;
    bool rotates = false;
    // The document as the drag began.
    std::optional<ImageEditorDocument> start;
    // The drag's picture needs the whole document composited.
    bool wholeComposite = false;
    // A transformed layer's picture as the compositor draws it when the
    // drag began (its masks, text or shape drawn), halved to the parts'
    // level, the canvas rect it covered and the opacity it is put with;
    // whether the drag draws it again at each step: its effects, which
    // neither scale nor turn with it, and a turned text layer's type, laid
    // out upright again in its turned frame.
    struct Started {
        QImage image;
        QRectF bounds;
        double opacity = 1;
        bool drawnAgain = false;
    };
    struct Backdrop {
        ImageEditorLayerBackdrop parts;
        std::map<QUuid, Started> startImages;
    };
    std::optional<Backdrop> backdrop;
    std::optional<int> pendingLevel;
    // A transformed layer drawn again alone, as a step's document has it
    // (a turn's with its pixels turned, as the release lands them): its
    // picture at a level, where it lies in the level's pixels, and the
    // frame and turn it shows. A large one is drawn on a worker, one at a
    // time, the last one drawn showing meanwhile.
    struct Restyled {
        QImage image;
        QPoint at;
        QRectF frame;
        double degrees = 0;
        int level = 0;
    };
    std::map<QUuid, Restyled> restyled;
    bool restylePending = false;
    // The composite shown as the drag began (or the picture standing for
    // it, drawn at `startLevel`, at full size over `startLaid` alone when
    // that is not empty): it stands while the backdrop is made, as a move
    // drag's unmoved picture does.
    std::optional<PlatformImage> startComposite;
    int startLevel = 0;
    QRect startLaid;
    // The turn the picture shows, kept for the picture after the release.
    double degrees = 0;
    QPointF pivot;
    // The last picture and what it showed: the frames, the turn, the level
    // and where the view showed.
    std::optional<PlatformImage> picture;
    std::vector<QRectF> pictureFrames;
    double pictureDegrees = 0;
    int pictureLevel = -1;
    QRect pictureShown;
    // The finest level a picture was asked at over the drag: the canvas's,
    // where a navigator asks too.
    int finestAskedLevel = std::numeric_limits<int>::max();

private:
    PublishedSubscription subscription_;
};

ImageEditorFillLayerColors transformFillColors(const ImageEditorViewModel& viewModel)
{
    return {viewModel.colors.foregroundColor.get(), viewModel.colors.backgroundColor.get()};
}

// The document before the drag's first step: the layers a resize began
// from, or the rotated ones as they were.
std::optional<ImageEditorDocument> transformStartDocument(const ImageEditorViewModel& viewModel, bool rotates)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    ImageEditorDocument start = viewModel.document.get();
    if (rotates) {
        for (const auto& [id, layer] : live.rotatingOriginalLayers) {
            if (const std::optional<std::size_t> i = start.layers.indexOf(id))
                start.layers.assign(*i, layer);
        }
    } else if (!live.resizingStartLayers.empty()) {
        start.layers = live.resizingStartLayers;
    } else {
        return std::nullopt;
    }
    return start;
}

// The canvas's redraw, as on a step of a drag.
void redrawTransformPreview(ImageEditorViewModel& viewModel)
{
    ImageEditorLiveEditState& live = viewModel.liveEdit;
    live.movingObjectPreviewFrame = live.movingObjectPreviewFrame.get();
}

// The backdrop and the transformed layers' start images, halved alike.
std::optional<TransformPreviewCache::Backdrop> madeTransformBackdrop(const ImageEditorDocument& start,
                                                                     const std::set<QUuid>& layers, int level,
                                                                     const ImageEditorFillLayerColors& colors,
                                                                     bool turns)
{
    std::optional<ImageEditorLayerBackdrop> parts = layerBackdrop(start, layers, level, colors, turns);
    if (!parts)
        return std::nullopt;
    TransformPreviewCache::Backdrop backdrop{std::move(*parts), {}};
    const ScopedFillLayerColors scoped(colors);
    const std::vector<std::size_t> indices = start.layers.indicesOf(layers);
    if (!indices.empty() && start.layers[std::ranges::min(indices)].isGroup()) {
        // A group scaled or turned whole: its content composited alone, as a
        // move carries it, is transformed as one picture (nothing in it keeps
        // to the canvas's directions), with the group's opacity in it.
        QRect bounds;
        for (const std::size_t i : indices)
            if (!start.layers[i].isGroup() && start.layers[i].isVisible)
                bounds |= renderedBounds(start.layers[i], start.globalLightAngle).toAlignedRect();
        if (bounds.isEmpty())
            return backdrop;
        MovePreviewLayersPicture picture =
            movePreviewLayersPicture(start, layers, bounds, backdrop.parts.group.has_value(), level);
        const int step = 1 << level;
        const QRectF covered(QPointF(picture.at) * step, QSizeF(picture.image.size()) * step);
        backdrop.startImages.emplace(start.layers[std::ranges::min(indices)].id,
                                     TransformPreviewCache::Started{std::move(picture.image), covered, 1, false});
        return backdrop;
    }
    for (const std::size_t i : indices) {
        const ImageEditorLayer& layer = start.layers[i];
        QImage image = renderedImage(layer, start.globalLightAngle).bitmap;
        for (int l = 0; l < level && (image.width() > 1 || image.height() > 1); ++l)
            image = ImageEditorCanvasDisplayImageCache::halved(image);
        // With that of the groups passed through around it, on the
        // document's canvas or on that of the group composited as a unit.
        const double opacity = passedThroughOpacity(start, layer);
        backdrop.startImages.emplace(layer.id, TransformPreviewCache::Started{
                                                   std::move(image), renderedBounds(layer, start.globalLightAngle),
                                                   opacity, hasEnabledEffect(layer) || (turns && layer.isTextLayer())});
    }
    return backdrop;
}

void tookTransformBackdrop(TransformPreviewCache& cache, std::optional<TransformPreviewCache::Backdrop> backdrop)
{
    if (backdrop)
        cache.backdrop = std::move(backdrop);
    else
        cache.wholeComposite = true;
    cache.picture.reset();
}

// Finer backdrops than asked serve; coarser ones serve until finer ones land.
void askForTransformBackdrop(ImageEditorViewModel& viewModel, TransformPreviewCache& cache, int level)
{
    if ((cache.backdrop && cache.backdrop->parts.level <= level) || cache.pendingLevel == level)
        return;
    const QSizeF canvas = cache.start->canvasSize;
    const qint64 work = qint64(canvas.width()) * qint64(canvas.height()) * qint64(cache.start->layers.size());
    if (work <= pixelsWorkedInAFrame) {
        tookTransformBackdrop(cache, madeTransformBackdrop(*cache.start, cache.layerIDs, level,
                                                           transformFillColors(viewModel), cache.rotates));
        return;
    }
    cache.pendingLevel = level;
    const quint64 generation = cache.generation;
    // Lent to the worker, which reads it where it lies: released before the
    // backdrop lands, the drag no longer wants it, and a stroke begun then
    // takes its layer back (stopping a backdrop being made at its next band)
    // instead of copying it.
    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(*cache.start);
    ImageEditorWorkerPools::readThenLand(
        &cache,
        [lent, layers = cache.layerIDs, level, colors = transformFillColors(viewModel), turns = cache.rotates] {
            const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
            return reading ? madeTransformBackdrop(reading->document(), layers, level, colors, turns) : std::nullopt;
        },
        [&viewModel, &cache, generation, level, lent](std::optional<TransformPreviewCache::Backdrop> backdrop) {
            if (generation != cache.generation || cache.pendingLevel != level)
                return;
            cache.pendingLevel.reset();
            // Taken back, it is asked for again at the next paint.
            if (!lent->wasReclaimed())
                tookTransformBackdrop(cache, std::move(backdrop));
            redrawTransformPreview(viewModel);
        });
}

// A turn's step as its release lands it: the layers it carries turned
// about the pivot, their pixels and all.
struct TransformStepTurn {
    double degrees = 0;
    QPointF pivot;
};

// The layers `ids` as `document` has them (turned by `turn` when given, from
// the drag's start), each drawn alone, effects and all, at `level`.
std::map<QUuid, TransformPreviewCache::Restyled> restyledLayers(const ImageEditorDocument& document,
                                                                const std::vector<QUuid>& ids,
                                                                std::optional<TransformStepTurn> turn,
                                                                bool onTheirGroupsCanvas, int level,
                                                                const ImageEditorFillLayerColors& colors)
{
    const ScopedFillLayerColors scoped(colors);
    std::map<QUuid, TransformPreviewCache::Restyled> made;
    // Each layer is drawn alone, on the canvas of a document holding it
    // alone turned: the others do not take part.
    ImageEditorDocument turned;
    if (turn)
        turned = document;
    for (const QUuid& id : ids) {
        const std::optional<std::size_t> i = document.layers.indexOf(id);
        if (!i)
            continue;
        if (turn) {
            const std::optional<std::map<QUuid, ImageEditorLayer>> layers =
                rotatedLayers({{id, document.layers[*i]}}, turn->degrees, turn->pivot);
            // One that cannot be turned keeps its start picture turned; the
            // release fails for it alike.
            if (!layers)
                continue;
            turned.layers.assign(*i, layers->at(id));
        }
        const ImageEditorDocument& drawn = turn ? turned : document;
        const ImageEditorLayer& layer = drawn.layers[*i];
        const QRect bounds = renderedBounds(layer, document.globalLightAngle).toAlignedRect();
        MovePreviewLayersPicture picture =
            bounds.isEmpty() ? MovePreviewLayersPicture{}
                             : movePreviewLayersPicture(drawn, {id}, bounds, onTheirGroupsCanvas, level);
        made.insert_or_assign(id, TransformPreviewCache::Restyled{std::move(picture.image), picture.at, layer.frame,
                                                                  turn ? turn->degrees : 0, level});
    }
    return made;
}

// Whether the picture of `layer`, one the drag draws again, shows it as it
// is now at the backdrop's level.
bool isRestyledCurrent(const TransformPreviewCache& cache, const ImageEditorLayer& layer)
{
    const auto made = cache.restyled.find(layer.id);
    // Turned either way about its centre, a layer takes the same frame.
    return made != cache.restyled.end() && made->second.frame == layer.frame
           && made->second.level == cache.backdrop->parts.level
           && (!cache.rotates || made->second.degrees == cache.degrees);
}

// Draws again the transformed layers whose pictures do not show them as
// `document` has them (a turn's, as its release will land them): at once
// when small, otherwise on a worker.
void askForRestyledLayers(ImageEditorViewModel& viewModel, TransformPreviewCache& cache,
                          const ImageEditorDocument& document)
{
    const int level = cache.backdrop->parts.level;
    std::vector<QUuid> stale;
    qint64 work = 0;
    for (const auto& [id, started] : cache.backdrop->startImages) {
        const std::optional<std::size_t> i = document.layers.indexOf(id);
        if (!started.drawnAgain || !i)
            continue;
        const ImageEditorLayer& layer = document.layers[*i];
        if (isRestyledCurrent(cache, layer))
            continue;
        stale.push_back(id);
        // Its effects read its pixels several times over; a turn reads them
        // once more.
        const QRectF bounds = renderedBounds(layer, document.globalLightAngle);
        work += (cache.rotates ? 5 : 4) * qint64(bounds.width()) * qint64(bounds.height());
    }
    if (stale.empty())
        return;
    const bool onTheirGroupsCanvas = cache.backdrop->parts.group.has_value();
    // A turn's steps leave the pixels as they began: its layers are turned
    // here from the drag's start, as its release turns them.
    const std::optional<TransformStepTurn> turn =
        cache.rotates ? std::optional(TransformStepTurn{cache.degrees, cache.pivot}) : std::nullopt;
    const ImageEditorDocument& from = cache.rotates ? *cache.start : document;
    if (work <= pixelsWorkedInAFrame) {
        for (auto& [id, made] :
             restyledLayers(from, stale, turn, onTheirGroupsCanvas, level, transformFillColors(viewModel)))
            cache.restyled.insert_or_assign(id, std::move(made));
        return;
    }
    if (cache.restylePending)
        return;
    cache.restylePending = true;
    const quint64 generation = cache.generation;
    ImageEditorWorkerPools::readThenLand(
        &cache,
        [lent = ImageEditorLentDocument::lend(from), stale, turn, onTheirGroupsCanvas, level,
         colors = transformFillColors(viewModel)] {
            const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
            std::map<QUuid, TransformPreviewCache::Restyled> made;
            if (reading)
                made = restyledLayers(reading->document(), stale, turn, onTheirGroupsCanvas, level, colors);
            if (lent->wasReclaimed())
                made.clear();
            return made;
        },
        [&viewModel, &cache, generation](std::map<QUuid, TransformPreviewCache::Restyled> made) {
            if (generation != cache.generation)
                return;
            cache.restylePending = false;
            for (auto& [id, picture] : made)
                cache.restyled.insert_or_assign(id, std::move(picture));
            cache.picture.reset();
            redrawTransformPreview(viewModel);
        });
}

// Where a picture that covered `bounds` goes when the frame `from` is
// scaled to `to`: its parts outside the frame (text's, a stroke's) scaled
// with it.
QRectF resizedBounds(const QRectF& bounds, const QRectF& from, const QRectF& to)
{
    if (!(from.width() > 0) || !(from.height() > 0))
        return to;
    const double sx = to.width() / from.width();
    const double sy = to.height() / from.height();
    return QRectF(to.left() + (bounds.left() - from.left()) * sx, to.top() + (bounds.top() - from.top()) * sy,
                  bounds.width() * sx, bounds.height() * sy);
}

// The backdrop with the transformed layers drawn between: a rotation turns
// their start frames about the pivot; a resize draws them into the frames
// `document` gives them.
QImage laidTransformPicture(const ImageEditorViewModel& viewModel, TransformPreviewCache& cache,
                            const ImageEditorDocument& document)
{
    ++transformPicturesLaidCount;
    const ImageEditorLayerBackdrop& backdrop = cache.backdrop->parts;
    const int step = 1 << backdrop.level;
    const QRect whole = backdrop.below.rect();
    const std::optional<QRect> within =
        backdrop.level == 0 ? std::optional(shownCanvasPixels(viewModel, whole)) : std::nullopt;
    const auto turnBy = [&](double degrees) {
        QTransform turn;
        if (cache.rotates)
            turn.translate(cache.pivot.x(), cache.pivot.y())
                .rotate(degrees)
                .translate(-cache.pivot.x(), -cache.pivot.y());
        return turn;
    };
    const QTransform turn = turnBy(cache.degrees);
    // A layer drawn again for the step is laid as it was drawn, on the
    // level's pixels; one drawn for an earlier turn is turned on by the rest
    // until it is drawn again.
    struct Drawn {
        const QImage* image;
        QRectF frame;
        double opacity;
        std::optional<QPoint> laidAt;
        QTransform turn;
    };
    std::vector<Drawn> drawn;
    QRectF covered;
    const ImageEditorDocumentLayers& startLayers = cache.start->layers;
    // A group scaled whole is drawn as one picture, mapped as its largest
    // layer's frame is: a group's own frame may be any rectangle, and the
    // steps keep each frame a pixel wide at least.
    const ImageEditorLayer* scaleGuide = nullptr;
    double guideArea = 0;
    for (const std::size_t i : startLayers.indicesOf(cache.layerIDs)) {
        const QRectF f = RectMath::standardized(startLayers[i].frame);
        if (!startLayers[i].isGroup() && (!scaleGuide || f.width() * f.height() > guideArea)) {
            scaleGuide = &startLayers[i];
            guideArea = f.width() * f.height();
        }
    }
    for (const std::size_t i : startLayers.indicesOf(cache.layerIDs)) {
        const ImageEditorLayer& layer = startLayers[i];
        const std::optional<std::size_t> now = document.layers.indexOf(layer.id);
        if (!layer.isVisible || !now)
            continue;
        const auto started = cache.backdrop->startImages.find(layer.id);
        if (started == cache.backdrop->startImages.end())
            continue;
        // Until it is first drawn again, its picture as the drag began is
        // scaled with it.
        if (const auto again = cache.restyled.find(layer.id);
            started->second.drawnAgain && again != cache.restyled.end() && again->second.level == backdrop.level) {
            const TransformPreviewCache::Restyled& made = again->second;
            const QRectF madeFrame(QPointF(made.at) * step, QSizeF(made.image.size()) * step);
            if (!cache.rotates || made.degrees == cache.degrees) {
                drawn.push_back({&made.image, QRectF(), 1, made.at, {}});
                covered |= madeFrame;
            } else {
                const QTransform rest = turnBy(cache.degrees - made.degrees);
                drawn.push_back({&made.image, madeFrame, 1, std::nullopt, rest});
                covered |= rest.mapRect(madeFrame);
            }
            continue;
        }
        const ImageEditorLayer* mapped = layer.isGroup() ? scaleGuide : &layer;
        const std::optional<std::size_t> mappedNow = mapped == &layer ? now
                                                     : mapped         ? document.layers.indexOf(mapped->id)
                                                                      : std::nullopt;
        if (!mappedNow)
            continue;
        const QRectF frame = cache.rotates
                                 ? started->second.bounds
                                 : resizedBounds(started->second.bounds, RectMath::standardized(mapped->frame),
                                                 RectMath::standardized(document.layers[*mappedNow].frame));
        drawn.push_back({&started->second.image, frame, started->second.opacity, std::nullopt, turn});
        covered |= turn.mapRect(frame);
    }
    QRect placed = QRectF(covered.topLeft() / step, covered.size() / step).toAlignedRect().intersected(whole);
    if (within)
        placed = placed.intersected(*within);
    QImage middle;
    if (!placed.isEmpty()) {
        const QTransform scaled =
            QTransform::fromTranslate(-placed.left(), -placed.top()).scale(1.0 / step, 1.0 / step);
        // The first layer drawn whole onto the cleared picture is the turn
        // or scale our own kernel lays, byte for byte as the painter would,
        // in bands on our helpers: the painter's draw of a 4096² layer's
        // picture held the window's thread for most of a frame at each step.
        std::size_t painted = 0;
        if (!drawn.empty() && !drawn.front().laidAt && drawn.front().opacity == 1
            && backdrop.below.format() == workingFormat) {
            const Drawn& layer = drawn.front();
            if (std::optional<QImage> turned =
                    smoothlyTurnedBitmap(*layer.image, placed.size(), layer.turn * scaled, layer.frame)) {
                middle = std::move(*turned);
                painted = 1;
            }
        }
        if (middle.isNull()) {
            middle = QImage(placed.size(), backdrop.below.format());
            middle.fill(Qt::transparent);
        }
        if (painted < drawn.size()) {
            QPainter painter(&middle);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            // Each draw, scaled or turned or not, would go to Qt's global
            // pool in pieces, the window's thread waiting for them behind
            // the workers drawing the step's layers again: in bands of the
            // picture's rows (each draw a few spans a row) it draws them
            // itself.
            paintInRowBandsOnTheWindowsThread(painter, QRectF(middle.rect()), 3, [&] {
                for (std::size_t i = painted; i < drawn.size(); ++i) {
                    const Drawn& layer = drawn[i];
                    painter.setOpacity(layer.opacity);
                    if (layer.laidAt) {
                        painter.setTransform(QTransform::fromTranslate(-placed.left(), -placed.top()));
                        painter.drawImage(*layer.laidAt, *layer.image);
                    } else {
                        painter.setTransform(layer.turn * scaled);
                        painter.drawImage(layer.frame, *layer.image);
                    }
                }
            });
        }
    }
    return laidOverLayerBackdrop(backdrop, middle, placed.topLeft(), within);
}

// The transformed layers' frames as `document` has them.
std::vector<QRectF> transformedFrames(const TransformPreviewCache& cache, const ImageEditorDocument& document)
{
    std::vector<QRectF> frames;
    for (const std::size_t i : document.layers.indicesOf(cache.layerIDs))
        frames.push_back(document.layers[i].frame);
    return frames;
}

// Whether the picture last laid shows the transformed layers as `document`
// has them, at the backdrop's level, over `shown` (the canvas pixels in
// view at full size, else empty), each layer drawn again as it is now.
bool picturesTheLatestStep(const TransformPreviewCache& cache, const ImageEditorDocument& document, const QRect& shown)
{
    if (!cache.picture || !cache.backdrop || cache.pictureLevel != cache.backdrop->parts.level
        || cache.pictureDegrees != cache.degrees || cache.pictureFrames != transformedFrames(cache, document)
        || (!shown.isEmpty() && !cache.pictureShown.contains(shown)))
        return false;
    return std::ranges::all_of(cache.backdrop->startImages, [&](const auto& entry) {
        const std::optional<std::size_t> i = document.layers.indexOf(entry.first);
        return !entry.second.drawnAgain || !i || isRestyledCurrent(cache, document.layers[*i]);
    });
}

// After the drag: its last picture, made again for the document it left,
// handed to stand for that document as a finished move drag's does (or,
// before its backdrop landed, the composite it began with). Nothing when
// the drag changed nothing or was taken back, or the document's composite
// is there.
std::optional<PlatformImage> settledTransformPicture(ImageEditorViewModel& viewModel, TransformPreviewCache& cache,
                                                     int level)
{
    if (cache.layerIDs.empty())
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const bool transformed = std::ranges::any_of(cache.start->layers.indicesOf(cache.layerIDs), [&](std::size_t i) {
        const ImageEditorLayer& layer = cache.start->layers[i];
        const std::optional<std::size_t> now = document.layers.indexOf(layer.id);
        return now && document.layers[*now].frame != layer.frame;
    });
    std::optional<PlatformImage> picture;
    // A drag released before its first picture was laid showed the
    // composite it began with throughout: that stands on.
    const bool pictured = cache.pictureLevel >= 0 || !cache.startComposite;
    if (transformed && pictured && cache.backdrop && cache.backdrop->parts.level <= level
        && !viewModel.cachedCurrentImage) {
        askForRestyledLayers(viewModel, cache, document);
        const ImageEditorLayerBackdrop& parts = cache.backdrop->parts;
        QRect laid = parts.level == 0 ? shownCanvasPixels(viewModel, parts.below.rect()) : QRect();
        // The last step's picture shows what the drag left (a turn lands the
        // frames its steps wrote): laid again, it took the turn after the
        // release some 15 ms of a 4096² canvas.
        if (picturesTheLatestStep(cache, document, laid)) {
            picture = cache.picture;
            laid = cache.pictureShown;
        } else {
            picture = PlatformImage(laidTransformPicture(viewModel, cache, document));
        }
        if (!standForLayerMoveSettling(viewModel, *picture, parts.level, laid))
            picture.reset();
    } else if (transformed && cache.startComposite && !viewModel.cachedCurrentImage) {
        // Released before its backdrop landed (or before a picture was laid
        // of it), the drag showed the composite it began with: that stands a
        // moment longer rather than the window stop while the whole document
        // is composited where it changed.
        picture = cache.startComposite;
        if (!standForLayerMoveSettling(viewModel, *picture, std::max(level, cache.startLevel), cache.startLaid))
            picture.reset();
    }
    cache.drop();
    return picture;
}

// Whether a resize or rotation drag runs; the first look at one begins its
// picture's state, from the document as the drag began.
bool followTransformDrag(ImageEditorViewModel& viewModel, TransformPreviewCache& cache)
{
    const ImageEditorLiveEditState& live = viewModel.liveEdit;
    // A paragraph text box's drag reshapes its box: its type is drawn again.
    const bool resizes = !live.resizingLayerIDs.empty() && live.resizingOriginalParagraphTextContents.empty();
    const bool rotates = !live.rotatingLayerIDs.empty() && live.rotatingOriginalTransformFrame;
    if (!resizes && !rotates)
        return false;
    const std::set<QUuid>& ids = rotates ? live.rotatingLayerIDs : live.resizingLayerIDs;
    if (cache.layerIDs != ids || cache.rotates != rotates) {
        cache.drop();
        cache.layerIDs = ids;
        cache.rotates = rotates;
        cache.start = transformStartDocument(viewModel, rotates);
        cache.wholeComposite = !cache.start;
        cache.startComposite = viewModel.cachedCurrentImage;
        cache.startLevel = 0;
        cache.startLaid = QRect();
        if (!cache.startComposite) {
            // Begun while the composite is made on a worker: made here, it
            // would stop the window for what the worker takes.
            if (std::optional<StandingPicture> standing = pictureStandingForTheDocument(viewModel)) {
                cache.startComposite = std::move(standing->image);
                cache.startLevel = standing->level;
                cache.startLaid = standing->laid;
            }
        }
    }
    if (rotates) {
        cache.degrees = live.rotatingPreviewDegrees.get().value_or(0);
        cache.pivot =
            live.rotatingReferencePoint.value_or(RectMath::standardized(*live.rotatingOriginalTransformFrame).center());
    }
    return true;
}

} // namespace

std::int64_t transformPicturesLaid() { return transformPicturesLaidCount; }

bool compositeStoodInFor(ImageEditorViewModel& viewModel)
{
    if (viewModel.cachedCurrentImage)
        return false;
    TransformPreviewCache& cache = TransformPreviewCache::of(viewModel);
    if (canvasTakesOverAFrame(viewModel.document.get().canvasSize)) {
        if (followTransformDrag(viewModel, cache))
            return !cache.wholeComposite && (cache.backdrop || cache.startComposite);
        // Ended since the canvas last drew (by the release's write, or by a
        // turn the stroke after it landed): its last picture is handed over
        // now, as the canvas's next paint would hand it over, rather than be
        // lost to a reader that composites the document first.
        if (!cache.layerIDs.empty() && cache.finestAskedLevel != std::numeric_limits<int>::max())
            (void)settledTransformPicture(viewModel, cache, cache.finestAskedLevel);
    }
    return compositeComingFromAWorker(viewModel);
}

bool transformPreviewShowsTheLatestStep(ImageEditorViewModel& viewModel)
{
    TransformPreviewCache& cache = TransformPreviewCache::of(viewModel);
    if (!followTransformDrag(viewModel, cache) || cache.wholeComposite || !cache.backdrop)
        return false;
    const ImageEditorDocument& document = viewModel.document.get();
    return std::ranges::all_of(cache.backdrop->startImages, [&](const auto& entry) {
        const std::optional<std::size_t> i = document.layers.indexOf(entry.first);
        return !entry.second.drawnAgain || !i || isRestyledCurrent(cache, document.layers[*i]);
    });
}

std::optional<PlatformImage> layerTransformPreviewImage(ImageEditorViewModel& viewModel, int level)
{
    level = std::max(level, 0);
    TransformPreviewCache& cache = TransformPreviewCache::of(viewModel);
    if (!followTransformDrag(viewModel, cache))
        return settledTransformPicture(viewModel, cache, level);
    cache.finestAskedLevel = std::min(cache.finestAskedLevel, level);
    if (!cache.wholeComposite)
        askForTransformBackdrop(viewModel, cache, level);
    if (cache.wholeComposite)
        return std::nullopt;
    if (!cache.backdrop)
        return cache.startLevel <= level ? cache.startComposite : std::nullopt;
    // Its backdrop landed after the release, while the turn or the group
    // masks it ends with are made: the composite it began with, shown at the
    // release, stands on rather than a first picture laid in a turn of its
    // own (some 20 ms of a 4096² canvas) for the moment until they land.
    if (cache.pictureLevel < 0 && (isLayerTurnBeingMade(viewModel) || areGroupMasksBeingMapped(viewModel)))
        return cache.startLevel <= level ? cache.startComposite : std::nullopt;
    // A paint that shows the same step draws the same picture.
    const ImageEditorDocument& document = viewModel.document.get();
    askForRestyledLayers(viewModel, cache, document);
    std::vector<QRectF> frames = transformedFrames(cache, document);
    const ImageEditorLayerBackdrop& parts = cache.backdrop->parts;
    const QRect shown = parts.level == 0 ? shownCanvasPixels(viewModel, parts.below.rect()) : QRect();
    if (!cache.picture || cache.pictureFrames != frames || cache.pictureDegrees != cache.degrees
        || cache.pictureLevel != parts.level || (!shown.isEmpty() && !cache.pictureShown.contains(shown))) {
        cache.picture = PlatformImage(laidTransformPicture(viewModel, cache, document));
        cache.pictureFrames = std::move(frames);
        cache.pictureDegrees = cache.degrees;
        cache.pictureLevel = parts.level;
        cache.pictureShown = shown;
    }
    return cache.picture;
}

} // namespace nilt
