/*
 * Answers a script's request for the open document's facts, its canvas view and a histogram.
 * documentGetTool builds the whole reply on the calling thread; documentGetDeferredTool first has
 * summarizeOnAWorkerThen fill the view model's cached summary for the chosen source, then runs
 * documentGetTool, which reads the arguments afresh and reports any that are wrong. The caches on
 * the view model link the two steps, so both must choose the source by the same rule. A document
 * stamp taken when the work starts decides whether a worker's summary may be kept.
 */
#include "automation/NiltAutomationDocumentInspection.h"

#include "automation/NiltAutomationArguments.h"
#include "document/ImageEditorLentBitmaps.h"
#include "document/ImageEditorLentDocument.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "editor/ImageEditorDocumentRevision.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "editor/panels/ImageEditorHistogramChannel.h"
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "editor/panels/ImageEditorHistogramSource.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "platform/EnumNames.h"
#include "platform/L10n.h"
#include "platform/Numeric.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QPointer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <utility>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

NiltAutomationCallError invalid(const QString& message) { return NiltAutomationCallError::invalidArgument(message); }

// A named enumeration argument: absent gives nothing; a present value must
// be a string naming a case.
template <typename E>
NiltAutomationResult<std::optional<E>> optionalCaseArgument(const QString& name, const QString& unknownMessage,
                                                            const NiltJSONObject& arguments)
{
    // The two layers tell three outcomes apart: an error for a wrong value, an empty optional for
    // an absent one, and a case for a good one. Callers can apply their own default with value_or,
    // and a refused value never slips into that default.
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    if (!value)
        return std::optional<E>();
    const std::optional<QString> text = value->stringValue();
    if (!text)
        return std::unexpected(invalid(name + u" must be a string"_s));
    const std::optional<E> found = fromString<E>(*text);
    if (!found)
        return std::unexpected(invalid(unknownMessage + *text));
    return found;
}

// The levels bin `index` of `count` bins covers.
int lowerLevelOfBin(std::size_t index, std::size_t count) { return int(index * 256 / count); }

// One below the next bin's first level, so neighbours share no level: with 64 bins, bin 2 covers 2
// * 256 / 64 = 8 through 3 * 256 / 64 - 1 = 11. Multiplying before dividing keeps uneven counts in
// step: with 100 bins, bin 50 starts at 12800 / 100 = 128, where dividing first would give 100.
int upperLevelOfBin(std::size_t index, std::size_t count) { return std::min(int((index + 1) * 256 / count) - 1, 255); }

// The bin a level falls in: with 64 bins, level 10 gives 640 / 256 = 2 and level 255 gives 63.
// `count` must not be zero, since count - 1 would wrap round to the largest size; documentGetTool
// tests for that before it calls.
std::size_t binOfLevel(int level, std::size_t count) { return std::min(std::size_t(level) * count / 256, count - 1); }

// A share from 0 to 1, also where the reply's key is `percentage`: 50 of 200 pixels gives 0.25.
// With no pixels it gives 0, where the division would put NaN into the reply.
double fractionOfPixels(double count, qint64 pixelCount) { return pixelCount > 0 ? count / double(pixelCount) : 0.0; }

// The channel chooses the bin heights, the counts and the plain average, median and standard
// deviation. The figures named for red, green, blue and luminance are reported whatever the
// channel. `range` is placed as given.
NiltJSONObject histogramObject(const ImageEditorHistogramSummary& summary, ImageEditorHistogramSource source,
                               ImageEditorHistogramChannel channel, NiltJSONValue range)
{
    const std::size_t count = summary.bins.size();
    NiltJSONArray heights;
    NiltJSONArray counts;
    NiltJSONArray percentiles;
    NiltJSONArray levelRanges;
    // Adds up the bins so far, the current one included, so a percentile is the share of pixels in
    // its bin or a lower one: counts of 10, 30 and 60 among 100 pixels read 0.1, 0.4 and 1.
    qint64 runningCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ImageEditorHistogramBin& bin = summary.bins[i];
        const qint64 binPixels = ImageEditorHistogram::count(bin, channel);
        runningCount += binPixels;
        // The four arrays grow together in one pass, so an index means the same bin in each of
        // them.
        heights.emplace_back(ImageEditorHistogram::value(bin, channel));
        counts.emplace_back(double(binPixels));
        percentiles.emplace_back(fractionOfPixels(double(runningCount), summary.pixelCount));
        levelRanges.emplace_back(
            NiltJSONObject{{u"lowerLevel"_s, lowerLevelOfBin(i, count)}, {u"upperLevel"_s, upperLevelOfBin(i, count)}});
    }
    return {
        {u"source"_s, toString(source)},
        {u"channel"_s, toString(channel)},
        {u"sampledPixelCount"_s, double(summary.sampledPixelCount)},
        {u"pixelCount"_s, double(summary.pixelCount)},
        {u"transparentPixelCount"_s, double(summary.transparentPixelCount)},
        {u"average"_s, ImageEditorHistogram::average(summary, channel)},
        {u"median"_s, ImageEditorHistogram::median(summary, channel)},
        {u"standardDeviation"_s, ImageEditorHistogram::standardDeviation(summary, channel)},
        {u"averageRed"_s, summary.averageRed},
        {u"averageGreen"_s, summary.averageGreen},
        {u"averageBlue"_s, summary.averageBlue},
        {u"averageLuminance"_s, summary.averageLuminance},
        {u"medianRed"_s, summary.medianRed},
        {u"medianGreen"_s, summary.medianGreen},
        {u"medianBlue"_s, summary.medianBlue},
        {u"medianLuminance"_s, summary.medianLuminance},
        {u"standardDeviationRed"_s, summary.standardDeviationRed},
        {u"standardDeviationGreen"_s, summary.standardDeviationGreen},
        {u"standardDeviationBlue"_s, summary.standardDeviationBlue},
        {u"standardDeviationLuminance"_s, summary.standardDeviationLuminance},
        {u"clippedShadowRatio"_s, fractionOfPixels(double(summary.clippedShadowPixels), summary.pixelCount)},
        {u"clippedHighlightRatio"_s, fractionOfPixels(double(summary.clippedHighlightPixels), summary.pixelCount)},
        {u"range"_s, std::move(range)},
        {u"bins"_s, std::move(heights)},
        {u"binCounts"_s, std::move(counts)},
        {u"binPercentiles"_s, std::move(percentiles)},
        {u"binLevelRanges"_s, std::move(levelRanges)},
    };
}

} // namespace

NiltAutomationResult<std::optional<int>> optionalHistogramLevelArgument(const QString& name,
                                                                        const NiltJSONObject& arguments)
{
    const std::optional<NiltJSONValue> value = optionalArgument(name, arguments);
    if (!value)
        return std::optional<int>();
    const std::optional<double> number = value->numberValue();
    const std::optional<int> level = number ? checkedIntegral<int>(*number) : std::nullopt;
    // checkedIntegral drops a fraction, so the comparison with the original number is what refuses
    // 12.5, which becomes 12, while 12.0 passes. A level exists only where a number does, so
    // testing it first guards both dereferences.
    if (!level || double(*level) != *number || *level < 0 || *level > 255)
        return std::unexpected(invalid(name + u" must be an integer from 0 through 255"_s));
    return level;
}

NiltAutomationResult<NiltJSONValue> documentGetTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel)
{
    NILT_TRY(requestedChannel, optionalCaseArgument<ImageEditorHistogramChannel>(
                                   u"histogramChannel"_s, u"Unknown histogram channel: "_s, arguments));
    // Without histogramChannel the reply follows the view model's selected channel, so the same
    // call can answer differently once the user picks another.
    const ImageEditorHistogramChannel channel =
        requestedChannel.value_or(viewModel.readouts.selectedHistogramChannel.get());
    NILT_TRY(requestedSource, optionalCaseArgument<ImageEditorHistogramSource>(
                                  u"histogramSource"_s, u"Unknown histogram source: "_s, arguments));
    // A source asked for by name is refused when unavailable, rather than replaced by another
    // whose figures the script would mistake for it. The default below does not pass through this
    // test.
    if (requestedSource && !isHistogramSourceAvailable(viewModel, *requestedSource))
        return std::unexpected(NiltAutomationCallError::operationFailed(u"Histogram source is unavailable: "_s
                                                                        + toString(*requestedSource)));
    const ImageEditorHistogramSource source = requestedSource.value_or(effectiveHistogramSource(viewModel));
    // The composite refused memory is no clear canvas of no pixels: the
    // script hears of the shortage, as of a call that ran out of memory.
    std::optional<ImageEditorHistogramSummary> made;
    // The optional lets the summary outlive the try block. The catch returns, so a summary is
    // there on each path that reaches the dereference below.
    try {
        made = histogramSummary(viewModel, source);
    } catch (const std::bad_alloc&) {
        return std::unexpected(
            NiltAutomationCallError::operationFailed(L10n::string(u"imageEditor.status.workOutOfMemory"_s)));
    }
    const ImageEditorHistogramSummary& summary = *made;

    const QString lowerName = u"histogramRangeLowerLevel"_s;
    const QString upperName = u"histogramRangeUpperLevel"_s;
    NILT_TRY(lower, optionalHistogramLevelArgument(lowerName, arguments));
    NILT_TRY(upper, optionalHistogramLevelArgument(upperName, arguments));
    // The range's levels when asked for, made into the reply's value where
    // it is put: a null value assigned the object afterwards was read by
    // GCC as a string's move from one never made.
    std::optional<NiltJSONObject> levels;
    // The bounds come as a pair: a lower level of 10 alone is refused, not read as 10 through 255.
    if (lower.has_value() != upper.has_value())
        return std::unexpected(invalid(lowerName + u" and "_s + upperName + u" must be provided together"_s));
    if (lower && upper) {
        if (*lower > *upper)
            return std::unexpected(invalid(lowerName + u" must not exceed "_s + upperName));
        const std::size_t count = summary.bins.size();
        if (count == 0)
            return std::unexpected(NiltAutomationCallError::operationFailed(u"Histogram range is unavailable"_s));
        // The range widens to whole bins, and the reply names the widened levels. With 64 bins, 10
        // through 20 falls in bins 2 through 5, reported as levels 8 through 23. Equal bounds
        // still count one bin.
        const std::size_t first = binOfLevel(*lower, count);
        const std::size_t last = binOfLevel(*upper, count);
        qint64 pixels = 0;
        // Inclusive at both ends. The bounds were checked to be in order, so first does not pass
        // last, and binOfLevel stays below count, so the index stays within the bins.
        for (std::size_t i = first; i <= last; ++i)
            pixels += ImageEditorHistogram::count(summary.bins[i], channel);
        // Each value made in its place, not copied out of a braced list.
        levels.emplace();
        levels->emplace(u"lowerLevel"_s, lowerLevelOfBin(first, count));
        levels->emplace(u"upperLevel"_s, upperLevelOfBin(last, count));
        levels->emplace(u"count"_s, double(pixels));
        levels->emplace(u"percentage"_s, fractionOfPixels(double(pixels), summary.pixelCount));
    }

    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF offset = viewModel.tool.canvasOffset.get();
    return NiltJSONValue(NiltJSONObject{
        {u"name"_s, document.sourceName},
        {u"width"_s, document.canvasSize.width()},
        {u"height"_s, document.canvasSize.height()},
        {u"layerCount"_s, double(document.layers.size())},
        {u"alphaChannelCount"_s, double(document.alphaChannels.size())},
        {u"selectedLayerId"_s, automationUUIDValue(document.selectedLayerID)},
        {u"tool"_s, toString(viewModel.tool.selectedTool.get())},
        {u"canvasOffset"_s, NiltJSONObject{{u"x"_s, offset.width()}, {u"y"_s, offset.height()}}},
        {u"zoom"_s, viewModel.tool.zoom.get()},
        {u"histogram"_s,
         histogramObject(summary, source, channel, levels ? NiltJSONValue(std::move(*levels)) : NiltJSONValue())},
        {u"status"_s, viewModel.workspace.statusText.get()},
    });
}

namespace {

// The summary the call would make on the window's thread, made on a worker
// instead, or nothing when the document keeps it already, when the window
// runs no work in the background, or when the arguments are refused (the
// call itself says why).
void summarizeOnAWorkerThen(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel, int triesLeft,
                            std::function<void()> then)
{
    // Read here only to choose what to summarise. `source` is an optional inside a result: one
    // star tells whether a name was given, two give the case. The channel and range arguments are
    // not looked at, so a wrong one is reported only when documentGetTool runs.
    const auto source = optionalCaseArgument<ImageEditorHistogramSource>(u"histogramSource"_s,
                                                                         u"Unknown histogram source: "_s, arguments);
    if (!source || (*source && !isHistogramSourceAvailable(viewModel, **source))) {
        then();
        return;
    }
    const ImageEditorHistogramSource chosen = source->value_or(effectiveHistogramSource(viewModel));
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<QUuid> layerID;
    // The selection's summary reads the composite, and rasterises the
    // selection over the whole canvas: as slow as the composite's.
    std::optional<ImageEditorSelection> selection;
    // Past these branches at most one of layerID and selection is set, and neither means the
    // composite. The worker and the landing go by these two alone, so a further source would need
    // a mark of its own.
    if (chosen == ImageEditorHistogramSource::composite) {
        if (viewModel.cachedHistogramSummary) {
            then();
            return;
        }
    } else if (chosen == ImageEditorHistogramSource::selectedLayer) {
        layerID = document.selectedLayerID;
        const auto& cached = viewModel.cachedSelectedLayerHistogramSummary;
        // A kept summary counts only for the layer it was made from. With no layer selected there
        // is no picture for a worker to read, so the call answers directly.
        if (!layerID || (cached && cached->layerID == *layerID)) {
            then();
            return;
        }
    } else {
        // A copy, because the landing uses it as the cache's key after the document may have moved
        // on.
        selection = document.selection;
        const auto& cached = viewModel.cachedSelectionHistogramSummary;
        if (!selection || (cached && cached->selection == *selection)) {
            then();
            return;
        }
    }
    // Bounds the wait on a document that keeps changing: starting from 3, at most three workers
    // are tried, and at 0 the call makes the summary itself.
    if (triesLeft == 0 || !ImageEditorBackgroundWork::runsInBackground(viewModel)) {
        then();
        return;
    }
    // The selection's summary reads the window's composite where one is
    // made, as it does at once, lent as the document is.
    std::shared_ptr<ImageEditorLentBitmaps> compositeLoans;
    std::size_t compositeLoan = 0;
    // The number lend returns is what the worker reads the bitmap by. Where no composite is at
    // hand compositeLoans stays null, and the worker renders one itself.
    if (selection && viewModel.cachedCurrentImage) {
        compositeLoans = ImageEditorLentBitmaps::make();
        compositeLoan = compositeLoans->lend(viewModel.cachedCurrentImage->bitmap);
    }
    // Whether the worker's composite was refused memory: then the window
    // does not composite again in its turn for a summary, which it would
    // be refused too.
    const auto refused = std::make_shared<std::atomic<bool>>(false);
    // Lent, not shared: a stroke landing meanwhile takes its layer back
    // rather than copy it, and the summary is asked for again.
    ImageEditorWorkerPools::readThenLand(
        &viewModel,
        [lent = ImageEditorLentDocument::lend(document), layerID, bySelection = selection.has_value(), compositeLoans,
         compositeLoan, colors = fillLayerColors(), refused]() -> std::optional<ImageEditorHistogramSummary> {
            std::optional<ImageEditorHistogramSummary> summary;
            try {
                const std::optional<ImageEditorLentDocument::Reading> reading = lent->read();
                // Returning nothing without raising `refused` makes the landing try again; the
                // missing composite below is treated alike.
                if (!reading)
                    return std::nullopt;
                // The colours were captured when the work was queued and are set for this scope
                // before any rendering, so the worker draws fill layers with the window's colours.
                const ScopedFillLayerColors windowColors(colors);
                if (layerID) {
                    const QImage picture = selectedLayerHistogramPicture(reading->document(), *layerID);
                    // Thrown so that a refused picture leaves by the same catch as a failed
                    // render, instead of being summarised as if it were the layer.
                    if (layerHistogramPictureWasRefused(reading->document(), picture))
                        throw std::bad_alloc();
                    summary = histogramSummaryOfPicture(picture);
                } else if (compositeLoans) {
                    const std::optional<ImageEditorLentBitmaps::Reading> composite =
                        compositeLoans->read(compositeLoan);
                    if (!composite)
                        return std::nullopt;
                    summary = selectionHistogramSummary(reading->document(), composite->bitmap());
                } else if (bySelection)
                    summary =
                        selectionHistogramSummary(reading->document(), wholeRenderedImage(reading->document()).bitmap);
                else
                    summary = ImageEditorHistogram::compute(wholeRenderedImage(reading->document()).bitmap);
            } catch (const std::bad_alloc&) {
                // Relaxed order is enough because the flag guards no other data; the summary
                // travels as the return value.
                refused->store(true, std::memory_order_relaxed);
                return std::nullopt;
            }
            // Asked once the readings above have ended: if either loan was taken back during the
            // computation the summary is dropped, and the landing tries again.
            if (lent->wasReclaimed() || (compositeLoans && compositeLoans->wasReclaimed()))
                return std::nullopt;
            return summary;
        },
        [held = QPointer<ImageEditorViewModel>(&viewModel), stamp = documentStamp(viewModel), layerID, selection,
         arguments, triesLeft, refused,
         then = std::move(then)](std::optional<ImageEditorHistogramSummary> summary) mutable {
            // With the view model gone there is nothing to answer from here; the destroyed handler
            // in documentGetDeferredTool gives the answer.
            if (!held)
                return;
            // Answered from the window's own attempt, refused as quickly.
            if (refused->load(std::memory_order_relaxed) && documentStamp(*held) == stamp) {
                // A layer's refusal says nothing about the composite, so it is not noted. The note
                // comes before then(), so that the call it runs can find it.
                if (!layerID)
                    held->noteCompositeRefused();
                then();
                return;
            }
            // The stamp was taken in the call that lent the document, so an equal one means the
            // summary still describes it. Keeping the summary must come before then(), which runs
            // the documentGetTool that reads it.
            if (summary && documentStamp(*held) == stamp) {
                if (layerID)
                    keepSelectedLayerHistogramSummary(*held, *layerID, std::move(*summary));
                else if (selection)
                    keepSelectionHistogramSummary(*held, *selection, std::move(*summary));
                else
                    held->cachedHistogramSummary = std::move(*summary);
                then();
                return;
            }
            // The document changed meanwhile: its own summary is asked for.
            summarizeOnAWorkerThen(arguments, *held, triesLeft - 1, std::move(then));
        });
}

} // namespace

void documentGetDeferredTool(const NiltJSONObject& arguments, ImageEditorViewModel& viewModel,
                             NiltAutomationAnswer answer)
{
    // Answered once: from the summary kept, or when the document closes
    // before it is made.
    auto once = std::make_shared<NiltAutomationAnswer>(std::move(answer));
    // This handler and the callback below share one answer, and each empties it before calling it,
    // so whichever comes second finds nothing to call. The handler leaves the view model alone, as
    // its own members are already destroyed when this signal is sent.
    QObject::connect(&viewModel, &QObject::destroyed, [once] {
        if (*once)
            std::exchange(*once, {})(std::unexpected(
                NiltAutomationCallError::operationFailed(u"The document closed before its histogram was made"_s)));
    });
    // The callback may run before this returns, as when a summary is already kept, or later from a
    // worker's landing. It therefore holds its own copy of the arguments and tests that the view
    // model is still there.
    summarizeOnAWorkerThen(arguments, viewModel, 3,
                           [once, held = QPointer<ImageEditorViewModel>(&viewModel), arguments] {
                               if (held && *once)
                                   std::exchange(*once, {})(documentGetTool(arguments, *held));
                           });
}

} // namespace nilt
