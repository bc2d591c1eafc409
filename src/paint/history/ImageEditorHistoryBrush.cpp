#include "paint/history/ImageEditorHistoryBrush.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/paint/ImageEditorBrushStrokeSettings.h"
#include "editor/state/ImageEditorBrushSettingsState.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "selection/ImageEditorHistorySourceBox.h"
#include "selection/ImageEditorSelectionFillTargets.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace nilt {
namespace {

// The selected layer and the layer it is painted back from (without its
// pixels, which the stroke reads from the history where it reaches), or the
// status key that says why there are none.
struct HistoryBrushSource {
    const ImageEditorLayer* layer = nullptr;
    const ImageEditorRetainedDocument* past = nullptr;
    const ImageEditorLayer* sourceLayer = nullptr;
};

std::variant<HistoryBrushSource, const char*> historyBrushSource(const ImageEditorViewModel& viewModel)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.isEditingLayerMask.get())
        return "imageEditor.status.historyBrushUnavailable";
    const ImageEditorDocument& document = viewModel.document.get();
    if (const char* refused = paintTargetRefusalKey(viewModel))
        return refused;
    const ImageEditorLayer& layer = document.layers[std::size_t(*document.selectedLayerIndex())];
    // A smart object takes paint from the other tools, not from the past.
    if (!layer.kind.isPixel())
        return "imageEditor.status.historyBrushNeedsPixelLayer";
    const std::optional<ImageEditorHistoryFillSource> source = resolvedHistoryFillSource(viewModel);
    const ImageEditorRetainedDocument* retained = source ? historyFillDocument(viewModel, *source) : nullptr;
    const auto isSource = [&](const ImageEditorLayer& candidate) {
        return candidate.id == layer.id && candidate.kind.isPixel();
    };
    if (!retained)
        return "imageEditor.status.historyFillSourceUnavailable";
    const auto found = std::ranges::find_if(retained->withoutPixels().layers, isSource);
    if (found == retained->withoutPixels().layers.end())
        return "imageEditor.status.historyFillSourceUnavailable";
    return HistoryBrushSource{&layer, retained, &*found};
}

// The stroke's coverage laid through onto the layer: where it reaches when
// that gives the same bytes, else over the whole layer.
std::optional<PlatformImage> historyBrushPainted(const ImageEditorDocument& current, const HistoryBrushSource& source,
                                                 int width, int height,
                                                 const std::vector<ImageEditorBrushStrokeSample>& stamps,
                                                 const ImageEditorBrushStrokeSettings& settings,
                                                 ImageEditorBlendMode blend)
{
    namespace Kernel = ImageEditorBrushStrokeKernel;
    const ImageEditorLayer& layer = *source.layer;
    const ImageEditorLayer& from = *source.sourceLayer;
    const Kernel::StrokeCoverage stroke = Kernel::rasterizeStampsInDirtyRect(width, height, stamps, settings);
    if (std::optional<PlatformImage> boxed =
            boxedHistorySourceLayer(*source.past, from, layer, stroke.rect, stroke.bytes, blend, 1, false))
        return boxed;
    const std::vector<std::uint8_t> coverage = Kernel::rasterizeStamps(width, height, stamps, settings);
    const std::optional<PlatformImage> sourceImage = source.past->layerImage(from.id, current);
    if (coverage.empty() || !sourceImage)
        return std::nullopt;
    return compositeHistorySourceLayer(*sourceImage, coverage, blend, from.frame, layer.frame, 1, layer.image);
}

// The stroke laid through over the whole layer and committed as a new image
// of it: for a layer or a source the box cannot stand for.
bool historyBrushOverTheLayer(ImageEditorViewModel& viewModel, const HistoryBrushSource& source, int width, int height,
                              const std::vector<ImageEditorBrushStrokeSample>& stamps,
                              const ImageEditorBrushStrokeSettings& settings, ImageEditorBlendMode blend)
{
    // What rasterizeStamps refuses, before the box stands in for it.
    const std::optional<PlatformImage> painted =
        stamps.empty() || !ImageLimits::allows(width, height)
            ? std::nullopt
            : historyBrushPainted(viewModel.document.get(), source, width, height, stamps, settings, blend);
    if (!painted) {
        setStatus(viewModel, "imageEditor.status.paintOutOfMemory");
        return false;
    }
    if (!commitSelectedLayerImage(viewModel, *painted, L10n::string(QStringLiteral("imageEditor.history.historyBrush")),
                                  true, QStringLiteral("imageEditor.status.historyBrushUnchanged")))
        return false;
    setStatus(viewModel, "imageEditor.status.historyBrushApplied");
    return true;
}

// NOTE: the stroke's box was composited into a copy of the whole layer,
// which was then settled and compared over the whole layer: about 25 ms a
// stroke on 4096 x 4096. On a layer that is its own working bitmap the box
// alone is composited and written in place; a box of more pixels than a
// frame's share is rasterized and composited on a worker, as the other
// retouch strokes are, only the write landing here. When the box cannot
// stand for the layer (its source's pixels told so on the worker), the
// stroke lands over the whole layer here, as it would have at once.
// Whether it was committed, or started; nothing when the layer does not
// allow it.
std::optional<bool> historyBrushInside(ImageEditorViewModel& viewModel, std::size_t index,
                                       const HistoryBrushSource& source, int width, int height,
                                       const std::vector<ImageEditorBrushStrokeSample>& stamps,
                                       const ImageEditorBrushStrokeSettings& settings, ImageEditorBlendMode blend)
{
    const ImageEditorLayer& layer = viewModel.document.get().layers[index];
    if (layer.id != source.layer->id)
        return std::nullopt;
    const QRect reach = strokeReach(stamps, settings.diameter).intersected(QRect(0, 0, width, height));
    // Whether the stroke was committed, once it has landed.
    auto landed = std::make_shared<std::optional<bool>>();
    auto work = [past = *source.past, from = *source.sourceLayer, live = ImageEditorLayer(layer), index, width, height,
                 stamps, settings, blend, landed]() mutable {
        const ImageEditorBrushStrokeKernel::StrokeCoverage stroke =
            ImageEditorBrushStrokeKernel::rasterizeStampsInDirtyRect(width, height, stamps, settings);
        const std::optional<QImage> pixels =
            stroke.rect.isEmpty() ? std::nullopt
                                  : historySourceBoxPixels(past, from, live, stroke.rect, stroke.bytes, blend, 1);
        // The handle on the layer's bitmap goes before the write, which
        // would otherwise copy it.
        live = {};
        return ImageEditorBackgroundWork::Finish([pixels, rect = stroke.rect, index, width, height,
                                                  stamps = std::move(stamps), settings, blend,
                                                  landed](ImageEditorViewModel& viewModel) {
            if (!pixels) {
                const auto resolved = historyBrushSource(viewModel);
                const auto* found = std::get_if<HistoryBrushSource>(&resolved);
                if (!found)
                    setStatus(viewModel, std::get<const char*>(resolved));
                *landed = found && historyBrushOverTheLayer(viewModel, *found, width, height, stamps, settings, blend);
                return;
            }
            const bool committed =
                commitLayerRectInPlace(viewModel, index, rect, *pixels, QPoint(0, 0),
                                       L10n::string(QStringLiteral("imageEditor.history.historyBrush")),
                                       QStringLiteral("imageEditor.status.historyBrushUnchanged"));
            if (committed)
                setStatus(viewModel, "imageEditor.status.historyBrushApplied");
            *landed = committed;
        });
    };
    runRetouchWork(viewModel, qint64(reach.width()) * reach.height(), std::move(work));
    // Under way on a worker, the stroke is taken.
    return landed->value_or(true);
}

} // namespace

ImageEditorBrushStrokeSettings historyBrushStrokeSettings(const ImageEditorBrushSettingsState& brush, double scale)
{
    ImageEditorBrushStrokeSettings settings = brushTipStrokeSettings(brush, ImageEditorBrushEdgeStyle::antialiased);
    settings.diameter *= scale;
    return settings;
}

bool canUseHistoryBrush(const ImageEditorViewModel& viewModel)
{
    return std::holds_alternative<HistoryBrushSource>(historyBrushSource(viewModel));
}

bool canPaintFromHistorySource(const ImageEditorViewModel& viewModel) { return canUseHistoryBrush(viewModel); }

namespace {

bool historyBrushStrokeOnce(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                            ImageEditorBlendMode mode)
{
    // Found first: settling live edits may change the document the source
    // points into.
    const std::optional<std::size_t> inPlace = selectedWorkingBitmapLayer(viewModel);
    const auto resolved = historyBrushSource(viewModel);
    if (const char* const* failure = std::get_if<const char*>(&resolved)) {
        setStatus(viewModel, *failure);
        return false;
    }
    const HistoryBrushSource& source = std::get<HistoryBrushSource>(resolved);
    const ImageEditorLayer& layer = *source.layer;
    const QRectF frame = layer.frame;
    // No command leaves a layer without area: a broken document's fault.
    if (!(frame.width() > 0) || !(frame.height() > 0)) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    const double sx = layer.image.size.width() / std::max(1.0, frame.width());
    const double sy = layer.image.size.height() / std::max(1.0, frame.height());
    std::vector<ImageEditorBrushStrokeSample> mapped;
    mapped.reserve(samples.size());
    for (const ImageEditorBrushStrokeSample& sample : samples)
        mapped.push_back({QPointF((sample.point.x() - frame.left()) * sx, (sample.point.y() - frame.top()) * sy),
                          sample.pressure, sample.tilt});
    const std::optional<QSize> pixels = pixelSizeForPoints(layer.image.size);
    if (!pixels) {
        setStatus(viewModel, "imageEditor.status.paintOutOfMemory");
        return false;
    }
    const int width = std::max(1, pixels->width());
    const int height = std::max(1, pixels->height());

    namespace Kernel = ImageEditorBrushStrokeKernel;
    const ImageEditorBrushStrokeSettings settings =
        historyBrushStrokeSettings(viewModel.brush, std::sqrt(std::max(sx * sy, 0.0001))).clamped();
    const std::vector<ImageEditorBrushStrokeSample> stamps =
        Kernel::placeStamps(mapped, QSizeF(width, height), settings.diameter, settings.spacing, settings.smoothing);
    const ImageEditorBlendMode blend = mode == ImageEditorBlendMode::passThrough ? ImageEditorBlendMode::normal : mode;
    if (inPlace && !stamps.empty() && ImageLimits::allows(width, height)) {
        if (const std::optional<bool> done =
                historyBrushInside(viewModel, *inPlace, source, width, height, stamps, settings, blend))
            return *done;
    }
    return historyBrushOverTheLayer(viewModel, source, width, height, stamps, settings, blend);
}

} // namespace

bool applyHistoryBrushStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                             ImageEditorBlendMode mode)
{
    if (samples.empty())
        return false;
    // Made anew from the history each time: a step let go may be the source
    // itself, and the stroke then says so rather than painting from it.
    return ImageEditorMemoryShortage::triedAsRoomIsMade(
        viewModel, [&] { return historyBrushStrokeOnce(viewModel, samples, mode); });
}

bool applyHistoryBrushStrokeWithCurrentMode(ImageEditorViewModel& viewModel,
                                            const std::vector<ImageEditorBrushStrokeSample>& samples)
{
    return applyHistoryBrushStroke(viewModel, samples, viewModel.brush.historyBrushBlendMode.get());
}

bool eraserErasesToHistory(const ImageEditorViewModel& viewModel, Qt::KeyboardModifiers flags)
{
    return canUseHistoryBrush(viewModel)
           && (viewModel.brush.eraserErasesToHistory.get() || flags.testFlag(Qt::AltModifier));
}

void applyEraserStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       bool erasesToHistory, ImageEditorLiveStroke* live)
{
    if (erasesToHistory) {
        applyHistoryBrushStroke(viewModel, samples, ImageEditorBlendMode::normal);
        return;
    }
    commitPaintStroke(viewModel, samples, ImageEditorPaintStrokeTool::eraser, {}, live);
}

} // namespace nilt
