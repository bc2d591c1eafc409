#pragma once

#include "editor/panels/ImageEditorHistogramSource.h"
#include "editor/panels/ImageEditorHistogramSummary.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

class QImage;
class QUuid;

namespace nilt {

struct ImageEditorSelection;
class ImageEditorViewModel;
struct ImageEditorDocument;

// The composite always; the selected layer unless it is an adjustment or
// filter layer; the selection when some of it lies on the canvas.
[[nodiscard]] bool isHistogramSourceAvailable(const ImageEditorViewModel& viewModel, ImageEditorHistogramSource source);
// The chosen source, or the composite while the chosen one cannot be used.
[[nodiscard]] ImageEditorHistogramSource effectiveHistogramSource(const ImageEditorViewModel& viewModel);
// Computed once per document state and source (the caches go with every
// document change); empty for a source that cannot be used.
[[nodiscard]] ImageEditorHistogramSummary histogramSummary(ImageEditorViewModel& viewModel,
                                                           ImageEditorHistogramSource source);
[[nodiscard]] ImageEditorHistogramSummary histogramSummary(ImageEditorViewModel& viewModel);
// Whether histogramSummary of the source in force would composite the
// document now: it reads the composite, which is not made, and no summary
// of it is kept.
[[nodiscard]] bool histogramSummaryComposites(const ImageEditorViewModel& viewModel);

// Whether histogramSummary of the source in force would render the selected
// layer on a canvas of its own now: that source is in force and no summary
// of the layer is kept.
[[nodiscard]] bool histogramSummaryRendersSelectedLayer(const ImageEditorViewModel& viewModel);
// The selected layer's summary as histogramSummary makes it, from the
// document alone: what a worker handed a copy of it makes.
[[nodiscard]] ImageEditorHistogramSummary selectedLayerHistogramSummary(const ImageEditorDocument& document,
                                                                        const QUuid& layerID);
// The same in two parts: the picture it summarises, made of the document
// (the layer alone on a clear canvas), and its summary, which needs the
// document no more.
[[nodiscard]] QImage selectedLayerHistogramPicture(const ImageEditorDocument& document, const QUuid& layerID);
[[nodiscard]] ImageEditorHistogramSummary histogramSummaryOfPicture(const QImage& picture);
// Whether such a picture was refused memory: summed, it read as a layer of
// no pixels. histogramSummary throws std::bad_alloc for one.
[[nodiscard]] bool layerHistogramPictureWasRefused(const ImageEditorDocument& document, const QImage& picture);
// Keeps `summary` (selectedLayerHistogramSummary of the current document)
// as the summary of the layer `layerID`.
void keepSelectedLayerHistogramSummary(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                       ImageEditorHistogramSummary summary);

// The selection's summary as histogramSummary makes it, from the document
// and its composite alone: what a worker handed copies of them makes. Empty
// when none of the selection lies on the canvas.
[[nodiscard]] ImageEditorHistogramSummary selectionHistogramSummary(const ImageEditorDocument& document,
                                                                    const QImage& composite);
// Keeps `summary` (selectionHistogramSummary of the current document) as the
// summary of `selection`.
void keepSelectionHistogramSummary(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection,
                                   ImageEditorHistogramSummary summary);

// Whether the composite's histogram was read in this window: a composite
// made on a worker then comes with its histogram's sample, made there too.
[[nodiscard]] bool keepsCompositeHistogramSample(const ImageEditorViewModel& viewModel);
// Whether histogramSummary of the source in force would sample the whole
// composite, which is made: no summary of it is kept, nor a sample that the
// composite's writes since lead on from.
[[nodiscard]] bool histogramSummarySamplesWholeComposite(const ImageEditorViewModel& viewModel);
// Keeps `sample` (ImageEditorHistogram::sampled of the composite whose
// bitmap has `compositeKey`) as the composite's: its summary then costs the
// window's thread the sample alone.
void keepCompositeHistogramSample(ImageEditorViewModel& viewModel, QImage sample, qint64 compositeKey);

// Texts of the selected channel.
[[nodiscard]] QString histogramSelectedChannelAverageText(const ImageEditorViewModel& viewModel,
                                                          const ImageEditorHistogramSummary& summary);
[[nodiscard]] QString histogramStatisticsText(const ImageEditorViewModel& viewModel,
                                              const ImageEditorHistogramSummary& summary);
[[nodiscard]] QString histogramPixelCountText(const ImageEditorHistogramSummary& summary);
// The range when it fits the bins, else the probed bin, else the empty text.
[[nodiscard]] QString histogramProbeText(const ImageEditorViewModel& viewModel,
                                         const ImageEditorHistogramSummary& summary, std::optional<int> probedBin,
                                         std::optional<std::pair<int, int>> range);

} // namespace nilt
