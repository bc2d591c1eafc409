/*
 * Fills the selection with a colour or a pattern on the target layers, or hands the job to the
 * quick mask, content-aware or history fill. The colour and pattern fills each pass a callback for
 * one layer to runSelectionFill, which turns away layers that cannot take a fill before the
 * callback runs. Each callback first tries a route that works only inside the box the selection
 * reaches, and composites the whole image when that route returns nothing. The sheet functions
 * store the options and later gather them for fillSelectionWithOptions, which picks the kind of
 * fill.
 */
#include "selection/ImageEditorSelectionFill.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorQuickMaskPainting.h"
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
#include "selection/ImageEditorSelectionLayerEdits.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

// The layer's coverage bytes at its pixel size, or nothing.
std::optional<ImageEditorSelectionMask> layerCoverage(const ImageEditorSelectionEditScope& scope,
                                                      const ImageEditorLayer& layer, QSize pixels)
{
    // The coverage is drawn for the layer's frame and its size in points, then read back at the
    // pixel size, so that it has the one byte per pixel that compositeColorPixels checks for.
    const std::optional<PlatformImage> coverage =
        maskRegionImage(scope.selection, false, layer.frame, layer.image.size, scope.canvasSize, scope.feather);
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
    // The source stays a straight colour. Its alpha goes into the strength e below and must not be
    // multiplied into the channels as well, or it would count twice.
    const BlendRGB source{color.red, color.green, color.blue};
    const double colorAlpha = color.alpha;
    // Each row its own: a large selection's millions of pixels are worked in
    // bands on the helpers beside the calling thread.
    parallelRows(box.height(), 16, [&](int first, int end) {
        // The band counts rows from the top of the box, while y is a bitmap row. For a box with
        // top 40 and the band 0 to 16, y runs from 40 to 55. Row 40 reads coverage row 0, and
        // writes row 40 of a whole bitmap or row 0 of a box copy, depending on `at`.
        for (qint64 y = box.top() + first; y < box.top() + end; ++y) {
            const std::uint8_t* weights = coverage + (y - box.top()) * box.width();
            std::uint8_t* row = pixels + (y - at.y()) * stride;
            for (qint64 x = box.left(); x <= box.right(); ++x) {
                // Coverage and opacity multiply: a byte of 128 at opacity 0.5 gives about 0.25.
                const double c = weights[x - box.left()] / 255.0 * o;
                // An uncovered pixel is skipped before its bytes are touched, so it keeps its
                // exact value and is not sent through the division and rounding below.
                if (c == 0)
                    continue;
                double e = c * colorAlpha;
                // The negated test also skips a strength that is not a number, along with a colour
                // whose alpha is zero.
                if (!(e > 0))
                    continue;
                if (mode == ImageEditorBlendMode::dissolve) {
                    // Dissolve paints a pixel fully or leaves it alone. At a strength of 0.3 a
                    // threshold of 0.2 paints, while 0.3 or 0.5 does not; a strength of 1 needs no
                    // threshold. The position is the one in the bitmap even when only a box is
                    // held, so a boxed fill and a whole-image fill pick the same pixels.
                    if (e < 1 && !(e > dissolveValue(std::uint64_t(x), std::uint64_t(y))))
                        continue;
                    e = 1;
                }
                std::uint8_t* px = row + 4 * (x - at.x());
                const double backdropAlpha = px[3] / 255.0;
                BlendRGB backdrop{0, 0, 0};
                // The stored bytes are premultiplied, so dividing by alpha gives back the straight
                // colour that blendPixel works on. A fully transparent pixel keeps black, since
                // there is nothing to divide by, and its zero alpha cancels that black out of the
                // result.
                if (backdropAlpha > 0)
                    backdrop = {px[0] / 255.0 / backdropAlpha, px[1] / 255.0 / backdropAlpha,
                                px[2] / 255.0 / backdropAlpha};
                const BlendRGB blended = blendPixel(mode, backdrop, source);
                const auto channel = [&](double sc, double bc, double mixed) {
                    // The blended colour counts only as far as the backdrop is opaque, and the
                    // plain source fills the rest. With e 0.5, backdrop alpha 0.5, source 1,
                    // backdrop 0 and mixed 1, this is 0.5 * (0.5 + 0.5) + 0 = 0.5, and the alpha
                    // below becomes 0.75. The value is already premultiplied, so it is stored
                    // without another multiplication.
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
// `locks`: a transparency lock follows, which may clear pixels outside the
// box too.
std::optional<ImageEditorSelectionLayerEdit> boxedColorFill(const ImageEditorSelectionEditScope& scope,
                                                            const ImageEditorLayer& layer, const RGBAColor& color,
                                                            ImageEditorBlendMode mode, double opacity, bool locks)
{
    // The bytes are worked on directly here, so an image without such a bitmap, or one that
    // carries a colour space, is left to the whole-image route, which reads it through
    // premultipliedBytes.
    if (!hasBitmapBackedBytes(layer.image) || layer.image.bitmap.colorSpace().isValid())
        return std::nullopt;
    const std::optional<ImageEditorBoxedCoverage> coverage =
        boxedLayerCoverage(scope.selection, layer.frame, layer.image.size, scope.canvasSize, scope.feather);
    if (!coverage)
        return std::nullopt;
    // An empty box is no failure. Returning the unchanged image lets the caller tell it from
    // nothing, which would start the slower whole-image route for a layer that gets no colour.
    if (coverage->box.isEmpty())
        return layer.image;
    // A lock needs the full bitmap afterwards, because withTransparencyLock takes a whole image
    // and not a box of pixels.
    if (!locks && !handsOverWholeLayer(scope, coverage->box)) {
        // The box alone, written into the layer in place: a copy of a large
        // layer is tens of megabytes for a small selection.
        QImage pixels = layer.image.bitmap.copy(coverage->box);
        // A failed copy is a null image of size 0 x 0, so comparing sizes catches it before
        // anything is written through its bits.
        if (pixels.size() != coverage->box.size())
            return std::nullopt;
        // The copy begins at the corner of the box, so that corner is passed as `at`. Without it
        // the rows would be addressed by their place in the bitmap and run past the end of the
        // copy.
        compositeColorBox(pixels.bits(), pixels.bytesPerLine(), coverage->mask.alpha.data(), coverage->box, color, mode,
                          opacity, coverage->box.topLeft());
        return ImageEditorSelectionLayerEdit(coverage->box, std::move(pixels));
    }
    QImage bitmap = largeImageCopy(layer.image.bitmap, LargeBufferReuse::returned);
    if (bitmap.isNull())
        return std::nullopt;
    // This buffer holds the bitmap from its origin, so `at` keeps its default.
    compositeColorBox(bitmap.bits(), bitmap.bytesPerLine(), coverage->mask.alpha.data(), coverage->box, color, mode,
                      opacity);
    // The box travels with the full image and names the only area that can differ from the layer.
    return ImageEditorSelectionLayerEdit(PlatformImage(layer.image.size, std::move(bitmap)), coverage->box);
}

// Whether a layer can take a fill at all: a selection that meets it and a
// usable image and frame.
std::optional<QSize> fillablePixels(const ImageEditorSelectionEditScope& scope, const ImageEditorLayer& layer)
{
    // The feather tested here is the same one the coverage is drawn with later, so both steps
    // judge the same selection.
    if (!scope.selection.intersectsRect(layer.frame, scope.canvasSize, scope.feather))
        return std::nullopt;
    // Each size is tested as not greater than zero, so a value that is not a number is refused
    // along with zero and negative ones.
    if (!(layer.image.size.width() > 0) || !(layer.image.size.height() > 0) || !(layer.frame.width() > 0)
        || !(layer.frame.height() > 0))
        return std::nullopt;
    return pixelSizeForPoints(layer.image.size);
}

// The transparency lock, asked for or inherited from the hierarchy.
PlatformImage withTransparencyLock(const ImageEditorSelectionEditLayer& target, PlatformImage edited,
                                   bool preservesTransparency)
{
    // Either source of the lock is enough. The reference is the image in `target`, so `target`
    // must still hold the layer as it was before the fill.
    if (!preservesTransparency && !target.isTransparencyLocked)
        return edited;
    if (std::optional<PlatformImage> kept = imagePreservingTransparency(edited, target.layer.image))
        return *kept;
    return edited;
}

// What a fill of one layer makes, given the layer with the size of its
// pixels; it reads only its arguments and what it holds.
using SelectionLayerFill = std::function<std::optional<ImageEditorSelectionLayerEdit>(
    const ImageEditorSelectionEditScope&, const ImageEditorSelectionEditLayer&, QSize)>;

// A fill of the selection in every target layer, under the fill's history
// and status texts.
void runSelectionFill(ImageEditorViewModel& viewModel, SelectionLayerFill fill)
{
    // The fills run behind fillablePixels, so they can count on a selection that meets the layer
    // and on positive sizes. The callback owns the moved-in fill and holds no reference to the
    // view model or to this function's arguments, so it stays valid after the function returns. A
    // new fill should likewise capture what it needs by value.
    runSelectionLayerEdits(viewModel, viewModel.selectionSettings.feather.get(),
                           [fill = std::move(fill)](const ImageEditorSelectionEditScope& scope,
                                                    const ImageEditorSelectionEditLayer& target)
                               -> std::optional<ImageEditorSelectionLayerEdit> {
                               const std::optional<QSize> pixels = fillablePixels(scope, target.layer);
                               if (!pixels)
                                   return std::nullopt;
                               return fill(scope, target, *pixels);
                           },
                           {.historyOne = "imageEditor.history.selectionFill",
                            .historyMany = "imageEditor.history.selectionFillSelected",
                            .statusOne = "imageEditor.status.selectionFilled",
                            .statusMany = "imageEditor.status.selectionFilledSelected",
                            .running = "imageEditor.status.selectionFillRunning"});
}

// Shared by the four direct commands, which differ only in colour and lock. The mode and opacity
// stored for the sheet play no part here, so changing them in the sheet does not alter a direct
// fill.
void fillWithViewModelColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool preservesTransparency)
{
    fillSelectionWithColor(viewModel, color, ImageEditorBlendMode::normal, preservesTransparency,
                           viewModel.brush.opacity.get());
}

} // namespace

bool compositeColorPixels(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> coverage, qint64 width,
                          qint64 height, const RGBAColor& color, ImageEditorBlendMode mode, double opacity)
{
    // The order of these tests matters. Both sides are held to the int range before they are
    // multiplied, which keeps the product inside qint64, and the product with 4 is formed only
    // once the coverage is known to have that many bytes. A 10 x 4 image needs 40 coverage bytes
    // and 160 pixel bytes.
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max()
        || qint64(coverage.size()) != width * height || qint64(pixels.size()) != width * height * 4)
        return false;
    // The rows are packed with no padding, so the stride is four bytes times the width. The box is
    // the whole image with its origin at zero, which gives dissolve the same positions as the
    // boxed fill.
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
    // The custom colour starts as a copy of the foreground at the moment of opening and does not
    // follow later changes to it.
    settings.selectionFillCustomColor = viewModel.colors.foregroundColor.get();
    settings.selectionFillBlendMode = ImageEditorBlendMode::normal;
    settings.selectionFillOpacity = 1;
    settings.selectionFillPreservesTransparency = false;
    // The flag is set after the resets, so code that reacts to it finds the fresh values.
    settings.isSelectionFillSheetPresented = true;
}

void applySelectionFillSheet(ImageEditorViewModel& viewModel)
{
    const auto& settings = viewModel.selectionSettings;
    // The options are gathered before the sheet is closed, so nothing that reacts to the closing
    // can change what was confirmed.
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
    // Pattern, content-aware and history fills have no single colour and leave the function inside
    // the switch. The other contents drop through to the colour lookup below it.
    switch (options.contents) {
    case ImageEditorSelectionFillContents::pattern:
        // No quick mask test is needed for a pattern, because fillSelectionWithPattern makes its
        // own.
        fillSelectionWithPattern(viewModel, options.patternContent, options.blendMode, options.preservesTransparency,
                                 options.alignsPatternWithCanvas, options.opacity);
        return;
    case ImageEditorSelectionFillContents::contentAware:
    case ImageEditorSelectionFillContents::history:
        // availableCases leaves these two contents out in quick mask mode. The test here catches
        // options that still carry one of them, for example when the mode changed after the choice
        // was made.
        if (viewModel.selectionSettings.isQuickMaskMode.get()) {
            setStatus(viewModel, "imageEditor.status.quickMaskFillNeedsColor");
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
    // The contents without a colour have already returned, so this guards only against a value
    // that fillColor does not know.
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
    runSelectionFill(viewModel,
                     [color, mode, preservesTransparency,
                      opacity](const ImageEditorSelectionEditScope& scope, const ImageEditorSelectionEditLayer& target,
                               QSize pixels) -> std::optional<ImageEditorSelectionLayerEdit> {
                         const ImageEditorLayer& layer = target.layer;
                         // The lock has to be known before the boxed fill runs, since it decides
                         // whether a box alone may come back or a whole bitmap is needed.
                         const bool locks = preservesTransparency || target.isTransparencyLocked;
                         // The result takes one of three forms: the pixels of a box, the layer's
                         // own unchanged image, or a whole new bitmap.
                         if (std::optional<ImageEditorSelectionLayerEdit> filled =
                                 boxedColorFill(scope, layer, color, mode, opacity, locks)) {
                             // Box pixels are made only when there is no lock, so this form is
                             // finished. It is tested first because such an edit is not built from
                             // a whole image that could be compared below.
                             if (filled->boxPixels)
                                 return filled;
                             // The layer's own image means that the selection covered none of its
                             // pixels, so there is no edit to hand back.
                             if (filled->image == layer.image)
                                 return std::nullopt;
                             if (!locks)
                                 return filled;
                             // The lock may change pixels outside the box, so the edit is rebuilt
                             // from the locked image alone and the box is dropped.
                             return ImageEditorSelectionLayerEdit(
                                 withTransparencyLock(target, std::move(filled->image), preservesTransparency));
                         }
                         // The fallback converts the whole layer to premultiplied bytes,
                         // composites into them and builds a new image. Bytes and coverage are
                         // both made at `pixels`, because compositeColorPixels refuses buffers of
                         // differing sizes.
                         std::optional<std::vector<std::uint8_t>> bytes =
                             ImageEditorRGBAImage::premultipliedBytes(layer.image, pixels.width(), pixels.height());
                         const std::optional<ImageEditorSelectionMask> coverage = layerCoverage(scope, layer, pixels);
                         if (!bytes || !coverage
                             || !compositeColorPixels(*bytes, coverage->alpha.span(), pixels.width(), pixels.height(),
                                                      color, mode, opacity))
                             return std::nullopt;
                         // The bytes know only the pixel size, so the layer's size in points is
                         // given back to the new image here.
                         const std::optional<PlatformImage> filled =
                             ImageEditorRGBAImage::image(pixels.width(), pixels.height(), *bytes, layer.image.size);
                         if (!filled)
                             return std::nullopt;
                         return withTransparencyLock(target, *filled, preservesTransparency);
                     });
}

void fillSelectionWithPattern(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& pattern,
                              ImageEditorBlendMode mode, bool preservesTransparency, bool alignsWithCanvas,
                              double opacity)
{
    if (viewModel.selectionSettings.isQuickMaskMode.get()) {
        // The lock and the alignment are dropped on this path, since they refer to a layer's alpha
        // and frame.
        fillQuickMaskWithPattern(viewModel, pattern, mode, opacity);
        return;
    }
    runSelectionFill(
        viewModel,
        [pattern, mode, preservesTransparency, alignsWithCanvas,
         opacity](const ImageEditorSelectionEditScope& scope, const ImageEditorSelectionEditLayer& target,
                  QSize pixels) -> std::optional<ImageEditorSelectionLayerEdit> {
            const ImageEditorLayer& layer = target.layer;
            // The alignment depends on the layer's frame, so it is worked out anew for each
            // target. Layers at different places may need different content from the same pattern.
            const ImageEditorPatternFillContent aligned =
                ImageEditorSelectionPatternAlignment::alignedContent(pattern, alignsWithCanvas, layer.frame);
            // The boxed composite is told about the lock and deals with it itself, so its results
            // are returned without withTransparencyLock. The whole-image route below has to call
            // it.
            const bool keepsTransparency = preservesTransparency || target.isTransparencyLocked;
            if (const std::optional<ImageEditorPatternBox> boxed =
                    boxedPatternComposite(scope.selection, scope.canvasSize, layer, aligned,
                                          {false, mode, opacity, scope.feather, keepsTransparency})) {
                // An empty box leaves the layer as it is, so its own image goes back before any
                // copy is made.
                if (boxed->box.isEmpty())
                    return layer.image;
                // The box alone, written into the layer in place, when the layer
                // is its own working bitmap.
                if (hasBitmapBackedBytes(layer.image) && boxed->after.format() == workingFormat
                    && boxed->after.size() == boxed->box.size())
                    return ImageEditorSelectionLayerEdit(boxed->box, boxed->after);
                // This is reached when the layer is not its own working bitmap, or when the
                // composited box has another format or size. The rows then go into a full copy of
                // the bitmap.
                QImage bitmap = largeImageCopy(layer.image.bitmap, LargeBufferReuse::returned);
                if (bitmap.isNull())
                    return std::nullopt;
                writePatternBoxRows(bitmap, *boxed);
                return ImageEditorSelectionLayerEdit(PlatformImage(layer.image.size, std::move(bitmap)), boxed->box);
            }
            // The coverage stays an image here, because compositeSourcePixels takes it in that
            // form.
            const std::optional<PlatformImage> coverage =
                maskRegionImage(scope.selection, false, layer.frame, layer.image.size, scope.canvasSize, scope.feather);
            if (!coverage)
                return std::nullopt;
            // The pattern is rendered over the layer's full size in points and read back at its
            // pixel size, which gives one source pixel for each pixel of the layer.
            const PlatformImage tile = renderImage(aligned, false, layer.image.size.width(), layer.image.size.height());
            const std::optional<std::vector<std::uint8_t>> source =
                ImageEditorRGBAImage::premultipliedBytes(tile, pixels.width(), pixels.height());
            if (!source)
                return std::nullopt;
            const std::optional<PlatformImage> filled =
                compositeSourcePixels(*coverage, mode, layer.image, *source, opacity);
            if (!filled)
                return std::nullopt;
            return withTransparencyLock(target, *filled, preservesTransparency);
        });
}

} // namespace nilt
