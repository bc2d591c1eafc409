/*
 * Makes a layer's content pixels, before its masks and effects. The pixels of the layer's kind
 * come first, an image fill may then replace or filter them, and the layer's own smart filters run
 * last, each on the result of the one before. Text that cannot be drawn gives the layer's stored
 * image, and a smart filter that fails leaves its input as it was, so neither stops the rendering.
 */
#include "render/ImageEditorLayerContent.h"

#include "document/ImageEditorDrawnImages.h"
#include "document/ImageEditorLayerThumbnails.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/adjustments/ImageEditorFillRendering.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "render/figma/NiltFigmaImageFilterBaker.h"
#include "render/figma/NiltFigmaNodeMaterializer.h"
#include "render/filters/ImageEditorFilterDispatch.h"

#include <QPainter>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <utility>

namespace nilt {

namespace {

// The kind's own pixels at the layer image's size.
PlatformImage baseContent(const ImageEditorLayer& layer)
{
    // Fills, text and shapes take their extent from the stored image even though their pixels are
    // made anew. A kind not tested below is shown by the stored image itself.
    const QSizeF size = layer.image.size;
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::SolidColorFill>())
        return renderImage(fill->content, size.width(), size.height());
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::PatternFill>())
        return renderImage(fill->content, false, size.width(), size.height());
    if (const auto* fill = layer.kind.get<ImageEditorLayerKind::GradientFill>())
        return renderImage(fill->content, size.width(), size.height(), fillLayerColors().foreground,
                           fillLayerColors().background);
    if (const auto* text = layer.kind.get<ImageEditorLayerKind::Text>()) {
        const ImageEditorDrawnImages::TextDrawing drawing{
            .content = text->content, .size = size, .onTheWindowsThread = ImageEditorDrawnImages::onTheWindowsThread()};
        auto drawn = ImageEditorDrawnImages::drawnOnce(drawing, [&] {
            return ImageEditorImageProcessing::renderedImage(
                size, [&](QPainter& painter, const QRectF&) { drawTextContent(painter, text->content, layer); });
        });
        return drawn ? std::move(*drawn) : layer.image;
    }
    if (const auto* shape = layer.kind.get<ImageEditorLayerKind::Shape>())
        return shape->content.renderedImage(size);
    return layer.image;
}

// One layer-local smart filter on the content; the content itself when the
// filter is skipped or yields nothing.
PlatformImage withSmartFilter(const PlatformImage& content, const ImageEditorSmartFilter& filter)
{
    // Stays empty when the filter has no enabled mask, and applyBlended is then given none.
    // Inversion and fitting to the content's size come first, because density and feather are
    // worked on the fitted image.
    std::optional<PlatformImage> mask;
    if (filter.isMaskEnabled && filter.mask) {
        const ImageEditorSelectionMask& m = *filter.mask;
        const auto fitted = grayscaleImageFitted(m.width, m.height, m.alpha, filter.isMaskInverted, content.size);
        if (!fitted)
            return content;
        mask = adjustedMaskImage(filter.pixelSamplingScale, filter.clampedMaskDensity(), filter.clampedMaskFeather(),
                                 *fitted);
        // A mask that cannot be made skips the filter rather than applying
        // it everywhere.
        if (!mask)
            return content;
    }
    auto result = applyBlended(content, filter.kind, filter.renderingSettings(), filter.clampedIntensity(),
                               filter.clampedOpacity(), filter.effectiveBlendMode(), mask);
    return result ? std::move(*result) : content;
}

} // namespace

PlatformImage contentImage(const ImageEditorLayer& layer)
{
    PlatformImage content = baseContent(layer);
    // The source image replaces the kind's pixels at the size they had. Without one those pixels
    // stay, and the fill's filters, when enabled, are baked into whichever of the two is there.
    if (layer.niltFigma->niltFigmaImageFill) {
        if (layer.niltFigma->niltFigmaImageFillSourceImage)
            content = NiltFigmaNodeMaterializer::renderImageFill(*layer.niltFigma->niltFigmaImageFillSourceImage,
                                                                 *layer.niltFigma->niltFigmaImageFill,
                                                                 content.size.width(), content.size.height());
        if (layer.niltFigma->niltFigmaImageFillFiltersEnabled)
            content = NiltFigmaImageFilterBaker::bake(layer.niltFigma->niltFigmaImageFill->filters, content);
    }
    // The order of the list matters, as the second filter sees the first one's output.
    // isMaskedContentTheLayerImage repeats this test and must change with it.
    for (const ImageEditorSmartFilter& filter : layer.smartFilters) {
        if (filter.isEnabled && !filter.appliesToBackdrop)
            content = withSmartFilter(content, filter);
    }
    return content;
}

} // namespace nilt
