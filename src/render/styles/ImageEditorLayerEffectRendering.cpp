/*
 * Draws a layer's content together with its effects onto one canvas and remembers recent results.
 * A request is looked up first by image key, then by pixel hash; on a miss a canvas is made, its
 * pixels per point are worked out, and a single pass draws into it. The pass renders the content
 * once, takes its alpha as a coverage plane and derives the effects from that plane. Its steps
 * share the canvas and draw over what earlier ones left, so their order is part of the result. The
 * cache is shared between threads behind one mutex, which is not held while effects are drawn.
 */
#include "render/styles/ImageEditorLayerEffectRendering.h"

#include "document/adjustments/ImageEditorFillRendering.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorPatternTile.h"
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "pixels/GaussianBlur.h"
#include "pixels/ImageEditorSmoothTurn.h"
#include "platform/ParallelRows.h"
#include "render/ImageEditorImageBlend.h"
#include "render/styles/ImageEditorEffectAlpha.h"
#include "render/styles/ImageEditorPreciseGlow.h"

#include <QBrush>
#include <QHash>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

namespace nilt {

namespace {

namespace Alpha = ImageEditorEffectAlpha;
using Op = ImageEditorEffectAlpha::Operation;

// Int(x): to the nearest, halves away from zero; non-finite as 0.
int whole(double value) { return std::isfinite(value) ? int(std::clamp(std::round(value), -1e6, 1e6)) : 0; }

// A growth count: rounded, 0 below one pixel.
int growth(double value) { return value < 1 ? 0 : whole(value); }

// Every channel times coverage / 255: destination-in with a coverage.
void clip(QImage& image, const EffectAlpha& coverage)
{
    // The loops run over the image's size and index the coverage with it, so the two must have the
    // same dimensions; nothing here checks that.
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* p = image.scanLine(y);
        const uint8_t* c = coverage.row(y);
        for (int x = 0; x < width; ++x, p += 4) {
            if (c[x] == 255)
                continue;
            // The pixels are premultiplied, so alpha shrinks together with the colours. A byte of
            // 200 at coverage 128 becomes (25600 + 127) / 255 = 100.
            for (int k = 0; k < 4; ++k)
                p[k] = uchar((p[k] * c[x] + 127) / 255);
        }
    }
}

QImage clearImage(QSize size)
{
    QImage image(size, workingFormat);
    // A new QImage holds undefined pixels until it is filled. When it could not be allocated it is
    // returned null, and callers test for that.
    if (!image.isNull())
        image.fill(Qt::transparent);
    return image;
}

// A tile filled over `area` with its pattern phase at `offset` (points, y up)
// measured from the canvas's bottom-left corner.
void fillPattern(QImage& target, const PlatformImage& tile, QSizeF offset, double k, const QRectF& area)
{
    if (!tile.hasBitmap())
        return;
    QBrush brush(tile.bitmap);
    // From tile bitmap pixels to canvas pixels: a tile 16 points wide held in 32 pixels at k = 2
    // gives a scale of 1. The max keeps a zero width out of the division.
    const double tileScale = k * tile.size.width() / std::max(1, tile.bitmap.width());
    QTransform phase;
    // The offset counts upwards while rows count downwards. In a target 100 pixels high, an offset
    // of 10 points at k = 2 puts the tile's origin on row 80. The area plays no part, so moving it
    // does not move the pattern.
    phase.translate(offset.width() * k, target.height() - offset.height() * k);
    // QTransform applies the later call first: tile pixels are scaled and then moved, so the
    // translation above stays in canvas pixels. Swapping the two calls would scale the offset as
    // well.
    phase.scale(tileScale, tileScale);
    brush.setTransform(phase);
    QPainter painter(&target);
    painter.fillRect(area, brush);
}

QPoint pixelShift(QPointF yUpOffset, double k) { return {whole(yUpOffset.x() * k), whole(-yUpOffset.y() * k)}; }

// Takes just red, green and blue from the two colours and drops their alpha; both callers hand the
// opacity to renderImage instead. Colour stops keep their default here, and the gradient overlay
// sets its own afterwards.
ImageEditorGradientFillContent gradientContent(ImageEditorGradientFillStyle style, bool reverse, bool dither,
                                               double angle, double scale, const RGBAColor& start, const RGBAColor& end)
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::custom;
    content.style = style;
    content.reverse = reverse;
    content.dither = dither;
    content.angle = angle;
    content.scale = scale;
    content.startRed = start.red;
    content.startGreen = start.green;
    content.startBlue = start.blue;
    content.endRed = end.red;
    content.endGreen = end.green;
    content.endBlue = end.blue;
    return content;
}

// One pass over a fresh canvas; see effectCanvasImage.
class EffectPass {
public:
    // Keeps references to the style and the canvas, so both must outlive the pass. The content is
    // drawn here once, and the effects read that drawing rather than the source bitmap.
    EffectPass(const ImageEditorLayerStyle& style, std::optional<double> light, QImage& canvas, double k,
               const PlatformImage& content, const QRectF& pixelRect, double fill)
        : s(style),
          light(light),
          canvas(canvas),
          k(k),
          fill(fill),
          rect(pixelRect),
          bounds(pixelRect.toAlignedRect().intersected(canvas.rect()))
    {
        contentLayer = clearImage(canvas.size());
        if (contentLayer.isNull() || !content.hasBitmap())
            return;
        // Compares the size alone: content that fits pixel for pixel goes through the painter
        // without smoothing, wherever it is placed.
        const bool scaled = QSizeF(content.bitmap.size()) != pixelRect.size();
        // Scaled, the content is spread by our own kernel, which lays the
        // painter's bytes (over a clear layer, replacing and blending over
        // are one), rather than by the painter's fill on Qt's pool.
        if (!scaled || !drewTransformedInto(contentLayer, content.bitmap, QTransform(), pixelRect, true)) {
            QPainter painter(&contentLayer);
            if (scaled)
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(pixelRect, content.bitmap, QRectF(content.bitmap.rect()));
        }
        // Taken from the drawn layer, not from the source bitmap, so the plane has the canvas's
        // size and positions and can be combined with it byte by byte. The fill opacity has not
        // been applied yet.
        coverage = Alpha::alphaOf(contentLayer);
    }

    // Shadow, outer stroke and outer glow go down before the content and are partly hidden by it;
    // the remaining steps draw on top. Moving a step changes what it covers, and for the
    // multiplying and blending ones also what they mix with.
    void run()
    {
        if (contentLayer.isNull())
            return;
        if (s.shadowEnabled)
            dropShadow();
        if (s.strokeEnabled)
            stroke(true);
        if (s.outerGlowEnabled)
            outerGlow();
        {
            // The braces end this painter before the next step opens its own, as an image can have
            // one active painter at a time.
            QPainter painter(&canvas);
            // The opacity applies to this one draw. With a fill of 0 the content disappears while
            // its effects stay at full strength, since they start from the coverage.
            painter.setOpacity(fill);
            painter.drawImage(0, 0, contentLayer);
        }
        if (s.strokeEnabled)
            stroke(false);
        if (s.innerShadowEnabled)
            innerShadow();
        if (s.colorOverlayEnabled)
            Alpha::drawColor(canvas, coverage, s.colorOverlayColor, s.colorOverlayOpacity, Op::sourceOver);
        if (s.gradientOverlayEnabled)
            gradientOverlay();
        if (s.patternOverlayEnabled)
            patternOverlay();
        if (s.satinEnabled)
            satin();
        if (s.bevelEnabled)
            bevel();
        if (s.innerGlowEnabled)
            innerGlow();
    }

private:
    // The content's coverage at an opacity, grained in the content's own
    // pixel positions.
    EffectAlpha silhouette(double opacity, double noise) const
    {
        // Works on a copy, because the later effects need the plain coverage again.
        EffectAlpha plane = coverage;
        Alpha::scale(plane, opacity);
        // Measuring from the content's corner makes the grain travel with the layer. The jitter of
        // the glows passes no origin and so stays fixed to the canvas.
        Alpha::applyGrain(plane, noise, bounds.x(), bounds.y());
        return plane;
    }

    void dropShadow()
    {
        const QPoint shift = pixelShift(shadowVector(s, light), k);
        // Opacity and noise enter before the growth and the blur, so the grain is spread and
        // softened with the shape and the final draw uses opacity 1. A spread of 0.4 points at k =
        // 2 is 0.8 pixels and grows nothing; 0.8 points is 1.6 and grows by 2.
        EffectAlpha plane =
            Alpha::grown(Alpha::shifted(silhouette(s.shadowOpacity, s.shadowNoise), shift.x(), shift.y()),
                         growth(s.shadowSpread * k));
        Alpha::blur(plane, s.shadowBlur * k);
        // The curve has to follow the blur, as it reshapes the soft ramp that the blur creates.
        Alpha::applyContour(plane, s.shadowContour, 1);
        Alpha::drawColor(canvas, plane, s.shadowColor, 1, Op::sourceOver);
    }

    // Runs twice in a pass, for the part outside the shape below the content and for the part
    // inside above it. A position that leaves nothing on one side returns early.
    void stroke(bool outside)
    {
        // At least one pixel, so a thin stroke survives on a small canvas: 0.3 points at k = 1
        // rounds to 0 and is raised to 1.
        const int width = std::max(1, whole(s.strokeWidth * k));
        const int part = outside ? outsideWidth(s.strokePosition, width) : insideWidth(s.strokePosition, width);
        if (part <= 0)
            return;
        // Subtracting the soft coverage makes ring and shape complete each other along the edge:
        // where the coverage is 128 and the grown plane 255, the outer ring gets 127. The inner
        // ring is what erosion takes away, with samples outside the content's bounds left out.
        const EffectAlpha ring = outside ? Alpha::subtract(Alpha::grown(coverage, part), coverage)
                                         : Alpha::subtract(coverage, Alpha::eroded(coverage, part, bounds));
        if (s.strokeFillType == ImageEditorStrokeFillType::color) {
            Alpha::drawColor(canvas, ring, s.strokeColor, s.strokeOpacity, Op::sourceOver);
            return;
        }
        // The stroke opacity is already in this image, so it is cut by the ring and drawn without
        // another factor.
        QImage fillImage = strokeFillImage(s, canvas.size(), k);
        if (fillImage.isNull())
            return;
        clip(fillImage, ring);
        QPainter(&canvas).drawImage(0, 0, fillImage);
    }

    void outerGlow()
    {
        // The plane is not cut by the coverage, so the glow also lies under the shape and shows
        // through when the fill opacity is low.
        EffectAlpha plane =
            Alpha::grown(silhouette(s.outerGlowOpacity, s.outerGlowNoise), growth(s.outerGlowSpread * k));
        if (s.outerGlowTechnique == ImageEditorGlowTechnique::precise)
            ImageEditorPreciseGlow::applyOuterGlow(plane, s.outerGlowBlur * k);
        else
            Alpha::blur(plane, s.outerGlowBlur * k);
        Alpha::applyContour(plane, s.outerGlowContour, s.outerGlowRange);
        // Comes after the blur and the contour, so this grain stays sharp, unlike the noise put
        // into the silhouette before them.
        Alpha::applyGrain(plane, s.outerGlowJitter);
        Alpha::drawColor(canvas, plane, s.outerGlowColor, 1, Op::sourceOver);
    }

    void innerShadow()
    {
        // A negative distance counts as 0 rather than throwing the shadow to the opposite side.
        const double distance = std::max(0.0, s.innerShadowDistance);
        const QPoint shift =
            pixelShift(ImageEditorLayerStyle::polarOffset(
                           distance, effectiveAngle(s, ImageEditorLayerLightEffect::innerShadow, light)),
                       k);
        EffectAlpha plane =
            Alpha::grown(Alpha::shifted(silhouette(s.innerShadowOpacity, s.innerShadowNoise), shift.x(), shift.y()),
                         growth(s.innerShadowChoke * k));
        // Cut before the blur so that only the part inside the shape feeds it; otherwise coverage
        // from outside would bleed back in across the edge.
        Alpha::multiply(plane, coverage);
        Alpha::blur(plane, s.innerShadowBlur * k);
        Alpha::applyContour(plane, s.innerShadowContour, 1);
        // The blur spreads the clipped shadow past the edge again; a shadow
        // inside the shape must not darken what lies around it.
        Alpha::multiply(plane, coverage);
        Alpha::drawColor(canvas, plane, s.innerShadowColor, 1, Op::multiply);
    }

    void gradientOverlay()
    {
        ImageEditorGradientFillContent content = gradientContent(
            s.gradientOverlayStyle, s.gradientOverlayReverse, s.gradientOverlayDither, s.gradientOverlayAngle,
            s.gradientOverlayScale, s.gradientOverlayStartColor, s.gradientOverlayEndColor);
        content.colorStops = s.gradientOverlayColorStops;
        // Rendered at the content's pixel size, so the gradient runs over the content and not over
        // the canvas. The opacity goes in here and is not applied again below.
        const PlatformImage gradient = renderImage(
            content, rect.width(), rect.height(), ImageEditorGradientRenderDefaults::foregroundColor,
            ImageEditorGradientRenderDefaults::backgroundColor,
            ImageEditorGradientOverlayCenterGeometry::clampedCenter(s.gradientOverlayCenter), s.gradientOverlayOpacity);
        // Canvas-sized although the gradient fills just the content's rect, because the clip and
        // the blend both pair it with the canvas pixel by pixel.
        QImage effect = clearImage(canvas.size());
        if (effect.isNull() || !gradient.hasBitmap())
            return;
        QPainter(&effect).drawImage(rect, gradient.bitmap, QRectF(gradient.bitmap.rect()));
        clip(effect, coverage);
        // A mode other than normal needs the pixels below, so everything drawn so far is blended
        // with the effect and the result replaces the canvas.
        if (s.gradientOverlayBlendMode != ImageEditorBlendMode::normal) {
            auto blended =
                compositeImage(PlatformImage(canvas.copy()), PlatformImage(effect), s.gradientOverlayBlendMode, 1);
            // The following steps index the canvas with planes of its old size, so a result of
            // another size is refused. Then, or when the blend fails, the gradient is simply drawn
            // over.
            if (blended && blended->bitmap.size() == canvas.size()) {
                canvas = toWorkingFormat(blended->bitmap);
                return;
            }
        }
        QPainter(&canvas).drawImage(0, 0, effect);
    }

    void patternOverlay()
    {
        QImage effect = clearImage(canvas.size());
        if (effect.isNull())
            return;
        // The tile carries the opacity, so neither the fill nor the final draw applies it.
        const PlatformImage tile = tileImage(s.patternOverlayKind, s.patternOverlayColor, s.patternOverlayOpacity,
                                             s.patternOverlayScale, false);
        fillPattern(effect, tile, s.patternOverlayOffset, k, rect);
        clip(effect, coverage);
        QPainter(&canvas).drawImage(0, 0, effect);
    }

    void satin()
    {
        // Held to at least one point, which keeps the two copies from falling on the same spot at
        // a distance of 0 when k is 1 or more and the angle is finite.
        const QPoint shift =
            pixelShift(ImageEditorLayerStyle::polarOffset(std::max(s.satinDistance, 1.0), s.satinAngle), k);
        const EffectAlpha base = silhouette(s.satinOpacity, 0);
        // Two copies moved in opposite directions are joined without overflow: where both are 128
        // the result is about 192, not 256.
        EffectAlpha plane =
            Alpha::unite(Alpha::shifted(base, shift.x(), shift.y()), Alpha::shifted(base, -shift.x(), -shift.y()));
        Alpha::multiply(plane, coverage);
        Alpha::blur(plane, s.satinSize * k);
        Alpha::applyContour(plane, s.satinContour, 1);
        Alpha::multiply(plane, coverage); // the blur reaches past the edge again
        double opacity = 1;
        // Coverage 255 with satin 100 leaves 155. The min stops the unsigned byte from wrapping
        // where the curve lifted the satin above the coverage.
        if (s.satinInvert) {
            // Coverage left over where the satin is thin, in the colour's own alpha.
            for (size_t i = 0; i < plane.bytes.size(); ++i)
                plane.bytes[i] = uint8_t(coverage.bytes[i] - std::min(plane.bytes[i], coverage.bytes[i]));
            opacity = s.satinColor.alpha;
        }
        Alpha::drawColor(canvas, plane, s.satinColor, opacity, Op::multiply);
    }

    void bevel()
    {
        const int size = std::max(1, whole(s.bevelSize * k));
        const QPointF offset =
            ImageEditorLayerStyle::polarOffset(size, effectiveAngle(s, ImageEditorLayerLightEffect::bevel, light));
        // The size was turned into pixels above, so the factor here is 1; passing k would scale it
        // twice.
        const QPoint toward = pixelShift(offset, 1);
        const bool up = s.bevelDirection == ImageEditorBevelDirection::up;
        // The highlight moves by this shift and the shadow by its negative, so the direction
        // setting swaps their sides by changing one sign.
        const QPoint highlightShift = up ? -toward : toward;
        EffectAlpha lit = coverage;
        Alpha::scale(lit, s.bevelOpacity);
        QImage effect =
            Alpha::colored(Alpha::shifted(lit, highlightShift.x(), highlightShift.y()), s.bevelHighlightColor, 1);
        if (effect.isNull())
            return;
        // Drawn second, so the shadow lies over the highlight wherever the two moved copies
        // overlap.
        Alpha::drawColor(effect, Alpha::shifted(lit, -highlightShift.x(), -highlightShift.y()), s.bevelShadowColor, 1,
                         Op::sourceOver);
        clip(effect, coverage);
        // Softening spreads colour past the edge, hence the second clip. If the blur yields no
        // image, the bevel is drawn unsoftened.
        if (s.bevelSoften > 0) {
            if (auto softened = gaussianBlurred(effect, s.bevelSoften * k)) {
                effect = std::move(*softened);
                clip(effect, coverage);
            }
        }
        QPainter(&canvas).drawImage(0, 0, effect);
    }

    void innerGlow()
    {
        const int n = growth(s.innerGlowChoke * k);
        EffectAlpha plane;
        // Just this pairing uses the radial plane, which brings its own opacity. The others start
        // from the grown silhouette, and there the source matters to the precise technique alone.
        if (s.innerGlowSource == ImageEditorInnerGlowSource::center
            && s.innerGlowTechnique == ImageEditorGlowTechnique::softer) {
            plane = radialGlow(n);
            Alpha::applyGrain(plane, s.innerGlowNoise);
        } else {
            plane = Alpha::grown(silhouette(s.innerGlowOpacity, s.innerGlowNoise), n);
        }
        if (s.innerGlowTechnique == ImageEditorGlowTechnique::precise)
            ImageEditorPreciseGlow::applyInnerGlow(plane, s.innerGlowSource, s.innerGlowBlur * k);
        else
            Alpha::blur(plane, s.innerGlowBlur * k);
        Alpha::applyContour(plane, s.innerGlowContour, s.innerGlowRange);
        Alpha::applyGrain(plane, s.innerGlowJitter);
        // Growth and blur reach beyond the edge, so the glow is cut back to the shape before it is
        // drawn.
        Alpha::multiply(plane, coverage);
        Alpha::drawColor(canvas, plane, s.innerGlowColor, 1, Op::sourceOver);
    }

    // The glow's opacity at the content's centre fading linearly to nothing
    // at max(1, n + half the content's longer side).
    EffectAlpha radialGlow(int n) const
    {
        // Starts at zero, so pixels at or beyond the radius need no write.
        EffectAlpha plane(canvas.width(), canvas.height());
        // Content of 200 by 100 pixels with n = 10 gives a radius of 110; at distance 55 and full
        // opacity the byte is 127.5, rounded to 128.
        const double radius = std::max(1.0, n + std::max(rect.width(), rect.height()) / 2);
        const QPointF centre = rect.center();
        // NaN would pass through the clamp unchanged, so it is caught first and counts as opaque.
        const double opacity = std::isnan(s.innerGlowOpacity) ? 1.0 : std::clamp(s.innerGlowOpacity, 0.0, 1.0);
        for (int y = 0; y < plane.height; ++y) {
            uint8_t* row = plane.row(y);
            for (int x = 0; x < plane.width; ++x) {
                // The half pixel measures from pixel centres, since the rect's centre is given in
                // edge coordinates.
                const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
                if (d < radius)
                    row[x] = uint8_t(std::lround(opacity * (1 - d / radius) * 255));
            }
        }
        return plane;
    }

    const ImageEditorLayerStyle& s;
    std::optional<double> light;
    QImage& canvas;
    double k;
    double fill;
    QRectF rect;
    // The whole pixels the content touches within the canvas: the origin of the silhouette grain
    // and the limit of the inner stroke's erosion.
    QRect bounds;
    QImage contentLayer;
    // Not changed after the constructor; effects copy it before altering a plane.
    EffectAlpha coverage;
};

std::optional<PlatformImage> renderEffects(const ImageEditorLayerStyle& style, std::optional<double> light,
                                           QSizeF canvasSize, const PlatformImage& content, const QRectF& contentRect,
                                           double fillOpacity)
{
    auto canvasImage = makeWorkingImage(canvasSize);
    if (!canvasImage)
        return std::nullopt;
    QImage& canvas = canvasImage->bitmap;
    // Read from the bitmap really made, so rounding of its size is included: 200 pixels for 100
    // points gives 2. The same factor serves both axes.
    const double k = canvas.width() / std::max(canvasSize.width(), 1e-9);
    // The rect is bottom-left based; the bitmap's rows run from the top.
    const QRectF pixelRect(contentRect.x() * k, (canvasSize.height() - contentRect.y() - contentRect.height()) * k,
                           contentRect.width() * k, contentRect.height() * k);
    const double f = std::isnan(fillOpacity) ? 1.0 : std::clamp(fillOpacity, 0.0, 1.0);
    EffectPass(style, light, canvas, k, content, pixelRect, f).run();
    return canvasImage;
}

// The key and the hash are two names for the content's pixels, and a match on either is enough.
// The other fields, apart from the result, must match exactly.
struct CachedEffects {
    qint64 contentKey = 0;
    size_t contentHash = 0;
    QSizeF contentSize;
    ImageEditorLayerStyle style;
    std::optional<double> light;
    QSizeF canvasSize;
    QRectF contentRect;
    double fillOpacity = 1;
    PlatformImage result;
};

// A handful of results, most recent first, within a memory budget (the
// newest is always kept); layers render from worker threads too.
constexpr size_t cachedResultCount = 8;
// 256 MiB: a result of 4000 by 4000 pixels at four bytes takes 64 million bytes, so four of them
// fit.
constexpr qsizetype cachedResultBytes = qsizetype(256) << 20;
std::mutex cacheMutex;
// Does not lock by itself; callers hold cacheMutex for as long as they use the returned reference.
std::deque<CachedEffects>& cache()
{
    static std::deque<CachedEffects> entries;
    return entries;
}

// The content's pixels as one number. Text, shape, fill and masked layers
// hand the renderer freshly drawn content on every composite, so its image
// key never repeats; hashing costs a small fraction of drawing the effects.
size_t pixelHash(const QImage& image)
{
    // Seeding with the size keeps images apart whose bytes agree but whose shape differs, such as
    // 2 by 8 and 4 by 4.
    size_t hash = qHash(image.size());
    // Counts pixel bytes without the row padding, whose content may differ between equal images.
    const qsizetype rowBytes = qsizetype(image.width()) * image.depth() / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), size_t(rowBytes), hash);
    return hash;
}

} // namespace

QImage strokeFillImage(const ImageEditorLayerStyle& s, QSize pixelSize, double k)
{
    QImage image = clearImage(pixelSize);
    if (image.isNull())
        return image;
    switch (s.strokeFillType) {
    case ImageEditorStrokeFillType::color:
        image.fill(s.strokeColor.withAlpha(std::isnan(s.strokeOpacity) ? 1 : std::clamp(s.strokeOpacity, 0.0, 1.0))
                       .toQColor());
        break;
    case ImageEditorStrokeFillType::gradient: {
        const ImageEditorGradientFillContent content =
            gradientContent(s.strokeGradientStyle, false, false, s.strokeGradientAngle, 1, s.strokeGradientStartColor,
                            s.strokeGradientEndColor);
        // Spans the whole canvas, unlike the gradient overlay, which spans the content. Without a
        // bitmap the image stays clear and the stroke leaves no mark.
        const PlatformImage gradient = renderImage(content, pixelSize.width(), pixelSize.height(),
                                                   ImageEditorGradientRenderDefaults::foregroundColor,
                                                   ImageEditorGradientRenderDefaults::backgroundColor,
                                                   ImageEditorGradientRenderDefaults::center, s.strokeOpacity);
        if (gradient.hasBitmap()) {
            QPainter painter(&image);
            painter.drawImage(QRectF(image.rect()), gradient.bitmap, QRectF(gradient.bitmap.rect()));
        }
        break;
    }
    case ImageEditorStrokeFillType::pattern:
        fillPattern(image,
                    tileImage(s.strokePatternKind, s.strokePatternColor, s.strokeOpacity, s.strokePatternScale, false),
                    s.strokePatternOffset, k, QRectF(image.rect()));
        break;
    }
    return image;
}

std::optional<PlatformImage> effectCanvasImage(const ImageEditorLayerStyle& style, std::optional<double> light,
                                               QSizeF canvasSize, const PlatformImage& content,
                                               const QRectF& contentRect, double fillOpacity)
{
    const qint64 contentKey = content.bitmap.cacheKey();
    const auto sameInputs = [&](const CachedEffects& e) {
        return e.contentSize == content.size && e.style == style && e.light == light && e.canvasSize == canvasSize
               && e.contentRect == contentRect && e.fillOpacity == fillOpacity;
    };
    // Looks an entry up and moves it to the front.
    const auto take = [&](const auto& matches) -> std::optional<PlatformImage> {
        const std::lock_guard lock(cacheMutex);
        auto& entries = cache();
        const auto it = std::ranges::find_if(entries, matches);
        if (it == entries.end())
            return std::nullopt;
        // Moved out before the erase, which destroys the element and would leave a reference to it
        // dangling.
        CachedEffects hit = std::move(*it);
        entries.erase(it);
        // Stores the key of the current image, so after a match by hash the next request with that
        // same image is found without hashing.
        hit.contentKey = contentKey;
        entries.push_front(std::move(hit));
        return entries.front().result;
    };
    // The key costs nothing to compare, so the pixels are hashed only after it misses.
    if (auto hit = take([&](const CachedEffects& e) { return e.contentKey == contentKey && sameInputs(e); }))
        return hit;
    const size_t contentHash = content.hasBitmap() ? pixelHash(content.bitmap) : 0;
    if (content.hasBitmap()) {
        if (auto hit = take([&](const CachedEffects& e) { return e.contentHash == contentHash && sameInputs(e); }))
            return hit;
    }
    // Runs without the lock, so other threads can use the cache meanwhile. Two threads may draw
    // the same effects at once; both results are stored and lookups meet the later one first.
    auto result = renderEffects(style, light, canvasSize, content, contentRect, fillOpacity);
    // Made for a reading asked to stop, the effects may lack the bands it
    // skipped: the next composite of the same content would show them so.
    if (!result || !content.hasBitmap() || ParallelRowsStop::isAsked())
        return result;
    const std::lock_guard lock(cacheMutex);
    auto& entries = cache();
    entries.push_front(
        {contentKey, contentHash, content.size, style, light, canvasSize, contentRect, fillOpacity, *result});
    qsizetype bytes = 0;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        bytes += it->result.bitmap.sizeInBytes();
        // With three results of 100 MiB the sum passes the budget at the third, which goes
        // together with everything older. The first entry is exempt, so one oversized result still
        // stays.
        if (it != entries.begin() && (bytes > cachedResultBytes || size_t(it - entries.begin()) >= cachedResultCount)) {
            entries.erase(it, entries.end());
            break;
        }
    }
    return result;
}

} // namespace nilt
