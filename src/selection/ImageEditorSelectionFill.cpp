#include "selection/ImageEditorSelectionFill.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorRGBAImage.h"
#include "pixels/PixelMath.h"
#include "platform/LargeImageBuffer.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/ImageEditorBlendModeMath.h"
#include "render/ImageEditorDissolvePattern.h"
#include "render/selection/ImageEditorMaskedCompositing.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"
#include "selection/ImageEditorBoxedPatternComposite.h"
#include "selection/ImageEditorContentAwareFillOperation.h"
#include "selection/ImageEditorHistoryFill.h"
#include "selection/ImageEditorSelectedPixels.h"

#include <QColorSpace>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

// A layer's edited image; `writtenOnlyIn`, when not empty, says it is a
// copy of the layer's own bitmap written there alone, for the check for a
// change to look there only.
struct SelectionFillEdit {
    SelectionFillEdit(PlatformImage edited, QRect box = {}) : image(std::move(edited)), writtenOnlyIn(box) {}
    // The box's pixels alone, for a layer that is its own working bitmap to
    // be written there in place.
    SelectionFillEdit(QRect box, QImage pixels) : writtenOnlyIn(box), boxPixels(std::move(pixels)) {}
    PlatformImage image;
    QRect writtenOnlyIn;
    std::optional<QImage> boxPixels;
};

using LayerEdit = std::function<std::optional<SelectionFillEdit>(const ImageEditorLayer&)>;

// The commit shared by fill and stroke: every target's new image compared
// with its old pixels; the changed ones stored under one step.
void commitLayerEdits(ImageEditorViewModel& viewModel, const std::vector<qsizetype>& targets, const LayerEdit& edit,
                      const char* historyOne, const char* historyMany, const char* statusOne, const char* statusMany)
{
    ImageEditorLayerImageChanges changes;
    ImageEditorLayerRectWrites writes;
    for (const qsizetype index : targets) {
        const ImageEditorLayer& layer = viewModel.document.get().layers[std::size_t(index)];
        std::optional<SelectionFillEdit> edited = edit(layer);
        if (!edited)
            continue;
        if (edited->boxPixels) {
            if (rectWriteChanges(layer.image.bitmap, edited->writtenOnlyIn, *edited->boxPixels))
                writes.push_back({index, edited->writtenOnlyIn, std::move(*edited->boxPixels)});
            continue;
        }
        PlatformImage copy = bitmapBackedCopy(edited->image);
        // The layer's own bitmap when it has those bytes, so that the
        // history knows what the edit was made from.
        const bool ownBytes = hasBitmapBackedBytes(layer.image);
        const PlatformImage old = ownBytes ? layer.image : bitmapBackedCopy(layer.image);
        const bool boxed = ownBytes && !edited->writtenOnlyIn.isEmpty();
        if (!(boxed ? differsNotingWhere(copy, old, edited->writtenOnlyIn) : differsNotingWhere(copy, old)))
            continue;
        changes.emplace_back(index, std::move(copy));
    }
    commitLayerImageChanges(viewModel, std::move(changes), "imageEditor.status.selectionEmpty", historyOne, historyMany,
                            statusOne, statusMany, std::move(writes));
}

// The checks every fill makes before touching a layer; the targets when it
// may go on.
std::optional<std::vector<qsizetype>> fillTargets(ImageEditorViewModel& viewModel, double margin)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return std::nullopt;
    }
    std::vector<qsizetype> targets = selectionEditTargetLayerIndices(viewModel);
    if (targets.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return std::nullopt;
    }
    const bool meetsAny = std::ranges::any_of(targets, [&](qsizetype index) {
        return document.selection->intersectsRect(document.layers[std::size_t(index)].frame, document.canvasSize,
                                                  margin);
    });
    if (!meetsAny) {
        setStatus(viewModel, "imageEditor.status.selectionEmpty");
        return std::nullopt;
    }
    return targets;
}

// The layer's coverage bytes at its pixel size, or nothing.
std::optional<ImageEditorSelectionMask> layerCoverage(const ImageEditorViewModel& viewModel,
                                                      const ImageEditorLayer& layer, QSize pixels)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<PlatformImage> coverage =
        maskRegionImage(*document.selection, false, layer.frame, layer.image.size, document.canvasSize,
                        viewModel.selectionSettings.feather.get());
    if (!coverage)
        return std::nullopt;
    std::optional<ImageEditorSelectionMask> mask = maskFromImageAlpha(pixels.width(), pixels.height(), *coverage);
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    return mask;
}

// The colour composited through `coverage` (a byte a pixel of `box`, row
// after row) onto the pixels of `box` of a premultiplied bitmap whose rows
// start `stride` bytes apart at `pixels`. The positions are the bitmap's
// own, which the dissolve pattern is fixed to.
void compositeColorBox(std::uint8_t* pixels, qsizetype stride, const std::uint8_t* coverage, const QRect& box,
                       const RGBAColor& color, ImageEditorBlendMode mode, double opacity, QPoint at = {})
{
    // `pixels` holds the image from `at` on: the whole bitmap, or the box.
    const double o = PixelMath::clampedOpacity(opacity);
    const BlendRGB source{color.red, color.green, color.blue};
    const double colorAlpha = color.alpha;
    // Each row its own: a large selection's millions of pixels are worked in
    // bands on the helpers beside the calling thread.
    parallelRows(box.height(), 16, [&](int first, int end) {
        for (qint64 y = box.top() + first; y < box.top() + end; ++y) {
            const std::uint8_t* weights = coverage + (y - box.top()) * box.width();
            std::uint8_t* row = pixels + (y - at.y()) * stride;
            for (qint64 x = box.left(); x <= box.right(); ++x) {
                const double c = weights[x - box.left()] / 255.0 * o;
                if (c == 0)
                    continue;
                double e = c * colorAlpha;
                if (!(e > 0))
                    continue;
                if (mode == ImageEditorBlendMode::dissolve) {
                    if (e < 1 && !(e > dissolveValue(std::uint64_t(x), std::uint64_t(y))))
                        continue;
                    e = 1;
                }
                std::uint8_t* px = row + 4 * (x - at.x());
                const double backdropAlpha = px[3] / 255.0;
                BlendRGB backdrop{0, 0, 0};
                if (backdropAlpha > 0)
                    backdrop = {px[0] / 255.0 / backdropAlpha, px[1] / 255.0 / backdropAlpha,
                                px[2] / 255.0 / backdropAlpha};
                const BlendRGB blended = blendPixel(mode, backdrop, source);
                const auto channel = [&](double sc, double bc, double mixed) {
                    return e * ((1 - backdropAlpha) * sc + backdropAlpha * mixed) + (1 - e) * backdropAlpha * bc;
                };
                px[0] = PixelMath::byteFromUnit(channel(source.red, backdrop.red, blended.red));
                px[1] = PixelMath::byteFromUnit(channel(source.green, backdrop.green, blended.green));
                px[2] = PixelMath::byteFromUnit(channel(source.blue, backdrop.blue, blended.blue));
                px[3] = PixelMath::byteFromUnit(e + (1 - e) * backdropAlpha);
            }
        }
    });
}

// The colour fill of a layer that is its own working bitmap, over a copy of
// it written only where the selection reaches: the bytes the whole image
// would get. The layer itself when nothing of it is covered; nothing when
// the coverage is not drawn that way, for the whole image to take over.
std::optional<SelectionFillEdit> boxedColorFill(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                                const RGBAColor& color, ImageEditorBlendMode mode, double opacity,
                                                bool inPlace)
{
    if (!hasBitmapBackedBytes(layer.image) || layer.image.bitmap.colorSpace().isValid())
        return std::nullopt;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorBoxedCoverage> coverage =
        boxedLayerCoverage(*document.selection, layer.frame, layer.image.size, document.canvasSize,
                           viewModel.selectionSettings.feather.get());
    if (!coverage)
        return std::nullopt;
    if (coverage->box.isEmpty())
        return layer.image;
    if (inPlace) {
        // The box alone, written into the layer in place: a copy of a large
        // layer is tens of megabytes for a small selection.
        QImage pixels = layer.image.bitmap.copy(coverage->box);
        if (pixels.size() != coverage->box.size())
            return std::nullopt;
        compositeColorBox(pixels.bits(), pixels.bytesPerLine(), coverage->mask.alpha.data(), coverage->box, color, mode,
                          opacity, coverage->box.topLeft());
        return SelectionFillEdit(coverage->box, std::move(pixels));
    }
    QImage bitmap = largeImageCopy(layer.image.bitmap, LargeBufferReuse::returned);
    if (bitmap.isNull())
        return std::nullopt;
    compositeColorBox(bitmap.bits(), bitmap.bytesPerLine(), coverage->mask.alpha.data(), coverage->box, color, mode,
                      opacity);
    return SelectionFillEdit(PlatformImage(layer.image.size, std::move(bitmap)), coverage->box);
}

// Whether a layer can take a fill at all: a selection that meets it and a
// usable image and frame.
std::optional<QSize> fillablePixels(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection->intersectsRect(layer.frame, document.canvasSize,
                                            viewModel.selectionSettings.feather.get()))
        return std::nullopt;
    if (!(layer.image.size.width() > 0) || !(layer.image.size.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0))
        return std::nullopt;
    return pixelSizeForPoints(layer.image.size);
}

// The transparency lock, asked for or inherited from the hierarchy.
PlatformImage withTransparencyLock(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                   PlatformImage edited, bool preservesTransparency)
{
    if (!preservesTransparency && !viewModel.document.get().isTransparencyLockedInHierarchy(layer))
        return edited;
    if (std::optional<PlatformImage> kept = imagePreservingTransparency(edited, layer.image))
        return *kept;
    return edited;
}

// A fill of the selection in every target layer, under the fill's history
// and status texts; `fill` gets a layer with the size of its pixels.
void commitSelectionFill(ImageEditorViewModel& viewModel,
                         const std::function<std::optional<SelectionFillEdit>(const ImageEditorLayer&, QSize)>& fill)
{
    const std::optional<std::vector<qsizetype>> targets =
        fillTargets(viewModel, viewModel.selectionSettings.feather.get());
    if (!targets)
        return;
    commitLayerEdits(
        viewModel, *targets,
        [&](const ImageEditorLayer& layer) -> std::optional<SelectionFillEdit> {
            const std::optional<QSize> pixels = fillablePixels(viewModel, layer);
            if (!pixels)
                return std::nullopt;
            return fill(layer, *pixels);
        },
        "imageEditor.history.selectionFill", "imageEditor.history.selectionFillSelected",
        "imageEditor.status.selectionFilled", "imageEditor.status.selectionFilledSelected");
}

// The pen Edit > Stroke draws the selection's outline with.
QPen selectionStrokePen(const ImageEditorViewModel& viewModel)
{
    const double width = std::max(viewModel.brush.brushSize.get(), 1.0);
    const RGBAColor color =
        viewModel.colors.foregroundColor.get().withAlpha(PixelMath::clampedOpacity(viewModel.brush.opacity.get()));
    return QPen(color.toQColor(), width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Edit > Stroke of a layer that is its own working bitmap, one layer pixel
// on one canvas pixel, drawn, blurred and composited only where the stroke
// and its feather reach: the bytes of the stroke drawn over the whole
// canvas. Nothing when the box cannot stand for the whole (another pixel
// grid, a tagged bitmap, the transparency lock, which may write outside
// it, a feather wider than the part it would blur); the whole canvas is
// then the way.
std::optional<SelectionFillEdit> boxedStrokedLayer(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                                   const ImageEditorSelection& selection, double margin)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvasSize = document.canvasSize;
    const QRectF& frame = layer.frame;
    if (!selection.intersectsRect(frame, canvasSize, margin) || !hasBitmapBackedBytes(layer.image)
        || layer.image.bitmap.colorSpace().isValid() || document.isTransparencyLockedInHierarchy(layer)
        || !hasCanvasPixelGrid(frame, layer.image.size, canvasSize)
        || layer.image.bitmap.size() != QSize(int(frame.width()), int(frame.height())))
        return std::nullopt;
    const QRect canvas(0, 0, int(canvasSize.width()), int(canvasSize.height()));
    const QRect layerRect(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
    const double feather = viewModel.selectionSettings.feather.get();
    // The blur takes a sigma beyond the image's diagonal as the diagonal.
    const double sigma = feather > 0 ? std::min(feather, std::hypot(canvasSize.width(), canvasSize.height())) : 0;
    const int reach = gaussianBlurReach(sigma);
    const QPen pen = selectionStrokePen(viewModel);
    const QPainterPath path = selection.path();
    QPainterPathStroker stroker(pen);
    // Antialiasing touches the pixels the outline passes through; one more
    // on each side is room to spare.
    const QRect drawn =
        stroker.createStroke(path).boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(canvas);
    const QRect covered = drawn.isEmpty()
                              ? QRect()
                              : drawn.adjusted(-reach, -reach, reach, reach).intersected(canvas).intersected(layerRect);
    if (covered.isEmpty())
        return SelectionFillEdit(layer.image);
    // What the blur of the covered pixels reads.
    const QRect area = covered.adjusted(-reach, -reach, reach, reach).intersected(canvas);
    if (sigma > 0 && area != canvas && std::hypot(double(area.width()), double(area.height())) < sigma)
        return std::nullopt;
    QImage stroke(area.size(), workingFormat);
    if (stroke.isNull())
        return std::nullopt;
    stroke.fill(Qt::transparent);
    {
        QPainter painter(&stroke);
        painter.translate(-area.topLeft());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    if (feather > 0) {
        std::optional<PlatformImage> blurred =
            ImageEditorImageProcessing::gaussianBlurredImage(feather, PlatformImage(QSizeF(area.size()), stroke));
        if (!blurred)
            return std::nullopt;
        stroke = toWorkingFormat(blurred->bitmap);
    }
    // The box alone, written into the layer in place: a copy of a large
    // layer is tens of megabytes for an outline.
    const QRect box = covered.translated(-layerRect.topLeft());
    QImage pixels = layer.image.bitmap.copy(box);
    if (pixels.size() != box.size())
        return std::nullopt;
    {
        QPainter painter(&pixels);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QPoint(0, 0), stroke, QRect(covered.topLeft() - area.topLeft(), covered.size()));
    }
    return SelectionFillEdit(box, std::move(pixels));
}

void fillWithViewModelColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool preservesTransparency)
{
    fillSelectionWithColor(viewModel, color, ImageEditorBlendMode::normal, preservesTransparency,
                           viewModel.brush.opacity.get());
}

} // namespace

bool compositeColorPixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> coverage, qint64 width,
                          qint64 height, const RGBAColor& color, ImageEditorBlendMode mode, double opacity)
{
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || qint64(coverage.size()) != width * height || qint64(pixels.size()) != width * height * 4)
        return false;
    compositeColorBox(pixels.data(), qsizetype(width * 4), coverage.data(), QRect(0, 0, int(width), int(height)), color,
                      mode, opacity);
    return true;
}

void presentSelectionFillSheet(ImageEditorViewModel& viewModel)
{
    if (!canOpenSelectionFill(viewModel)) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return;
    }
    auto& settings = viewModel.selectionSettings;
    settings.selectionFillContents = ImageEditorSelectionFillContents::foreground;
    settings.selectionFillCustomColor = viewModel.colors.foregroundColor.get();
    settings.selectionFillBlendMode = ImageEditorBlendMode::normal;
    settings.selectionFillOpacity = 1;
    settings.selectionFillPreservesTransparency = false;
    settings.isSelectionFillSheetPresented = true;
}

void applySelectionFillSheet(ImageEditorViewModel& viewModel)
{
    const auto& settings = viewModel.selectionSettings;
    const ImageEditorSelectionFillOptions options{
        .contents = settings.selectionFillContents.get(),
        .customColor = settings.selectionFillCustomColor.get(),
        .blendMode = settings.selectionFillBlendMode.get(),
        .opacity = settings.selectionFillOpacity.get(),
        .preservesTransparency = settings.selectionFillPreservesTransparency.get(),
        .patternContent = settings.selectionFillPatternContent.get(),
        .alignsPatternWithCanvas = settings.selectionFillPatternAlignsWithCanvas.get(),
        .adaptsContentAwareColor = settings.selectionFillContentAwareColorAdaptation.get(),
    };
    viewModel.selectionSettings.isSelectionFillSheetPresented = false;
    fillSelectionWithOptions(viewModel, options);
}

void fillSelectionWithForegroundColor(ImageEditorViewModel& viewModel)
{
    fillWithViewModelColor(viewModel, viewModel.colors.foregroundColor.get(), false);
}

void fillSelectionWithForegroundColorPreservingTransparency(ImageEditorViewModel& viewModel)
{
    fillWithViewModelColor(viewModel, viewModel.colors.foregroundColor.get(), true);
}

void fillSelectionWithBackgroundColor(ImageEditorViewModel& viewModel)
{
    fillWithViewModelColor(viewModel, viewModel.colors.backgroundColor.get(), false);
}

void fillSelectionWithBackgroundColorPreservingTransparency(ImageEditorViewModel& viewModel)
{
    fillWithViewModelColor(viewModel, viewModel.colors.backgroundColor.get(), true);
}

void fillSelectionWithOptions(ImageEditorViewModel& viewModel, const ImageEditorSelectionFillOptions& options)
{
    switch (options.contents) {
    case ImageEditorSelectionFillContents::pattern:
        fillSelectionWithPattern(viewModel, options.patternContent, options.blendMode, options.preservesTransparency,
                                 options.alignsPatternWithCanvas, options.opacity);
        return;
    case ImageEditorSelectionFillContents::contentAware:
    case ImageEditorSelectionFillContents::history:
        if (viewModel.selectionSettings.isQuickMaskMode.get()) {
            setStatus(viewModel, "imageEditor.status.operationFailed");
            return;
        }
        if (options.contents == ImageEditorSelectionFillContents::contentAware)
            contentAwareFillSelection(viewModel, options.blendMode, options.preservesTransparency,
                                      options.adaptsContentAwareColor, options.opacity);
        else
            fillSelectionFromHistorySource(viewModel, options.blendMode, options.preservesTransparency,
                                           options.opacity);
        return;
    default:
        break;
    }
    const std::optional<RGBAColor> color = fillColor(options.contents, viewModel.colors.foregroundColor.get(),
                                                     viewModel.colors.backgroundColor.get(), options.customColor);
    if (!color) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    fillSelectionWithColor(viewModel, *color, options.blendMode, options.preservesTransparency, options.opacity);
}

void fillSelectionWithColor(ImageEditorViewModel& viewModel, const RGBAColor& color, ImageEditorBlendMode mode,
                            bool preservesTransparency, double opacity)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get()) {
        // The quick mask has no transparency to keep.
        fillQuickMaskWithColor(viewModel, color, mode, opacity);
        return;
    }
    commitSelectionFill(
        viewModel, [&](const ImageEditorLayer& layer, QSize pixels) -> std::optional<SelectionFillEdit> {
            // The lock may clear pixels outside the box too.
            const bool locks = preservesTransparency || viewModel.document.get().isTransparencyLockedInHierarchy(layer);
            if (std::optional<SelectionFillEdit> filled =
                    boxedColorFill(viewModel, layer, color, mode, opacity, !locks)) {
                if (filled->boxPixels)
                    return filled;
                if (filled->image == layer.image)
                    return std::nullopt;
                if (!locks)
                    return filled;
                return SelectionFillEdit(
                    withTransparencyLock(viewModel, layer, std::move(filled->image), preservesTransparency));
            }
            std::optional<std::vector<std::uint8_t>> bytes =
                ImageEditorRGBAImage::premultipliedBytes(layer.image, pixels.width(), pixels.height());
            const std::optional<ImageEditorSelectionMask> coverage = layerCoverage(viewModel, layer, pixels);
            if (!bytes || !coverage
                || !compositeColorPixels(*bytes, coverage->alpha.span(), pixels.width(), pixels.height(), color, mode,
                                         opacity))
                return std::nullopt;
            const std::optional<PlatformImage> filled =
                ImageEditorRGBAImage::image(pixels.width(), pixels.height(), *bytes, layer.image.size);
            if (!filled)
                return std::nullopt;
            return withTransparencyLock(viewModel, layer, *filled, preservesTransparency);
        });
}

void fillSelectionWithPattern(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& pattern,
                              ImageEditorBlendMode mode, bool preservesTransparency, bool alignsWithCanvas,
                              double opacity)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get()) {
        fillQuickMaskWithPattern(viewModel, pattern, mode, opacity);
        return;
    }
    commitSelectionFill(
        viewModel, [&](const ImageEditorLayer& layer, QSize pixels) -> std::optional<SelectionFillEdit> {
            const ImageEditorDocument& document = viewModel.document.get();
            const ImageEditorPatternFillContent aligned =
                ImageEditorSelectionPatternAlignment::alignedContent(pattern, alignsWithCanvas, layer.frame);
            const bool keepsTransparency = preservesTransparency || document.isTransparencyLockedInHierarchy(layer);
            if (const std::optional<ImageEditorPatternBox> boxed = boxedPatternComposite(
                    document, layer, aligned,
                    {false, mode, opacity, viewModel.selectionSettings.feather.get(), keepsTransparency})) {
                if (boxed->box.isEmpty())
                    return layer.image;
                // The box alone, written into the layer in place, when the
                // layer is its own working bitmap.
                if (hasBitmapBackedBytes(layer.image) && boxed->after.format() == workingFormat
                    && boxed->after.size() == boxed->box.size())
                    return SelectionFillEdit(boxed->box, boxed->after);
                QImage bitmap = largeImageCopy(layer.image.bitmap, LargeBufferReuse::returned);
                if (bitmap.isNull())
                    return std::nullopt;
                writePatternBoxRows(bitmap, *boxed);
                return SelectionFillEdit(PlatformImage(layer.image.size, std::move(bitmap)), boxed->box);
            }
            const std::optional<PlatformImage> coverage =
                maskRegionImage(*document.selection, false, layer.frame, layer.image.size, document.canvasSize,
                                viewModel.selectionSettings.feather.get());
            if (!coverage)
                return std::nullopt;
            const PlatformImage tile = renderImage(aligned, false, layer.image.size.width(), layer.image.size.height());
            const std::optional<std::vector<std::uint8_t>> source =
                ImageEditorRGBAImage::premultipliedBytes(tile, pixels.width(), pixels.height());
            if (!source)
                return std::nullopt;
            const std::optional<PlatformImage> filled =
                compositeSourcePixels(*coverage, mode, layer.image, *source, opacity);
            if (!filled)
                return std::nullopt;
            return withTransparencyLock(viewModel, layer, *filled, preservesTransparency);
        });
}

void strokeSelection(ImageEditorViewModel& viewModel)
{
    const double margin =
        std::max(viewModel.brush.brushSize.get(), 1.0) * 0.5 + std::max(viewModel.selectionSettings.feather.get(), 0.0);
    const std::optional<std::vector<qsizetype>> targets = fillTargets(viewModel, margin);
    if (!targets)
        return;
    const ImageEditorSelection selection = *viewModel.document.get().selection;
    commitLayerEdits(
        viewModel, *targets,
        [&](const ImageEditorLayer& layer) -> std::optional<SelectionFillEdit> {
            if (std::optional<SelectionFillEdit> boxed = boxedStrokedLayer(viewModel, layer, selection, margin))
                return boxed;
            return strokedLayerImage(viewModel, layer, selection, margin);
        },
        "imageEditor.history.selectionStroke", "imageEditor.history.selectionStrokeSelected",
        "imageEditor.status.selectionStroked", "imageEditor.status.selectionStrokedSelected");
}

std::optional<PlatformImage> strokedLayerImage(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                               const ImageEditorSelection& selection, double margin)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    if (!selection.intersectsRect(layer.frame, canvas, margin))
        return std::nullopt;
    if (!(layer.image.size.width() > 0) || !(layer.image.size.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0) || !layer.image.hasBitmap())
        return std::nullopt;
    const QPen pen = selectionStrokePen(viewModel);
    std::optional<PlatformImage> stroke =
        ImageEditorViewModel::renderImage(canvas, [&](QPainter& painter, const QRectF&) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(selection.path());
        });
    if (!stroke)
        return std::nullopt;
    const double feather = viewModel.selectionSettings.feather.get();
    if (feather > 0)
        if (std::optional<PlatformImage> blurred = ImageEditorImageProcessing::gaussianBlurredImage(feather, *stroke))
            stroke = std::move(blurred);
    const std::optional<PlatformImage> result =
        ImageEditorViewModel::renderImage(layer.image.size, [&](QPainter& painter, const QRectF& rect) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(rect, layer.image.bitmap);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
            // The stroke's part under the frame, in its own pixels.
            const double sx = stroke->bitmap.width() / canvas.width();
            const double sy = stroke->bitmap.height() / canvas.height();
            painter.drawImage(rect, stroke->bitmap,
                              QRectF(layer.frame.left() * sx, layer.frame.top() * sy, layer.frame.width() * sx,
                                     layer.frame.height() * sy));
        });
    if (!result)
        return std::nullopt;
    if (document.isTransparencyLockedInHierarchy(layer))
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(*result, layer.image))
            return kept;
    return result;
}

} // namespace nilt
