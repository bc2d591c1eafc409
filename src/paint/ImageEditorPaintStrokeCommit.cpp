#include "paint/ImageEditorPaintStrokeCommit.h"

#include "document/ImageEditorLentDocument.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/work/ImageEditorLayerTurnLanding.h"
#include "editor/paint/ImageEditorPencilAutoErasePolicy.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorMaskStrokeLanding.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/ImageEditorMaskPainting.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace nilt {
namespace {

struct StrokeStyle {
    QString historyKey;
    bool erases = false;
    ImageEditorBrushEdgeStyle edgeStyle = ImageEditorBrushEdgeStyle::antialiased;
};

StrokeStyle styleOf(ImageEditorPaintStrokeTool tool)
{
    switch (tool) {
    case ImageEditorPaintStrokeTool::brush:
        return {QStringLiteral("imageEditor.history.brush"), false, ImageEditorBrushEdgeStyle::antialiased};
    case ImageEditorPaintStrokeTool::pencil:
        return {QStringLiteral("imageEditor.history.pencil"), false, ImageEditorBrushEdgeStyle::aliased};
    case ImageEditorPaintStrokeTool::eraser:
        return {QStringLiteral("imageEditor.history.erase"), true, ImageEditorBrushEdgeStyle::antialiased};
    }
    return {};
}

// The layer's colour under a canvas point, unpremultiplied; nothing off
// the layer.
std::optional<RGBAColor> layerColorAt(const ImageEditorLayer& layer, QPointF canvasPoint)
{
    const QImage& bitmap = layer.image.bitmap;
    const QPointF image = layerSpacePoint(layer.image.size, layer.frame, canvasPoint);
    const QPointF local(image.x() * bitmap.width() / std::max(layer.image.size.width(), 1.0),
                        image.y() * bitmap.height() / std::max(layer.image.size.height(), 1.0));
    if (!(local.x() >= 0 && local.y() >= 0 && local.x() < bitmap.width() && local.y() < bitmap.height()))
        return std::nullopt;
    return RGBAColor::fromQColor(bitmap.pixelColor(int(local.x()), int(local.y())));
}

// The selection's coverage over a layer image of `size` points, in its
// pixels; nothing without a selection.
std::optional<QImage> selectionCoverage(const ImageEditorViewModel& viewModel, const QRectF& frame, QSizeF size)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!selection)
        return std::nullopt;
    const std::optional<PlatformImage> mask = viewModel.selectionMaskImage(*selection, frame, size);
    if (!mask || !mask->hasBitmap())
        return std::nullopt;
    return toWorkingFormat(mask->bitmap);
}

// The blocks a stroke wrote in place, limited to the selection and kept
// under the transparency lock exactly as commitSelectedLayerImage limits a
// new image (both are pixel by pixel, so a block gives the bytes the whole
// image would). True when some block differs from what it was.
bool settleStrokeBlocks(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer, QImage& bitmap,
                        const ImageEditorBrushStrokeKernel::ReplacedPixels& replaced)
{
    const std::optional<QImage> coverage = selectionCoverage(viewModel, layer.frame, layer.image.size);
    const bool clips = coverage && coverage->size() == bitmap.size();
    const bool keepsTransparency = viewModel.document.get().isTransparencyLockedInHierarchy(layer);
    bool changed = false;
    for (const auto& [rect, before] : replaced.blocks) {
        const int rowBytes = rect.width() * 4;
        if (clips) {
            for (int y = 0; y < rect.height(); ++y) {
                const uchar* o = before.constScanLine(y);
                const uchar* m = coverage->constScanLine(rect.top() + y) + 4 * rect.left();
                uchar* r = bitmap.scanLine(rect.top() + y) + 4 * rect.left();
                for (int i = 0; i < rowBytes; ++i) {
                    const int weight = m[(i & ~3) + 3];
                    if (weight == 0)
                        r[i] = o[i];
                    else if (weight != 255)
                        r[i] = uchar(std::lround(o[i] + (double(r[i]) - o[i]) * weight / 255.0));
                }
            }
        }
        if (keepsTransparency) {
            const QSizeF size(rect.width(), rect.height());
            if (const std::optional<PlatformImage> kept =
                    imagePreservingTransparency(PlatformImage(size, bitmap.copy(rect)), PlatformImage(size, before))) {
                const QImage block = toWorkingFormat(kept->bitmap);
                for (int y = 0; y < rect.height(); ++y)
                    std::memcpy(bitmap.scanLine(rect.top() + y) + 4 * rect.left(), block.constScanLine(y),
                                std::size_t(rowBytes));
            }
        }
        for (int y = 0; y < rect.height() && !changed; ++y)
            changed = std::memcmp(bitmap.constScanLine(rect.top() + y) + 4 * rect.left(), before.constScanLine(y),
                                  std::size_t(rowBytes))
                      != 0;
    }
    return changed;
}

// The stroke written into the selected layer's own bitmap, or false, with
// nothing done, for a bitmap that is not the layer's working pixels.
bool commitStrokeInPlace(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                         const std::vector<ImageEditorBrushStrokeSample>& extraDabs, const RGBAColor& color,
                         const ImageEditorBrushStrokeSettings& settings, const StrokeStyle& style,
                         ImageEditorBlendMode mode, ImageEditorLiveStroke* live)
{
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || !paintTargetLayer(viewModel))
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const QImage& current = layer.image.bitmap;
    if (current.format() != QImage::Format_RGBA8888_Premultiplied
        || pixelSizeForPoints(layer.image.size) != std::optional<QSize>(current.size())
        || !ImageLimits::allows(current.width(), current.height()))
        return false;
    const std::vector<ImageEditorBrushStrokeSample> layerSamples = layerSpaceStrokeSamples(layer, samples);
    const std::vector<ImageEditorBrushStrokeSample> layerDabs = layerSpaceStrokeSamples(layer, extraDabs);
    ImageEditorBrushStrokeKernel::StrokeRaster* raster = live ? live->rasterFor(layer, settings) : nullptr;
    commitLayerWriteInPlace(
        viewModel, std::size_t(*index),
        [&](QImage& bitmap) {
            if (raster)
                return ImageEditorBrushStrokeKernel::paintStrokeInPlace(bitmap, *raster, layerSamples, color,
                                                                        style.erases, mode, layerDabs);
            return ImageEditorBrushStrokeKernel::paintStrokeInPlace(bitmap, layerSamples, color, settings, style.erases,
                                                                    mode, layerDabs);
        },
        L10n::string(style.historyKey), QStringLiteral("imageEditor.status.paintUnchanged"));
    return true;
}

} // namespace

// NOTE: the undo step is recorded ahead of the write, from the pixels as
// they are; the history lets go of the bitmap and the live document lends
// it to the write, so when nothing else holds it only the blocks written
// are copied (their old pixels, for the selection, the lock and the
// comparison). A write that changes nothing takes the step back and gives
// the redo history back with it.
bool commitLayerWriteInPlace(
    ImageEditorViewModel& viewModel, std::size_t at,
    const std::function<std::optional<ImageEditorBrushStrokeKernel::ReplacedPixels>(QImage&)>& write,
    const QString& historyTitle, const QString& unchangedStatusKey)
{
    // The callers finished the live edits already, so opening the step
    // finishes nothing more.
    ImageEditorGestureStep step;
    step.open(viewModel);
    // Lent for the write alone and given back before anything else runs.
    auto& live = const_cast<ImageEditorDocument&>(viewModel.document.get());
    QImage bitmap = std::move(live.layers.edit(at).image.bitmap);
    std::optional<ImageEditorBrushStrokeKernel::ReplacedPixels> replaced;
    bool changed = false;
    qint64 basisKey = 0;
    // Memory refused in the write gives the layer its bitmap back with the
    // pixels it had and takes the step back, as if the stroke had not
    // landed, rather than losing the lent bitmap and leaving a step recorded
    // with no history entry.
    try {
        InPlaceBitmapWrite writing(bitmap);
        basisKey = bitmap.cacheKey();
        // A write that throws has written nothing (see InPlaceBitmapWrite).
        replaced = write(bitmap);
        try {
            changed = replaced && settleStrokeBlocks(viewModel, live.layers[at], bitmap, *replaced);
        } catch (...) {
            // Put back before the write is told as none.
            putBackWrittenBlocks(bitmap, replaced->blocks);
            throw;
        }
        if (replaced)
            writing.finish(replaced->blocks);
    } catch (...) {
        live.layers.edit(at).image.bitmap = std::move(bitmap);
        step.takeBack(viewModel, false);
        throw;
    }
    // Past the write, memory refused takes the step back with the document
    // it began from: the history's version of the bitmap holds the pixels
    // the write replaced.
    try {
        live.layers.edit(at).image.bitmap = bitmap;
        if (!changed) {
            step.takeBack(viewModel, false);
            setStatusText(viewModel, L10n::string(unchangedStatusKey));
            return false;
        }
        // The history then compares only the blocks written.
        std::vector<QRect> written;
        written.reserve(replaced->blocks.size());
        for (const auto& block : replaced->blocks)
            written.push_back(block.rect);
        noteBitmapChangedOnlyIn(bitmap, basisKey, written);
        viewModel.nextDocumentMutationChangesLayerPixels =
            ImageEditorViewModel::LayerPixelsChange{{live.layers[at].id, bitmap.cacheKey(), std::move(written)}};
        viewModel.document.modify(
            [&](ImageEditorDocument& edited) { edited.layers.edit(at).image.bitmap = std::move(bitmap); });
        step.commit(viewModel, historyTitle);
    } catch (...) {
        viewModel.nextDocumentMutationChangesLayerPixels.reset();
        step.takeBack(viewModel, true);
        throw;
    }
    return true;
}

bool commitLayerRectInPlace(ImageEditorViewModel& viewModel, std::size_t at, const QRect& box, const QImage& pixels,
                            QPoint from, const QString& historyTitle, const QString& unchangedStatusKey)
{
    return commitLayerWriteInPlace(
        viewModel, at,
        [&](QImage& bitmap) -> std::optional<ImageEditorBrushStrokeKernel::ReplacedPixels> {
            ImageEditorBrushStrokeKernel::ReplacedPixels replaced;
            replaced.blocks.push_back({box, bitmap.copy(box)});
            replaced.bounds = box;
            for (int y = 0; y < box.height(); ++y)
                std::memcpy(bitmap.scanLine(box.top() + y) + qsizetype(box.left()) * 4,
                            pixels.constScanLine(from.y() + y) + qsizetype(from.x()) * 4, std::size_t(box.width()) * 4);
            return replaced;
        },
        historyTitle, unchangedStatusKey);
}

std::optional<std::size_t> selectedWorkingBitmapLayer(ImageEditorViewModel& viewModel)
{
    viewModel.finishLiveTransactions();
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index || !paintTargetLayer(viewModel))
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    const QImage& bitmap = layer.image.bitmap;
    if (bitmap.format() != workingFormat || QSizeF(bitmap.size()) != layer.image.size
        || !ImageLimits::allows(bitmap.width(), bitmap.height()))
        return std::nullopt;
    return std::size_t(*index);
}

QRect strokeReach(const std::vector<ImageEditorBrushStrokeSample>& samples, double diameter)
{
    // Pressure and smoothing make the dabs no larger and keep them between
    // the samples.
    QRectF reached;
    for (const ImageEditorBrushStrokeSample& sample : samples)
        reached |= QRectF(sample.point, QSizeF(0, 0)).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
    const int grow = int(std::ceil(diameter / 2)) + 3;
    return reached.toAlignedRect().adjusted(-grow, -grow, grow, grow);
}

namespace {

// Whether a stroke of the tool goes to a mask rather than the layer's pixels.
bool strokePaintsMask(const ImageEditorViewModel& viewModel)
{
    return viewModel.selectionSettings.isQuickMaskMode.get() || viewModel.readouts.editingSmartFilterMaskID.get()
           || viewModel.readouts.isEditingLayerMask.get();
}

// The stroke's settings in the layer image's own units: canvas points map
// through the layer frame, and the tip keeps its on-screen size.
ImageEditorBrushStrokeSettings layerStrokeSettings(const ImageEditorViewModel& viewModel, const StrokeStyle& style,
                                                   const ImageEditorLayer& layer)
{
    ImageEditorBrushStrokeSettings settings = paintStrokeSettings(viewModel.brush, style.edgeStyle);
    settings.diameter *= brushScaleFactor(layer);
    return settings;
}

// A stroke into a layer's own pixels with what it reads of the view model
// taken as it was released (the brush and the colours), so that it may land
// later than that, after a turn being made.
struct PixelStroke {
    std::vector<ImageEditorBrushStrokeSample> samples;
    std::vector<ImageEditorBrushStrokeSample> extraDabs;
    ImageEditorPaintStrokeTool tool = ImageEditorPaintStrokeTool::brush;
    RGBAColor foreground;
    RGBAColor background;
    bool pencilAutoErases = false;
    // In canvas units: the layer it lands on scales the tip.
    ImageEditorBrushStrokeSettings settings;
    ImageEditorBlendMode mode = ImageEditorBlendMode::normal;
};

PixelStroke takenPixelStroke(const ImageEditorViewModel& viewModel,
                             const std::vector<ImageEditorBrushStrokeSample>& samples,
                             const std::vector<ImageEditorBrushStrokeSample>& extraDabs,
                             ImageEditorPaintStrokeTool tool)
{
    const StrokeStyle style = styleOf(tool);
    return PixelStroke{
        .samples = samples,
        .extraDabs = extraDabs,
        .tool = tool,
        .foreground = viewModel.colors.foregroundColor.get(),
        .background = viewModel.colors.backgroundColor.get(),
        .pencilAutoErases = viewModel.brush.pencilAutoEraseEnabled.get(),
        .settings = paintStrokeSettings(viewModel.brush, style.edgeStyle),
        .mode = style.erases ? ImageEditorBlendMode::normal : viewModel.brush.paintBlendMode.get(),
    };
}

void landPixelStrokeOnce(ImageEditorViewModel& viewModel, const PixelStroke& stroke, ImageEditorLiveStroke* live)
{
    const StrokeStyle style = styleOf(stroke.tool);
    std::optional<ImageEditorLayer> layer = paintTargetLayer(viewModel);
    if (!layer) {
        reportPaintTargetRefusal(viewModel);
        return;
    }
    const std::vector<ImageEditorBrushStrokeSample>& samples = stroke.samples;
    const std::vector<ImageEditorBrushStrokeSample>& extraDabs = stroke.extraDabs;
    RGBAColor color = stroke.foreground;
    if (stroke.tool == ImageEditorPaintStrokeTool::pencil && !samples.empty()
        && ImageEditorPencilAutoErasePolicy::shouldErase(stroke.pencilAutoErases,
                                                         layerColorAt(*layer, samples.front().point), color))
        color = stroke.background;

    ImageEditorBrushStrokeSettings settings = stroke.settings;
    settings.diameter *= brushScaleFactor(*layer);
    const ImageEditorBlendMode mode = stroke.mode;
    // This copy of the layer must not hold the bitmap while the stroke
    // writes it.
    layer->image.bitmap = QImage();
    if (commitStrokeInPlace(viewModel, samples, extraDabs, color, settings, style, mode, live))
        return;
    layer = paintTargetLayer(viewModel);
    if (!layer) {
        reportPaintTargetRefusal(viewModel);
        return;
    }
    // A pixel layer without a bitmap is transparent all over, and takes
    // paint as such: the stroke lands on a transparent copy of its size.
    if (!layer->image.hasBitmap())
        layer->image = retouchWorkingCopy(layer->image);
    std::optional<PlatformImage> rendered = layer->image.hasBitmap() ? ImageEditorBrushStrokeKernel::renderStroke(
                                                layer->image, layerSpaceStrokeSamples(*layer, samples), color, settings,
                                                style.erases, mode, layerSpaceStrokeSamples(*layer, extraDabs))
                                                                     : std::nullopt;
    if (!rendered) {
        // The layer can take paint, so only its images could not be made.
        setStatus(viewModel, "imageEditor.status.paintOutOfMemory");
        return;
    }
    // Brush, pencil and eraser strokes leave the ready text the history
    // entry sets.
    commitSelectedLayerImage(viewModel, *rendered, L10n::string(style.historyKey), true,
                             QStringLiteral("imageEditor.status.paintUnchanged"));
}

// The stroke's pixels refused memory, it is laid again as the history's
// oldest steps go, from its samples alone, as the window tries its landing
// again.
void landPixelStroke(ImageEditorViewModel& viewModel, const PixelStroke& stroke, ImageEditorLiveStroke* live)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(
        viewModel, [&] { landPixelStrokeOnce(viewModel, stroke, std::exchange(live, nullptr)); });
}

void commitStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                  const std::vector<ImageEditorBrushStrokeSample>& extraDabs, ImageEditorPaintStrokeTool tool,
                  ImageEditorLiveStroke* live)
{
    if (samples.empty() && extraDabs.empty())
        return;
    const StrokeStyle style = styleOf(tool);
    const auto maskStroke = [&](ImageEditorMaskStroke::Target target, std::uint8_t tone) {
        return ImageEditorMaskStroke{
            .target = target,
            .samples = samples,
            .extraSamples = style.erases ? std::vector<ImageEditorBrushStrokeSample>{} : extraDabs,
            .tone = tone,
            .edgeStyle = style.edgeStyle,
            .mode = style.erases ? ImageEditorBlendMode::normal : viewModel.brush.paintBlendMode.get(),
            .tip = paintStrokeSettings(viewModel.brush, style.edgeStyle),
        };
    };
    if (viewModel.selectionSettings.isQuickMaskMode.get()) {
        // The quick mask takes the stroke whatever layer or mask is being
        // edited; its tone comes from the colour the stroke's role picks.
        const bool paintsWithBackground =
            style.erases
            || (tool == ImageEditorPaintStrokeTool::pencil && viewModel.brush.pencilAutoEraseEnabled.get()
                && !samples.empty() && quickMaskPencilAutoErases(viewModel, samples.front().point));
        const RGBAColor color =
            paintsWithBackground ? viewModel.colors.backgroundColor.get() : viewModel.colors.foregroundColor.get();
        std::uint8_t tone = quickMaskTone(color);
        if (viewModel.selectionSettings.quickMaskOverlayTarget.get()
            == ImageEditorQuickMaskOverlayTarget::selectedAreas)
            tone = std::uint8_t(255 - tone);
        commitMaskStroke(viewModel, maskStroke(ImageEditorMaskStroke::Target::quickMask, tone), {});
        return;
    }
    {
        // A mask being edited takes the stroke in two tones: the background
        // role (the eraser, an auto-erasing pencil) reveals. The pencil's
        // choice is made from the mask the stroke lands in.
        const std::uint8_t tone = style.erases ? 255 : 0;
        const bool autoErases =
            !style.erases && tool == ImageEditorPaintStrokeTool::pencil && viewModel.brush.pencilAutoEraseEnabled.get();
        const auto pencilled = [&](ImageEditorMaskStroke stroke) {
            stroke.autoErases = autoErases;
            return stroke;
        };
        if (viewModel.readouts.editingSmartFilterMaskID.get()) {
            commitMaskStroke(viewModel, pencilled(maskStroke(ImageEditorMaskStroke::Target::smartFilterMask, tone)),
                             {});
            return;
        }
        if (viewModel.readouts.isEditingLayerMask.get()) {
            commitMaskStroke(viewModel, pencilled(maskStroke(ImageEditorMaskStroke::Target::layerMask, tone)),
                             [live](const ImageEditorLayer& layer, const ImageEditorBrushStrokeSettings& settings) {
                                 return live ? live->rasterFor(layer, settings) : nullptr;
                             });
            return;
        }
    }
    const PixelStroke stroke = takenPixelStroke(viewModel, samples, extraDabs, tool);
    // Released while a turn's pixels are being made on a worker, the stroke
    // lands right after them rather than wait for them here: the layer it
    // paints is the turned one. The raster laid ahead was laid on the
    // unturned pixels, and is let go. So too while a reading given up at
    // the press still reads the layer, which a write now would copy; held
    // meanwhile, the layer is lent to no new reading.
    const ImageEditorLentDocument::BitmapKeys written =
        ImageEditorLentDocument::keysOf(strokeWrittenBitmap(viewModel, false));
    const bool read = ImageEditorLentDocument::isReadAfterGivingUp(written);
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && (isLayerTurnBeingMade(viewModel) || read)) {
        const ImageEditorDocument& document = viewModel.document.get();
        afterLayerTurnAndReadingsOf(viewModel, written,
                                    [stroke, layerID = document.selectedLayerID, selection = document.selection,
                                     hold = read ? std::make_shared<ImageEditorLentDocument::Hold>(written)
                                                 : nullptr](ImageEditorViewModel& target) {
                                        // Input lands it before it could choose another layer or
                                        // selection; should one have been chosen all the same, the
                                        // stroke, drawn on neither, is not laid there.
                                        const ImageEditorDocument& now = target.document.get();
                                        if (now.selectedLayerID != layerID || now.selection != selection) {
                                            setStatus(target, "imageEditor.status.workDiscarded");
                                            return;
                                        }
                                        landPixelStroke(target, stroke, nullptr);
                                    });
        return;
    }
    // What waits for a reading lands first.
    if (!isLayerTurnBeingMade(viewModel))
        landLayerTurnThatWorkWaitsFor(viewModel);
    landPixelStroke(viewModel, stroke, live);
}

} // namespace

void commitPaintStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                       ImageEditorPaintStrokeTool tool,
                       const std::vector<ImageEditorBrushStrokeSample>& airbrushSamples, ImageEditorLiveStroke* live)
{
    commitStroke(viewModel, samples, airbrushSamples, tool, live);
}

void commitPencilStroke(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        ImageEditorLiveStroke* live)
{
    commitStroke(viewModel, samples, {}, ImageEditorPaintStrokeTool::pencil, live);
}

struct ImageEditorLiveStroke::Target {
    QUuid layerID;
    QSizeF imageSize;
    QRectF frame;
    ImageEditorBrushStrokeKernel::StrokeRaster raster;
    // Laid over the layer's mask rather than its pixels.
    bool paintsMask = false;
    // The bitmap the release writes, given up by the readings of lent
    // copies from the press on.
    std::unique_ptr<ImageEditorLentDocument::Hold> hold;
};

ImageEditorLiveStroke::ImageEditorLiveStroke(ImageEditorPaintStrokeTool tool) : tool_(tool) {}

ImageEditorLiveStroke::~ImageEditorLiveStroke() = default;

void ImageEditorLiveStroke::append(const ImageEditorViewModel& viewModel,
                                   std::span<const ImageEditorBrushStrokeSample> samples)
{
    press(viewModel);
    fed_ = fed_ || !samples.empty();
    if (!target_ || samples.empty())
        return;
    // The pixels the new dabs will replace are copied now, while the layer
    // holds them still, so the release has few left to copy. A mask's are
    // copied at the release, where the stroke changes them.
    const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
    const std::optional<std::size_t> at = target_->paintsMask ? std::nullopt : layers.indexOf(target_->layerID);
    target_->raster.append(
        layerSpaceStrokeSamples(target_->imageSize, target_->frame, {samples.begin(), samples.end()}),
        at ? &layers[*at].image.bitmap : nullptr);
}

void ImageEditorLiveStroke::press(const ImageEditorViewModel& viewModel)
{
    if (!std::exchange(started_, true))
        start(viewModel);
}

void ImageEditorLiveStroke::start(const ImageEditorViewModel& viewModel)
{
    // Only a stroke written into the bitmap it paints is laid ahead, as
    // commitStrokeInPlace writes the layer's own and the mask's painting
    // writes a mask; a mask is looked over meanwhile too.
    if (strokePaintsMask(viewModel)) {
        lookOverLayerMaskAhead(viewModel);
        const std::optional<ImageEditorBrushStrokeSettings> settings =
            layerMaskStrokeLaidAhead(viewModel, styleOf(tool_).edgeStyle);
        if (!settings)
            return;
        const ImageEditorDocument& document = viewModel.document.get();
        const ImageEditorLayer& layer = document.layers[std::size_t(*document.selectedLayerIndex())];
        const QImage& mask = layer.mask->bitmap;
        target_.reset(new Target{layer.id, layer.mask->size, layer.frame,
                                 ImageEditorBrushStrokeKernel::StrokeRaster(mask.width(), mask.height(), *settings),
                                 true});
        target_->hold = std::make_unique<ImageEditorLentDocument::Hold>(mask);
        return;
    }
    const std::optional<ImageEditorLayer> layer = paintTargetLayer(viewModel);
    if (!layer)
        return;
    const QImage& bitmap = layer->image.bitmap;
    if (bitmap.format() != QImage::Format_RGBA8888_Premultiplied
        || pixelSizeForPoints(layer->image.size) != std::optional<QSize>(bitmap.size())
        || !ImageLimits::allows(bitmap.width(), bitmap.height()))
        return;
    target_.reset(
        new Target{layer->id, layer->image.size, layer->frame,
                   ImageEditorBrushStrokeKernel::StrokeRaster(bitmap.width(), bitmap.height(),
                                                              layerStrokeSettings(viewModel, styleOf(tool_), *layer)),
                   false});
    target_->hold = std::make_unique<ImageEditorLentDocument::Hold>(bitmap);
}

ImageEditorBrushStrokeKernel::StrokeRaster*
ImageEditorLiveStroke::rasterFor(const ImageEditorLayer& layer, const ImageEditorBrushStrokeSettings& settings)
{
    if (!target_ || (target_->paintsMask && !layer.mask))
        return nullptr;
    const PlatformImage& painted = target_->paintsMask ? *layer.mask : layer.image;
    if (target_->layerID != layer.id || target_->imageSize != painted.size || target_->frame != layer.frame
        || target_->raster.settings() != settings || target_->raster.size() != painted.bitmap.size())
        return nullptr;
    return &target_->raster;
}

bool startPaintStrokeLaidOnAWorker(ImageEditorViewModel& viewModel,
                                   const std::vector<ImageEditorBrushStrokeSample>& samples,
                                   ImageEditorPaintStrokeTool tool)
{
    if (samples.empty() || !ImageEditorBackgroundWork::runsInBackground(viewModel) || strokePaintsMask(viewModel)
        || isLayerTurnBeingMade(viewModel))
        return false;
    const std::optional<ImageEditorLayer> layer = paintTargetLayer(viewModel);
    if (!layer)
        return false;
    const QImage& bitmap = layer->image.bitmap;
    if (bitmap.format() != QImage::Format_RGBA8888_Premultiplied
        || pixelSizeForPoints(layer->image.size) != std::optional<QSize>(bitmap.size())
        || !ImageLimits::allows(bitmap.width(), bitmap.height()))
        return false;
    auto raster = std::make_shared<ImageEditorBrushStrokeKernel::StrokeRaster>(
        bitmap.width(), bitmap.height(), layerStrokeSettings(viewModel, styleOf(tool), *layer));
    // The layer is held from now on, as a drag's press holds it: a reading
    // lent it while the dabs are laid (a panel's thumbnail, the histogram)
    // still read it at the landing, which then waited for that reading and
    // laid the whole stroke again on the window's thread, a tenth of a
    // second and more of one turn. Made and let go on this thread: the
    // landing takes it, and a waiter below keeps it until then.
    auto held = std::make_shared<std::unique_ptr<ImageEditorLentDocument::Hold>>(
        std::make_unique<ImageEditorLentDocument::Hold>(bitmap));
    // The worker's share of the layer's pixels goes with the work, before the landing writes them in place.
    // The stroke is composited there too, in the paint the landing takes unless changed meanwhile, so that
    // the landing only copies its pixels in.
    const StrokeStyle style = styleOf(tool);
    auto work = [raster, held, under = bitmap, laid = layerSpaceStrokeSamples(*layer, samples), samples, tool,
                 layerID = layer->id, color = viewModel.colors.foregroundColor.get(), erases = style.erases,
                 mode = style.erases ? ImageEditorBlendMode::normal : viewModel.brush.paintBlendMode.get()] {
        raster->append(laid, &under);
        raster->compositeAhead(laid, under, color, erases, mode);
        return ImageEditorBackgroundWork::Finish([raster, held, samples, tool, layerID](ImageEditorViewModel& target) {
            // Landed as a drag's release lands what it laid: over the same
            // layer, as nothing wrote the document meanwhile.
            ImageEditorLiveStroke live(tool);
            live.started_ = true;
            live.fed_ = true;
            if (const std::optional<ImageEditorLayer> now = paintTargetLayer(target); now && now->id == layerID) {
                live.target_.reset(
                    new ImageEditorLiveStroke::Target{now->id, now->image.size, now->frame, std::move(*raster), false});
                live.target_->hold =
                    *held ? std::move(*held) : std::make_unique<ImageEditorLentDocument::Hold>(now->image.bitmap);
            }
            commitPaintStroke(target, samples, tool, {}, &live);
        });
    };
    // Whatever becomes of the work, the hold ends on this thread. Made before
    // the work starts: memory refused for it once the work was under way
    // told the caller that the stroke ran short of memory, and it landed.
    std::function<void(ImageEditorBackgroundWork::Outcome)> letGo = [held](ImageEditorBackgroundWork::Outcome) {
        held->reset();
    };
    if (!ImageEditorBackgroundWork::start(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.paintStrokeRunning")), std::move(work)))
        return false;
    ImageEditorBackgroundWork::whenLanded(viewModel, std::move(letGo));
    return true;
}

} // namespace nilt
