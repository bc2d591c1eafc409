/*
 * Builds the ghost of the clone source that is shown over the canvas before a stroke.
 * cloneStampOverlayPreview checks whether a ghost may show, gets the source picture and fills in
 * the geometry, opacity and blending from the active slot. The picture is the layer's own bitmap,
 * the view model's cached one, or a fresh one made at once or, for a large canvas, on a worker.
 * The worker's picture lands in that same cache and announces a change, so a later call finds it
 * there. Until then there is no ghost.
 */
#include "paint/ImageEditorCloneStampOverlayPreview.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorLentDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"

#include <QObject>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nilt {
namespace {

// Compares exactly, where QPointF's own comparison is approximate and would take two very close
// points for the same one.
bool samePoint(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

// Leaves out groups, adjustment, filter, fill, text and shape layers, so the ghost shows only for
// what remains.
bool isClonedLayerKind(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer() && !layer.isSolidColorFillLayer()
           && !layer.isPatternFillLayer() && !layer.isGradientFillLayer() && !layer.isTextLayer()
           && !layer.isShapeLayer();
}

// A layer whose working-format pixels lie one to one over the whole canvas
// is its own picture on the canvas: drawn there it would be a copy of the
// same bytes, a canvas-sized one on every redraw after an edit. Shared for
// the redraw alone, never cached, so a write in place after it copies
// nothing.
std::optional<PlatformImage> layerBitmapAsCanvas(const ImageEditorLayer& layer, QSizeF canvasSize)
{
    const QImage& bitmap = layer.image.bitmap;
    // Each condition is needed for the bitmap to stand in for a rendered canvas: the working
    // format, a frame that covers the canvas exactly, and as many pixels as the canvas has points.
    // A layer scaled to fill the canvas passes the frame test but fails the size test.
    if (!layer.image.hasBitmap() || bitmap.format() != workingFormat
        || !RectMath::equal(layer.frame, QRectF(QPointF(0, 0), canvasSize)) || bitmap.width() != canvasSize.width()
        || bitmap.height() != canvasSize.height())
        return std::nullopt;
    return PlatformImage(canvasSize, bitmap);
}

} // namespace

// Follows one source point to its place in the ghost: back by the sampling offset, then scaled,
// flipped and rotated about the reference. With offset (100, 0), reference (20, 40), a horizontal
// flip, horizontal scale 2, vertical scale 1 and 90 degrees, (130, 50) moves to (30, 50), lies
// (10, 10) from the reference, becomes (-20, 10), turns to (-10, -20) and ends at (10, 20).
QPointF ImageEditorCloneStampOverlayGeometry::overlayPoint(QPointF sourceCanvasPoint) const
{
    const double fx = flipsHorizontally ? -1 : 1;
    const double fy = flipsVertically ? -1 : 1;
    const double theta = rotationDegrees * std::numbers::pi / 180;
    const QPointF p(sourceCanvasPoint.x() - canvasOffset.width(), sourceCanvasPoint.y() - canvasOffset.height());
    const QPointF q = p - destinationReference;
    const QPointF scaled(fx * horizontalScale * q.x(), fy * verticalScale * q.y());
    const QPointF rotated(scaled.x() * std::cos(theta) - scaled.y() * std::sin(theta),
                          scaled.x() * std::sin(theta) + scaled.y() * std::cos(theta));
    return destinationReference + rotated;
}

// The same flip, scale and rotation as overlayPoint, but without the sampling offset. The two
// agree only when the picture is first moved by minus canvasOffset, so a change to one has to be
// made in the other.
QTransform ImageEditorCloneStampOverlayGeometry::placementTransform() const
{
    const double fx = flipsHorizontally ? -1 : 1;
    const double fy = flipsVertically ? -1 : 1;
    // QTransform composes right to left in the order written: translate to
    // the reference, rotate, scale, translate back.
    QTransform transform;
    transform.translate(destinationReference.x(), destinationReference.y());
    transform.rotateRadians(rotationDegrees * std::numbers::pi / 180);
    transform.scale(fx * horizontalScale, fy * verticalScale);
    transform.translate(-destinationReference.x(), -destinationReference.y());
    return transform;
}

// Numbers compared here directly must match exactly, so the smallest change of offset, scale or
// angle counts as a new geometry. A NaN in one of them makes a geometry unequal even to itself.
bool operator==(const ImageEditorCloneStampOverlayGeometry& a, const ImageEditorCloneStampOverlayGeometry& b)
{
    return a.canvasOffset.width() == b.canvasOffset.width() && a.canvasOffset.height() == b.canvasOffset.height()
           && samePoint(a.destinationReference, b.destinationReference) && RectMath::equal(a.targetFrame, b.targetFrame)
           && a.horizontalScale == b.horizontalScale && a.verticalScale == b.verticalScale
           && a.flipsHorizontally == b.flipsHorizontally && a.flipsVertically == b.flipsVertically
           && a.rotationDegrees == b.rotationDegrees;
}

QPainter::CompositionMode compositingBlendMode(ImageEditorCloneStampOverlayBlendMode mode)
{
    switch (mode) {
    case ImageEditorCloneStampOverlayBlendMode::darken:
        return QPainter::CompositionMode_Darken;
    case ImageEditorCloneStampOverlayBlendMode::lighten:
        return QPainter::CompositionMode_Lighten;
    case ImageEditorCloneStampOverlayBlendMode::difference:
        return QPainter::CompositionMode_Difference;
    // Normal leaves the switch for the source-over below. With no default label, a compiler that
    // checks enum switches can point out a mode added later.
    case ImageEditorCloneStampOverlayBlendMode::normal:
        break;
    }
    return QPainter::CompositionMode_SourceOver;
}

QRectF ImageEditorCloneStampOverlayPreview::BrushClip::rect() const
{
    // The square around the brush is at least one unit wide, and a diameter that is not finite
    // also gives one. Diameter 40 at (100, 60) gives the rectangle from (80, 40) to (120, 80).
    const double side = std::isfinite(diameter) ? std::max(diameter, 1.0) : 1.0;
    return {center.x() - side / 2, center.y() - side / 2, side, side};
}

namespace {

// The canvas-sized picture the clone stamp samples for `layer` in
// `document`: of values alone, for a worker as for the window.
std::optional<PlatformImage> cloneStampSourcePicture(const ImageEditorDocument& document, const ImageEditorLayer& layer,
                                                     ImageEditorCloneSampleSource source, bool ignoresAdjustments)
{
    std::optional<PlatformImage> image;
    if (source == ImageEditorCloneSampleSource::currentLayer) {
        // The layer's own pixels only: no mask, effects or opacity, as a
        // stroke on that layer samples them.
        image = ImageEditorViewModel::renderImage(document.canvasSize, [&](QPainter& painter, const QRectF&) {
            if (!layer.image.hasBitmap())
                return;
            // Source mode writes the layer's pixels with their alpha as they are, instead of
            // blending them with what the canvas holds.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(layer.frame, layer.image.bitmap);
        });
    } else {
        const auto ids = sampledLayerIDs(document,
                                         source == ImageEditorCloneSampleSource::allVisible
                                             ? ImageEditorColorSamplerSource::composite
                                             : ImageEditorColorSamplerSource::currentAndBelow,
                                         ignoresAdjustments);
        // No list and an empty list both mean there is nothing to sample, so no canvas is rendered
        // for them.
        if (!ids || ids->empty())
            return std::nullopt;
        image = renderedImageLimitedTo(document, *ids);
    }
    if (!image || !image->hasBitmap())
        return std::nullopt;
    return image;
}

// The clone stamp's picture of a large canvas, made on a worker from the
// document lent to it, one at a time, and kept as the view model's cache
// as it lands on the document it was made of; the canvas then draws again
// and the ghost shows (or asks again, of the document as it stands). A
// child of the view model.
class CloneStampSourceOnAWorker : public QObject {
public:
    // The object name is the key by which of() finds the helper again. The class has no Q_OBJECT,
    // so its type alone would not tell it from the view model's other children.
    explicit CloneStampSourceOnAWorker(ImageEditorViewModel& viewModel) : QObject(&viewModel) { setObjectName(name()); }
    static QString name() { return QStringLiteral("nilt.cloneStampSourceOnAWorker"); }
    static CloneStampSourceOnAWorker& of(ImageEditorViewModel& viewModel)
    {
        if (auto* found = viewModel.findChild<CloneStampSourceOnAWorker*>(name(), Qt::FindDirectChildrenOnly))
            return *found;
        // Owned by its parent, the view model, so the returned reference is good for as long as
        // the model lives.
        return *new CloneStampSourceOnAWorker(viewModel);
    }

    void ask(const ImageEditorLayer& layer, ImageEditorCloneSampleSource source, bool ignoresAdjustments)
    {
        ImageEditorViewModel& model = viewModel();
        // The stamp ties the request to the document as it stands now. After an edit the key
        // differs, so an earlier empty result no longer blocks a new request.
        const Key key{source, layer.id, ignoresAdjustments, documentStamp(model)};
        // Nothing to sample there: asking again would make nothing again.
        if (making || (madeNothing && *madeNothing == key))
            return;
        // A request that comes while a picture is being made is dropped, not queued. The redraw
        // announced at the landing asks again with the values current by then.
        making = true;
        // Read here, before the work is handed over, so the worker gets plain values and does not
        // reach into the view model.
        const ImageEditorFillLayerColors colors{model.colors.foregroundColor.get(), model.colors.backgroundColor.get()};
        // Lent, as the samplers' document is: a stroke begun meanwhile takes
        // its layer back instead of copying it, and the picture is asked for
        // again.
        const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(model.document.get());
        ImageEditorWorkerPools::readThenLand(
            this,
            [lent, colors, key]() -> std::optional<PlatformImage> {
                const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                if (!reading)
                    return std::nullopt;
                const ImageEditorDocument& document = reading->document();
                // Looked up by id in the lent document, because the worker must not hold on to the
                // caller's layer reference.
                const auto layer = std::ranges::find(document.layers, key.layerID, &ImageEditorLayer::id);
                if (layer == document.layers.end())
                    return std::nullopt;
                // Puts the captured colors in force for the rendering in this scope, where fill
                // layers may need them.
                const ScopedFillLayerColors scoped(colors);
                return cloneStampSourcePicture(document, *layer, key.source, key.ignoresAdjustments);
            },
            [this, lent, key](std::optional<PlatformImage> image) {
                // Lowered before the change is announced, or the redraw that follows would find a
                // picture still in the making and its request would be dropped.
                making = false;
                ImageEditorViewModel& model = viewModel();
                // Both tests matter. The stamp rejects a picture of a document edited since, and
                // the reclaim test keeps a result cut short by a stroke from being recorded as
                // nothing to sample.
                if (documentStamp(model) == key.stamp && !lent->wasReclaimed()) {
                    if (image)
                        model.cachedCloneStampOverlaySource = ImageEditorCloneStampOverlaySourceCache{
                            key.source, key.layerID, key.ignoresAdjustments, std::move(*image)};
                    else
                        madeNothing = key;
                } else if (image) {
                    ImageEditorHistoryLettingGo::laterWhole(std::move(*image));
                }
                // Announced after every landing, even an empty or outdated one, so that the canvas
                // can ask again. This does not go round forever: for an unchanged document,
                // madeNothing stops the next request.
                model.announceWillChange(model.colors.cloneStampShowsOverlay.group());
            },
            [](std::optional<PlatformImage> image) {
                if (image)
                    ImageEditorHistoryLettingGo::laterWhole(std::move(*image));
            });
    }

private:
    // Names one request: what is sampled, for which layer, and in which state of the document. The
    // first three values also label the cached picture.
    struct Key {
        ImageEditorCloneSampleSource source;
        QUuid layerID;
        bool ignoresAdjustments;
        ImageEditorDocumentStamp stamp;

        friend bool operator==(const Key&, const Key&) = default;
    };

    // The cast holds because the only constructor takes a view model and makes it the parent; the
    // object must not be given another parent.
    ImageEditorViewModel& viewModel() const { return *static_cast<ImageEditorViewModel*>(parent()); }

    bool making = false;
    // The last request that landed with no picture on an unchanged document. Only an equal request
    // is refused, so another layer, source or stamp is tried afresh.
    std::optional<Key> madeNothing;
};

} // namespace

// Tries the cheapest way first: the layer's own bitmap, then the cache, then a new picture. An
// empty result can mean nothing to sample or a picture still on its way from the worker.
std::optional<PlatformImage> cloneStampOverlaySourceImage(ImageEditorViewModel& viewModel,
                                                          const ImageEditorLayer& layer)
{
    const ImageEditorCloneSampleSource source = viewModel.colors.cloneStampSampleSource.get();
    const ImageEditorDocument& document = viewModel.document.get();
    if (source == ImageEditorCloneSampleSource::currentLayer)
        if (std::optional<PlatformImage> own = layerBitmapAsCanvas(layer, document.canvasSize))
            return own;
    const bool ignoresAdjustments = viewModel.colors.cloneStampIgnoresAdjustmentLayers.get();
    // The match covers the source, the layer and the adjustments switch but not the document's
    // state, so an edit has to drop the cache for its result to show.
    if (const auto& cache = viewModel.cachedCloneStampOverlaySource;
        cache && cache->sampleSource == source && cache->layerID == layer.id
        && cache->ignoresAdjustmentLayers == ignoresAdjustments)
        return cache->image;
    // Made here, a large canvas's picture (the layers composited, or a layer
    // drawn into a canvas-sized bitmap) would hold the window's turn after
    // every edit, its undo and its redo: the ghost shows as it lands.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(document.canvasSize)) {
        CloneStampSourceOnAWorker::of(viewModel).ask(layer, source, ignoresAdjustments);
        return std::nullopt;
    }
    std::optional<PlatformImage> image = cloneStampSourcePicture(document, layer, source, ignoresAdjustments);
    if (!image)
        return std::nullopt;
    // Only a picture is cached. An empty result made here is not remembered, so the next call
    // tries again.
    viewModel.cachedCloneStampOverlaySource =
        ImageEditorCloneStampOverlaySourceCache{source, layer.id, ignoresAdjustments, *image};
    return image;
}

// The refusals that cost little come first. The picture is asked for only once the switches, the
// source point and the layer have passed, since asking may render a canvas or start the worker.
std::optional<ImageEditorCloneStampOverlayPreview>
cloneStampOverlayPreview(ImageEditorViewModel& viewModel, bool isPainting, std::optional<QPointF> brushCenter,
                         std::optional<double> brushDiameter, QPointF destinationReference)
{
    const ImageEditorColorState& colors = viewModel.colors;
    if (!colors.cloneStampShowsOverlay.get())
        return std::nullopt;
    if (colors.cloneStampOverlayAutoHidesWhilePainting.get() && isPainting)
        return std::nullopt;
    if (viewModel.readouts.isEditingLayerMask.get())
        return std::nullopt;
    const std::optional<QPointF> sourcePoint = colors.cloneSourcePoint();
    if (!sourcePoint)
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const auto selectedIndex = document.selectedLayerIndex();
    if (!selectedIndex)
        return std::nullopt;
    const ImageEditorLayer layer = document.layers[std::size_t(*selectedIndex)];
    // Locks are looked up through the hierarchy, so a layer inside a locked group shows no ghost
    // either.
    if (!isClonedLayerKind(layer) || document.arePixelsLockedInHierarchy(layer))
        return std::nullopt;
    const auto sourceCanvas = cloneStampOverlaySourceImage(viewModel, layer);
    if (!sourceCanvas)
        return std::nullopt;
    // The ghost is confined to the part of the layer that lies on the canvas. A layer wholly
    // outside it has none.
    const auto targetFrame =
        RectMath::intersection(layer.frame, QRectF(QPointF(0, 0), viewModel.document.get().canvasSize));
    if (!targetFrame || RectMath::isEmpty(*targetFrame))
        return std::nullopt;

    // Falls back to a default slot when the active index names none, so the fields below can be
    // read without another check.
    const ImageEditorCloneSourceSlotState slot = [&] {
        const auto& slotStates = colors.cloneSourceSlots.get();
        const qint64 index = colors.activeCloneSourceSlotIndex.get();
        return index >= 0 && index < qint64(slotStates.size()) ? slotStates[std::size_t(index)]
                                                               : ImageEditorCloneSourceSlotState{};
    }();
    ImageEditorCloneStampOverlayPreview preview;
    preview.sourceCanvas = *sourceCanvas;
    // An aligned slot keeps the offset of its earlier stroke, whatever the reference is now.
    // Otherwise the source is laid on the reference: source (300, 200) and reference (120, 80)
    // give the offset (180, 120), which overlayPoint takes off again.
    if (colors.isCloneStampAligned.get() && slot.alignedCanvasOffset)
        preview.geometry.canvasOffset = *slot.alignedCanvasOffset;
    else
        preview.geometry.canvasOffset =
            QSizeF(sourcePoint->x() - destinationReference.x(), sourcePoint->y() - destinationReference.y());
    preview.geometry.destinationReference = destinationReference;
    preview.geometry.targetFrame = *targetFrame;
    // The slot and the options hold percent while the preview holds factors, so 150 becomes 1.5
    // here and an opacity of 50 becomes 0.5 below.
    preview.geometry.horizontalScale = slot.horizontalScalePercent / 100;
    preview.geometry.verticalScale = slot.verticalScalePercent / 100;
    preview.geometry.flipsHorizontally = slot.flipsHorizontally;
    preview.geometry.flipsVertically = slot.flipsVertically;
    preview.geometry.rotationDegrees = slot.rotationDegrees;
    preview.opacity = colors.cloneStampOverlayOpacityPercent.get() / 100;
    preview.invertsColors = colors.cloneStampOverlayInvertsColors.get();
    preview.blendMode = colors.cloneStampOverlayBlendMode.get();
    // Clipping needs both the pointer's place and the brush size. With either one absent the clip
    // stays unset, even when the option is on.
    if (colors.cloneStampOverlayClipsToBrush.get() && brushCenter && brushDiameter)
        preview.brushClip = ImageEditorCloneStampOverlayPreview::BrushClip{*brushCenter, *brushDiameter};
    return preview;
}

} // namespace nilt
