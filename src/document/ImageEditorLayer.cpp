/*
 * Builds layers of the various kinds and gives typed access to what a kind carries. Most factories
 * start from clearLayer, which limits the name, makes a transparent image and frames it at the
 * origin, and then set what differs; background and smartObjectLayer start from a given picture
 * and fill in the fields themselves. The content accessors return a copy or nothing, so changing a
 * result doesn't change the layer. The mask methods store the mask as given and apply density and
 * feather only when the effective mask is asked for.
 */
#include "document/ImageEditorLayer.h"

#include "document/layers/BitmapBackedCopy.h"
#include "document/layers/LayerContentImages.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <cmath>

namespace nilt {
namespace {

// The shared start of the factories that make a transparent layer of a size
// framed at the origin.
ImageEditorLayer clearLayer(const QString& name, QSizeF size, ImageEditorLayerKind kind)
{
    ImageEditorLayer layer;
    // Every road a name comes by (a file, a client, an import) makes its
    // layer here: a name of megabytes stops at the limit.
    layer.name = TextRules::limitedName(name);
    layer.image = makeClearImage(size);
    // The frame gets the same size as the image. text() and shape() replace it afterwards with one
    // of that same size, so they move only the origin.
    layer.frame = QRectF(QPointF(0, 0), size);
    layer.kind = std::move(kind);
    return layer;
}

// Reads one member of an alternative through a member pointer, from which both template arguments
// are deduced, so a call names neither. Asked for Text::content on a shape layer, get returns null
// and the result is empty.
template <typename Case, typename Payload>
std::optional<Payload> payload(const ImageEditorLayerKind& kind, Payload Case::*member)
{
    if (const Case* value = kind.get<Case>())
        return value->*member;
    return std::nullopt;
}

} // namespace

// Defaulted out of line, so these bodies are generated in this file and not in each one that
// copies or destroys a layer. A member added to the class is covered without a change here.
ImageEditorLayer::ImageEditorLayer() = default;
ImageEditorLayer::ImageEditorLayer(const ImageEditorLayer&) = default;
// Being noexcept lets a growing std::vector move its layers instead of copying them.
ImageEditorLayer::ImageEditorLayer(ImageEditorLayer&&) noexcept = default;
ImageEditorLayer& ImageEditorLayer::operator=(const ImageEditorLayer&) = default;
ImageEditorLayer& ImageEditorLayer::operator=(ImageEditorLayer&&) noexcept = default;
ImageEditorLayer::~ImageEditorLayer() = default;
bool operator==(const ImageEditorLayer&, const ImageEditorLayer&) = default;

ImageEditorLayer ImageEditorLayer::make(const QString& name, QSizeF size)
{
    return clearLayer(name, size, ImageEditorLayerKind::Pixel{});
}

ImageEditorLayer ImageEditorLayer::background(const PlatformImage& image)
{
    // No kind is set here, so the layer keeps the one a default-constructed layer has.
    ImageEditorLayer layer;
    layer.name = L10n::string(QStringLiteral("imageEditor.layer.background"));
    layer.image = image;
    layer.frame = QRectF(QPointF(0, 0), image.size);
    layer.isLocked = true;
    return layer;
}

ImageEditorLayer ImageEditorLayer::group(const QString& name, QSizeF size)
{
    ImageEditorLayer layer = clearLayer(name, size, ImageEditorLayerKind::Group{});
    // clearLayer leaves the blend mode at its default, so a group's own has to be set after it.
    layer.blendMode = ImageEditorBlendMode::passThrough;
    return layer;
}

ImageEditorLayer ImageEditorLayer::adjustmentLayer(const QString& name, ImageEditorAdjustment adjustment,
                                                   const ImageEditorAdjustmentSettings& settings, QSizeF size,
                                                   double amount)
{
    // The amount goes into the kind as given, while the settings are normalised and stored on the
    // layer itself, outside the kind.
    ImageEditorLayer layer = clearLayer(name, size, ImageEditorLayerKind::Adjustment{adjustment, amount});
    layer.adjustmentSettings = normalized(settings);
    return layer;
}

ImageEditorLayer ImageEditorLayer::filterLayer(const QString& name, ImageEditorFilter filter,
                                               const ImageEditorFilterSettings& settings, QSizeF size, double amount)
{
    ImageEditorLayer layer = clearLayer(name, size, ImageEditorLayerKind::Filter{filter, amount});
    layer.filterSettings = normalized(settings);
    return layer;
}

ImageEditorLayer ImageEditorLayer::solidColorFillLayer(const QString& name, QSizeF size, double red, double green,
                                                       double blue)
{
    return clearLayer(name, size,
                      ImageEditorLayerKind::SolidColorFill{ImageEditorSolidColorFillContent(red, green, blue)});
}

ImageEditorLayer ImageEditorLayer::patternFillLayer(const QString& name, const ImageEditorPatternFillContent& content,
                                                    QSizeF size)
{
    return clearLayer(name, size, ImageEditorLayerKind::PatternFill{normalized(content)});
}

ImageEditorLayer ImageEditorLayer::gradientFillLayer(const QString& name, const ImageEditorGradientFillContent& content,
                                                     QSizeF size)
{
    return clearLayer(name, size, ImageEditorLayerKind::GradientFill{normalized(content)});
}

ImageEditorLayer ImageEditorLayer::textLayer(const QString& name, const ImageEditorTextContent& content, QSizeF size)
{
    // Unlike the pattern and gradient fills, the content is stored without normalising, and the
    // size is the caller's; text() measures it instead.
    return clearLayer(name, size, ImageEditorLayerKind::Text{content});
}

ImageEditorLayer ImageEditorLayer::text(const QString& name, const ImageEditorTextContent& content, double x, double y)
{
    // Measured first, because the image and the frame both need it: text measuring 120 x 30 placed
    // at (40, 10) gets a frame reaching to (160, 40).
    const QSizeF size = content.measuredSize();
    ImageEditorLayer layer = clearLayer(name, size, ImageEditorLayerKind::Text{content});
    layer.frame = QRectF(QPointF(x, y), size);
    return layer;
}

ImageEditorLayer ImageEditorLayer::shape(const QString& name, const ImageEditorShapeContent& content,
                                         const QRectF& rect)
{
    // The sides are measured as if the rect were standardised, but the
    // origin is used as given.
    const QSizeF size(std::max(std::abs(rect.width()), 1.0), std::max(std::abs(rect.height()), 1.0));
    // Sanitised against the final size, the one the frame gets, not the raw rect: a width of -50
    // and a height of 0.2 become 50 x 1.
    ImageEditorLayer layer = clearLayer(name, size, ImageEditorLayerKind::Shape{content.sanitized(size)});
    // With a rect at x 100 and a width of -50, the frame runs from 100 to 150.
    layer.frame = QRectF(rect.topLeft(), size);
    return layer;
}

ImageEditorLayer ImageEditorLayer::smartObjectLayer(const QString& name, const PlatformImage& image,
                                                    const QString& sourceName)
{
    // Copied before anything is measured, so the image, the frame and the size in the content all
    // come from the same picture.
    const PlatformImage copy = bitmapBackedCopy(image);
    ImageEditorLayer layer;
    layer.name = TextRules::limitedName(name);
    layer.image = copy;
    layer.frame = QRectF(QPointF(0, 0), copy.size);
    // The id is new on each call, so two smart objects made from the same image and source name
    // still differ, while a copy of the layer keeps its id.
    layer.kind = ImageEditorLayerKind::SmartObject{{sourceName, copy.size, QUuid::createUuid()}};
    return layer;
}

std::optional<ImageEditorLayerKind::Adjustment> ImageEditorLayer::adjustment() const
{
    // Returns the whole alternative rather than one member as payload() does, so the adjustment
    // and its amount come back together.
    if (const auto* value = kind.get<ImageEditorLayerKind::Adjustment>())
        return *value;
    return std::nullopt;
}

std::optional<ImageEditorLayerKind::Filter> ImageEditorLayer::filter() const
{
    if (const auto* value = kind.get<ImageEditorLayerKind::Filter>())
        return *value;
    return std::nullopt;
}

std::optional<ImageEditorSolidColorFillContent> ImageEditorLayer::solidColorFill() const
{
    return payload(kind, &ImageEditorLayerKind::SolidColorFill::content);
}

std::optional<ImageEditorPatternFillContent> ImageEditorLayer::patternFill() const
{
    return payload(kind, &ImageEditorLayerKind::PatternFill::content);
}

std::optional<ImageEditorGradientFillContent> ImageEditorLayer::gradientFill() const
{
    return payload(kind, &ImageEditorLayerKind::GradientFill::content);
}

std::optional<ImageEditorTextContent> ImageEditorLayer::textContent() const
{
    return payload(kind, &ImageEditorLayerKind::Text::content);
}

std::optional<ImageEditorShapeContent> ImageEditorLayer::shapeContent() const
{
    return payload(kind, &ImageEditorLayerKind::Shape::content);
}

std::optional<ImageEditorSmartObjectContent> ImageEditorLayer::smartObjectContent() const
{
    return payload(kind, &ImageEditorLayerKind::SmartObject::content);
}

void ImageEditorLayer::setMask(std::optional<PlatformImage> newMask)
{
    mask = std::move(newMask);
    // The feather scale goes with the mask, or a mask set later would start with a stale one.
    // Replacing one mask with another keeps the scale, so a caller that needs a different one has
    // to set it.
    if (!mask)
        maskFeatherSamplingScale.reset();
}

std::optional<PlatformImage> ImageEditorLayer::effectiveMaskImage() const
{
    // A disabled mask and an absent one both give nothing; a caller that must tell them apart has
    // to look at the fields.
    if (!isMaskEnabled || !mask)
        return std::nullopt;
    // The stored mask stays unadjusted, so density and feather can be changed again without adding
    // to an earlier adjustment.
    return adjustedMaskImage(maskFeatherSamplingScale, maskDensity, maskFeather, *mask);
}

} // namespace nilt
