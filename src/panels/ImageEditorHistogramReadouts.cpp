/*
 * Supplies the histogram's summaries and texts for the composite, the selected layer or the
 * selection. A request settles on a usable source, looks for a summary kept in the view model and
 * computes one only where none fits. The composite also has a sample, held by a child object of
 * the view model, that is patched from the recorded writes instead of being taken anew. The const
 * queries foretell which costly step a request would take, so their conditions must stay in step
 * with the lookups in histogramSummary. The keep functions put results made elsewhere into the
 * same caches.
 */
#include "panels/ImageEditorHistogramReadouts.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorReadoutTexts.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/RectMath.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPainter>

#include <cmath>
#include <new>

namespace nilt {
namespace {

using Source = ImageEditorHistogramSource;
using Channel = ImageEditorHistogramChannel;

// The channel's enum name ends the text key, so renaming an enumerator also changes which text is
// looked up.
QString channelTitle(Channel channel)
{
    return L10n::string(QStringLiteral("imageEditor.histogram.channel.") + toString(channel));
}

// Converting NaN or an infinity to an integer is undefined, so such values become 0.
qint64 rounded(double value) { return std::isfinite(value) ? qint64(std::round(value)) : 0; }

// The part of the selection on the canvas in whole pixels; nothing when
// none of it is.
std::optional<QRect> selectionPixelBounds(const ImageEditorDocument& document)
{
    if (!document.selection)
        return std::nullopt;
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    if (!bounds)
        return std::nullopt;
    // The rectangle is standardized before it is widened to whole pixels and cut to the canvas, so
    // the later steps can rely on a width and height that are not negative.
    const std::optional<QRectF> clipped = RectMath::intersection(RectMath::integral(RectMath::standardized(*bounds)),
                                                                 QRectF(QPointF(0, 0), document.canvasSize));
    // Written as "not greater than zero" so that a NaN size is turned down along with an empty
    // one.
    if (!clipped || !(clipped->width() > 0) || !(clipped->height() > 0))
        return std::nullopt;
    return clipped->toRect();
}

// The document's composite inside the selection's bounds with the
// selection's coverage as alpha: unselected pixels are transparent and not
// counted.
QImage selectionImage(const ImageEditorDocument& document, const QImage& documentComposite, QRect bounds)
{
    // The selection is read without a check: callers must first have bounds from
    // selectionPixelBounds, which gives none without a selection.
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(*document.selection, document.canvasSize);
    const QImage composite = toWorkingFormat(documentComposite);
    if (!mask || !mask->isWellFormed() || composite.isNull())
        return {};
    QImage coverage(int(mask->width), int(mask->height), QImage::Format_Alpha8);
    for (int y = 0; y < coverage.height(); ++y)
        std::copy_n(mask->alpha.data() + std::size_t(y) * std::size_t(mask->width), std::size_t(mask->width),
                    coverage.scanLine(y));
    // The composite may have another pixel size than the canvas, so the bounds are scaled and then
    // widened to whole pixels. With a canvas 1000 wide and a composite 500 wide, sx is 0.5, and
    // bounds from x 101 with width 51 become 50.5 to 76, aligned to 50 to 76.
    const double sx = composite.width() / document.canvasSize.width();
    const double sy = composite.height() / document.canvasSize.height();
    const QRect pixels = QRectF(bounds.x() * sx, bounds.y() * sy, bounds.width() * sx, bounds.height() * sy)
                             .toAlignedRect()
                             .intersected(composite.rect());
    if (pixels.isEmpty())
        return {};
    QImage cut = composite.copy(pixels);
    QPainter painter(&cut);
    // DestinationIn keeps the pixels already in the cut and multiplies them by the coverage's
    // alpha; the coverage adds no colour of its own.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // The source rectangle is the same area in mask pixels, as the mask can differ in size from
    // the composite. For a composite 500 wide and a mask 1000 wide, a cut from x 50 with width 26
    // reads the mask from x 100 with width 52.
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(cut.size())), coverage,
                      QRectF(pixels.x() * mask->width / double(composite.width()),
                             pixels.y() * mask->height / double(composite.height()),
                             pixels.width() * mask->width / double(composite.width()),
                             pixels.height() * mask->height / double(composite.height())));
    return cut;
}

// What the composite's histogram counts, kept with the window (a child of
// its view model) beside the composite it was sampled from.
class ImageEditorCompositeHistogramSample final : public QObject {
public:
    static constexpr auto name = QLatin1StringView("nilt.compositeHistogramSample");

    // The view model is the QObject parent and deletes this object; the name set here is what
    // every lookup depends on.
    explicit ImageEditorCompositeHistogramSample(QObject* viewModel) : QObject(viewModel) { setObjectName(name); }

    // Found by its name: without a meta-object of its own, a cast cannot
    // tell it from the view model's other children.
    static ImageEditorCompositeHistogramSample& of(ImageEditorViewModel& viewModel)
    {
        if (QObject* kept = viewModel.findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
            return *static_cast<ImageEditorCompositeHistogramSample*>(kept);
        return *new ImageEditorCompositeHistogramSample(&viewModel);
    }

    // Null until the composite is first sampled, which writesSinceSample takes as nothing to build
    // on.
    QImage sample;
    // The QImage cache key of the composite that `sample` matches. The two must change together,
    // or later writes would patch a sample of another picture.
    qint64 compositeKey = 0;
};

// The composite's summary, sampling again only where the composite was
// written in place since it was last sampled (as the view model records its
// last writes): after a stroke on a large canvas, the blocks the stroke
// reached rather than every pixel.
// The writes that lead from the composite `kept` was sampled from to
// `composite`, in order; whether they do.
bool writesSinceSample(const ImageEditorViewModel& viewModel, const ImageEditorCompositeHistogramSample& kept,
                       const QImage& composite, std::vector<const ImageEditorViewModel::CompositeChange*>& writes)
{
    // Follows the keys as a chain. With a kept key of 10 and changes 7 to 10, 10 to 12 and 12 to
    // 15, the first is skipped and the other two are collected, which leads to a composite of key
    // 15. `writes` must come in empty, and its pointers refer into the view model's list, so they
    // hold only while that list is unchanged.
    for (const ImageEditorViewModel::CompositeChange& change : viewModel.cachedCurrentImageChanges) {
        if (change.fromKey == (writes.empty() ? kept.compositeKey : writes.back()->toKey))
            writes.push_back(&change);
    }
    // An unchanged composite follows with no writes at all, and the caller then resamples nothing.
    const bool follows =
        kept.compositeKey == composite.cacheKey() || (!writes.empty() && writes.back()->toKey == composite.cacheKey());
    return !kept.sample.isNull() && follows;
}

ImageEditorHistogramSummary compositeHistogramSummary(ImageEditorViewModel& viewModel)
{
    const QImage composite = viewModel.currentImage().bitmap;
    ImageEditorCompositeHistogramSample* kept = &ImageEditorCompositeHistogramSample::of(viewModel);
    std::vector<const ImageEditorViewModel::CompositeChange*> writes;
    if (!writesSinceSample(viewModel, *kept, composite, writes)) {
        kept->sample = ImageEditorHistogram::sampled(composite);
    } else {
        // The pixels come from the composite as it is now, not as each write left it, so a
        // rectangle covered by several writes is only read more than once.
        for (const ImageEditorViewModel::CompositeChange* write : writes) {
            for (const QRect& changed : write->rects)
                ImageEditorHistogram::resample(kept->sample, composite, changed);
        }
    }
    // Recorded after a full sampling and after a patch alike, so that the next call's chain starts
    // from this composite.
    kept->compositeKey = composite.cacheKey();
    return ImageEditorHistogram::summarize(kept->sample);
}

} // namespace

bool isHistogramSourceAvailable(const ImageEditorViewModel& viewModel, Source source)
{
    const ImageEditorDocument& document = viewModel.document.get();
    switch (source) {
    case Source::composite:
        return true;
    case Source::selectedLayer: {
        const std::optional<ImageEditorLayer> layer = document.selectedLayer();
        // Adjustment and filter layers are refused, the same rule the colour samplers apply to
        // their selectedLayer source.
        return layer && !layer->isAdjustmentLayer() && !layer->isFilterLayer();
    }
    case Source::selection:
        return selectionPixelBounds(document).has_value();
    }
    return false;
}

Source effectiveHistogramSource(const ImageEditorViewModel& viewModel)
{
    // The choice itself is left as it was, so it takes effect again once its source can be used.
    const Source chosen = viewModel.readouts.selectedHistogramSource.get();
    return isHistogramSourceAvailable(viewModel, chosen) ? chosen : Source::composite;
}

ImageEditorHistogramSummary histogramSummary(ImageEditorViewModel& viewModel, Source source)
{
    switch (source) {
    case Source::composite:
        // There is no key to compare here: a kept summary is used as long as it is there, so it
        // has to be cleared whenever the composite changes.
        if (!viewModel.cachedHistogramSummary)
            viewModel.cachedHistogramSummary = compositeHistogramSummary(viewModel);
        return *viewModel.cachedHistogramSummary;
    case Source::selectedLayer: {
        // Has to come before the id is read: an available source means there is a selected layer.
        if (!isHistogramSourceAvailable(viewModel, source))
            return ImageEditorHistogramSummary::empty();
        const QUuid id = *viewModel.document.get().selectedLayerID;
        // Only the id is compared, so this cannot notice an edit to the same layer; it relies on
        // the cache being dropped with each document change.
        if (const auto& cached = viewModel.cachedSelectedLayerHistogramSummary; cached && cached->layerID == id)
            return cached->summary;
        // The layer's picture refused memory is no clear layer of no pixels:
        // nothing is kept, and the reader hears of the shortage.
        const QImage picture = selectedLayerHistogramPicture(viewModel.document.get(), id);
        // Thrown before anything is cached, so a later call renders the layer again instead of
        // finding an empty summary.
        if (layerHistogramPictureWasRefused(viewModel.document.get(), picture))
            throw std::bad_alloc();
        ImageEditorHistogramSummary summary = histogramSummaryOfPicture(picture);
        viewModel.cachedSelectedLayerHistogramSummary = ImageEditorSelectedLayerHistogramCache{id, summary};
        return summary;
    }
    case Source::selection: {
        // Covers a missing selection as well as one off the canvas, which makes reading the
        // selection below valid.
        if (!selectionPixelBounds(viewModel.document.get()))
            return ImageEditorHistogramSummary::empty();
        const ImageEditorSelection& selection = *viewModel.document.get().selection;
        // Compared by the selection's value; a change to the pixels beneath it does not show here
        // and must clear the cache.
        if (const auto& cached = viewModel.cachedSelectionHistogramSummary; cached && cached->selection == selection)
            return cached->summary;
        ImageEditorHistogramSummary summary =
            selectionHistogramSummary(viewModel.document.get(), viewModel.currentImage().bitmap);
        viewModel.cachedSelectionHistogramSummary = ImageEditorSelectionHistogramCache{selection, summary};
        return summary;
    }
    }
    return ImageEditorHistogramSummary::empty();
}

ImageEditorHistogramSummary histogramSummary(ImageEditorViewModel& viewModel)
{
    return histogramSummary(viewModel, effectiveHistogramSource(viewModel));
}

bool histogramSummaryRendersSelectedLayer(const ImageEditorViewModel& viewModel)
{
    if (effectiveHistogramSource(viewModel) != Source::selectedLayer)
        return false;
    // The same test as the cache lookup in histogramSummary. The id can be read because the source
    // in force is selectedLayer only while a layer is selected.
    const auto& cached = viewModel.cachedSelectedLayerHistogramSummary;
    return !cached || cached->layerID != *viewModel.document.get().selectedLayerID;
}

ImageEditorHistogramSummary selectedLayerHistogramSummary(const ImageEditorDocument& document, const QUuid& layerID)
{
    // Makes no check for a refused picture; a caller that must tell one from an empty layer calls
    // the two halves itself, with layerHistogramPictureWasRefused between them.
    return histogramSummaryOfPicture(selectedLayerHistogramPicture(document, layerID));
}

QImage selectedLayerHistogramPicture(const ImageEditorDocument& document, const QUuid& layerID)
{
    // The layer alone on a clear canvas; a group stands for what it holds.
    return renderedImageLimitedTo(document, ImageEditorLayerIDs{layerID}).bitmap;
}

bool layerHistogramPictureWasRefused(const ImageEditorDocument& document, const QImage& picture)
{
    // The canvas size is attached because the check takes a PlatformImage, not a bare bitmap.
    return compositeWasRefused(document, PlatformImage(document.canvasSize, picture));
}

ImageEditorHistogramSummary histogramSummaryOfPicture(const QImage& picture)
{
    return ImageEditorHistogram::compute(picture);
}

ImageEditorHistogramSummary selectionHistogramSummary(const ImageEditorDocument& document, const QImage& composite)
{
    // Bounds are worked out here too, as this can run without histogramSummary and selectionImage
    // needs them.
    const std::optional<QRect> bounds = selectionPixelBounds(document);
    if (!bounds)
        return ImageEditorHistogramSummary::empty();
    return ImageEditorHistogram::compute(selectionImage(document, composite, *bounds));
}

void keepSelectionHistogramSummary(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                                   ImageEditorHistogramSummary summary)
{
    // Replaces whatever was kept. If the selection has changed meanwhile, the comparison in
    // histogramSummary simply fails to match and a new summary is made.
    viewModel.cachedSelectionHistogramSummary = ImageEditorSelectionHistogramCache{selection, std::move(summary)};
}

void keepSelectedLayerHistogramSummary(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                       ImageEditorHistogramSummary summary)
{
    // A summary for a layer no longer selected is passed over by its id, but one made before an
    // edit to the same layer would be taken as current, so the caller must not hand that in.
    viewModel.cachedSelectedLayerHistogramSummary = ImageEditorSelectedLayerHistogramCache{layerID, std::move(summary)};
}

bool keepsCompositeHistogramSample(const ImageEditorViewModel& viewModel)
{
    // Looks the child up without of(), which would create it and make the answer true from then
    // on.
    return viewModel.findChild<QObject*>(ImageEditorCompositeHistogramSample::name, Qt::FindDirectChildrenOnly);
}

void keepCompositeHistogramSample(ImageEditorViewModel& viewModel, QImage sample, qint64 compositeKey)
{
    // A null sample leaves the earlier sample and key in place, and those may still be brought up
    // to date from the recorded writes.
    if (sample.isNull())
        return;
    ImageEditorCompositeHistogramSample& kept = ImageEditorCompositeHistogramSample::of(viewModel);
    kept.sample = std::move(sample);
    kept.compositeKey = compositeKey;
}

bool histogramSummarySamplesWholeComposite(const ImageEditorViewModel& viewModel)
{
    // Without a made composite the question belongs to histogramSummaryComposites, so the answer
    // here is false.
    if (!viewModel.cachedCurrentImage || viewModel.cachedHistogramSummary
        || effectiveHistogramSource(viewModel) != Source::composite)
        return false;
    const auto* kept = static_cast<const ImageEditorCompositeHistogramSample*>(
        viewModel.findChild<QObject*>(ImageEditorCompositeHistogramSample::name, Qt::FindDirectChildrenOnly));
    std::vector<const ImageEditorViewModel::CompositeChange*> writes;
    // Uses the same chain test as compositeHistogramSummary, so both agree on when patching is
    // enough; the collected writes are discarded.
    return !kept || !writesSinceSample(viewModel, *kept, viewModel.cachedCurrentImage->bitmap, writes);
}

bool histogramSummaryComposites(const ImageEditorViewModel& viewModel)
{
    // Once the composite is held, no source needs to make it.
    if (viewModel.cachedCurrentImage)
        return false;
    switch (effectiveHistogramSource(viewModel)) {
    case Source::composite:
        return !viewModel.cachedHistogramSummary;
    case Source::selectedLayer:
        // The layer is rendered on its own without the composite;
        // histogramSummaryRendersSelectedLayer reports that cost.
        return false;
    case Source::selection: {
        const auto& cached = viewModel.cachedSelectionHistogramSummary;
        // The selection can be read because this source is in force only while part of it lies on
        // the canvas.
        return !cached || cached->selection != *viewModel.document.get().selection;
    }
    }
    return false;
}

QString histogramSelectedChannelAverageText(const ImageEditorViewModel& viewModel,
                                            const ImageEditorHistogramSummary& summary)
{
    const Channel channel = viewModel.readouts.selectedHistogramChannel.get();
    // RGB and luminance have texts of their own; the three single colours share the format below,
    // which names the channel.
    switch (channel) {
    case Channel::rgb:
        return averageText(summary);
    case Channel::luminance:
        return luminanceText(summary);
    case Channel::red:
    case Channel::green:
    case Channel::blue:
        break;
    }
    return L10n::format(QStringLiteral("imageEditor.histogram.selectedChannelAverage"), channelTitle(channel),
                        rounded(ImageEditorHistogram::average(summary, channel)));
}

QString histogramStatisticsText(const ImageEditorViewModel& viewModel, const ImageEditorHistogramSummary& summary)
{
    const Channel channel = viewModel.readouts.selectedHistogramChannel.get();
    // The median goes through rounded() to a whole level, while the standard deviation is passed
    // on with its fraction.
    return L10n::format(QStringLiteral("imageEditor.histogram.statistics"), channelTitle(channel),
                        rounded(ImageEditorHistogram::median(summary, channel)),
                        ImageEditorHistogram::standardDeviation(summary, channel));
}

QString histogramPixelCountText(const ImageEditorHistogramSummary& summary)
{
    return L10n::format(QStringLiteral("imageEditor.histogram.pixelCount"), summary.pixelCount,
                        summary.sampledPixelCount);
}

QString histogramProbeText(const ImageEditorViewModel& viewModel, const ImageEditorHistogramSummary& summary,
                           std::optional<int> probedBin, std::optional<std::pair<int, int>> range)
{
    const Channel channel = viewModel.readouts.selectedHistogramChannel.get();
    // A range that gives no probe falls through to the single bin, and a bin that gives none falls
    // through to the empty text.
    if (range) {
        // The probe's share is a fraction, so 0.25 is shown as 25; the single bin's percentile is
        // scaled the same way.
        if (const auto p = ImageEditorHistogram::rangeProbe(summary, channel, range->first, range->second))
            return L10n::format(QStringLiteral("imageEditor.histogram.rangeProbe"), p->lowerLevel, p->upperLevel,
                                p->count, p->percentage * 100);
    }
    if (probedBin) {
        if (const auto p = ImageEditorHistogram::probe(summary, channel, *probedBin))
            return L10n::format(QStringLiteral("imageEditor.histogram.probe"), p->lowerLevel, p->upperLevel, p->count,
                                p->percentile * 100);
    }
    return L10n::string(QStringLiteral("imageEditor.histogram.probe.empty"));
}

} // namespace nilt
