/*
 * Turns one planned Figma item into at most one editor layer. makeLayer() picks a builder by the
 * item's target kind and then adds what the kinds share: masks, parent group, effects, Figma
 * metadata, visibility, blend mode and opacity. The plan is in Figma units: the placement maps
 * frames onto the canvas, and its scale is handed down for stroke widths, radii, paddings and
 * effects. Rectangles, ellipses, vectors and frame backgrounds all take their paint from
 * makeShapeContent(). An empty result means that the item gives no layer, not that the import
 * failed.
 */
#include "figma/NiltFigmaLayerBuilders.h"

#include "document/ImageEditorTextContent.h"
#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "document/layers/LayerContentImages.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "editor/layers/ImageEditorPathLayerFrames.h"
#include "figma/NiltFigmaNodeImportMapper.h"
#include "figma/NiltFigmaTextBox.h"
#include "formats/svg/NiltSVGPathParser.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"
#include "render/figma/NiltFigmaNodeMaterializer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <new>

namespace nilt::NiltFigmaNodeMaterializer {

namespace {

RGBAColor colorOf(const NiltFigmaPlanColor& color) { return {color.red, color.green, color.blue, color.alpha}; }

// True also means that the optional holds a value, which is why callers dereference the frame
// straight after it.
bool isPositive(const std::optional<NiltFigmaPlanRect>& rect) { return rect && rect->width > 0 && rect->height > 0; }

std::vector<ImageEditorGradientColorStop> stopsOf(const NiltFigmaPlanGradient& gradient)
{
    std::vector<ImageEditorGradientColorStop> stops;
    for (const NiltFigmaPlanGradientStop& stop : gradient.colorStops)
        stops.push_back(ImageEditorGradientColorStop::fromColor(stop.position, colorOf(stop.color)));
    return stops;
}

// A gradient with its centre and opacity, which the shape content keeps in fields of their own.
struct GradientFill {
    ImageEditorGradientFillContent content;
    QPointF center;
    double opacity = 1;
};

// The first gradient present wins, in the order linear, radial, diamond, angle; any further one is
// ignored.
std::optional<GradientFill> gradientFill(const NiltFigmaNodeImportItem& item)
{
    using Style = ImageEditorGradientFillStyle;
    // The pairs hold pointers into the item, so the search copies no gradient.
    for (const auto& [planned, style] :
         {std::pair(&item.linearGradientFill, Style::linear), std::pair(&item.radialGradientFill, Style::radial),
          std::pair(&item.diamondGradientFill, Style::diamond), std::pair(&item.angleGradientFill, Style::angle)}) {
        if (const std::optional<NiltFigmaPlanGradient>& g = *planned) {
            ImageEditorGradientFillContent content = fromColorStops(stopsOf(*g), g->angle, g->scale);
            content.style = style;
            return GradientFill{std::move(content), {g->centerX, g->centerY}, g->opacity};
        }
    }
    return std::nullopt;
}

// A missing name becomes an empty one, which matches none of the names tested below. An absent
// value and an unknown one therefore take the same fallback in each of these functions.
QString upper(const std::optional<QString>& text) { return text ? text->toUpper() : QString(); }

// Anything but CENTER and OUTSIDE, a missing alignment included, means inside.
ImageEditorStrokePosition strokePosition(const std::optional<QString>& align)
{
    const QString name = upper(align);
    if (name == u"CENTER")
        return ImageEditorStrokePosition::center;
    if (name == u"OUTSIDE")
        return ImageEditorStrokePosition::outside;
    return ImageEditorStrokePosition::inside;
}

// Only NONE gives a butt end. Arrow and other decorated names arrive in the same field; they get a
// round cap here and their decoration from strokeDecoration().
ImageEditorStrokeCap strokeCap(const std::optional<QString>& cap)
{
    const QString name = upper(cap);
    if (name == u"NONE")
        return ImageEditorStrokeCap::butt;
    if (name == u"SQUARE")
        return ImageEditorStrokeCap::square;
    return ImageEditorStrokeCap::round;
}

// Reads the same text as strokeCap(). Plain caps such as NONE or SQUARE match nothing here and
// leave the end undecorated.
ImageEditorStrokeDecoration strokeDecoration(const std::optional<QString>& cap)
{
    const QString name = upper(cap);
    if (name == u"ARROW_LINES")
        return ImageEditorStrokeDecoration::openArrow;
    if (name == u"ARROW_EQUILATERAL")
        return ImageEditorStrokeDecoration::filledArrow;
    if (name == u"TRIANGLE_FILLED")
        return ImageEditorStrokeDecoration::filledTriangle;
    if (name == u"DIAMOND_FILLED")
        return ImageEditorStrokeDecoration::filledDiamond;
    if (name == u"CIRCLE_FILLED")
        return ImageEditorStrokeDecoration::filledCircle;
    return ImageEditorStrokeDecoration::none;
}

ImageEditorStrokeJoin strokeJoin(const std::optional<QString>& join)
{
    const QString name = upper(join);
    if (name == u"MITER")
        return ImageEditorStrokeJoin::miter;
    if (name == u"BEVEL")
        return ImageEditorStrokeJoin::bevel;
    return ImageEditorStrokeJoin::round;
}

// Every point and present control of the anchors, changed by `map`.
template <typename Map>
void mapAnchors(std::vector<ImageEditorSubpath>& subpaths, const Map& map)
{
    for (ImageEditorSubpath& subpath : subpaths)
        for (ImageEditorPathAnchor& anchor : subpath) {
            // Controls are absolute positions like the point, not offsets from it, so one map
            // suits all three, translations included.
            anchor.point = map(anchor.point);
            if (anchor.inControl)
                anchor.inControl = map(*anchor.inControl);
            if (anchor.outControl)
                anchor.outControl = map(*anchor.outControl);
        }
}

// The translation is compared too, so a matrix that only moves the outline is no identity.
bool isIdentity(const NiltFigmaPlanTransform& m)
{
    constexpr double tolerance = 1e-6;
    return std::abs(m.m11 - 1) <= tolerance && std::abs(m.m12) <= tolerance && std::abs(m.translationX) <= tolerance
           && std::abs(m.m21) <= tolerance && std::abs(m.m22 - 1) <= tolerance && std::abs(m.translationY) <= tolerance;
}

// Builds a path layer whose points are relative to the layer's top left corner, in canvas units.
// The paths are parsed, scaled, put through the node's transform and fitted to the frame, and
// lastly moved to make room for arrowheads. One path that does not parse drops the whole layer, as
// does a first subpath of fewer than two anchors.
std::optional<ImageEditorLayer> makeVectorLayer(const NiltFigmaNodeImportItem& item, const QRectF& placed, double s)
{
    if (item.vectorPaths.isEmpty())
        return std::nullopt;
    std::vector<NiltSVGPathParseResult> parsed;
    for (const QString& path : item.vectorPaths) {
        std::optional<NiltSVGPathParseResult> result = NiltSVGPathParser::parse(path);
        if (!result)
            return std::nullopt;
        parsed.push_back(std::move(*result));
    }
    // With a geometry size the axes scale apart: a geometry of 100 by 50 placed at 200 by 150
    // gives the factors 2 and 3. Without one, both axes use the import's scale.
    QPointF k(s, s);
    if (item.geometrySize && item.geometrySize->width > 0 && item.geometrySize->height > 0)
        k = QPointF(placed.width() / item.geometrySize->width, placed.height() / item.geometrySize->height);
    std::vector<ImageEditorSubpath> subpaths;
    for (const NiltSVGPathParseResult& result : parsed)
        subpaths.insert(subpaths.end(), result.subpaths.begin(), result.subpaths.end());
    mapAnchors(subpaths, [k](QPointF p) { return QPointF(p.x() * k.x(), p.y() * k.y()); });

    if (item.relativeTransform && !isIdentity(*item.relativeTransform) && !subpaths.empty()) {
        const NiltFigmaPlanTransform& m = *item.relativeTransform;
        // Works on a copy: if the transform flattens the outline to no width or no height, the fit
        // would divide by zero, and the untransformed subpaths stay in use.
        std::vector<ImageEditorSubpath> transformed = subpaths;
        mapAnchors(transformed, [&m](QPointF p) {
            return QPointF(m.m11 * p.x() + m.m12 * p.y() + m.translationX,
                           m.m21 * p.x() + m.m22 * p.y() + m.translationY);
        });
        // The infinities let the first point set all four bounds. mapAnchors() only visits here:
        // the map returns each point as it was while the box grows around it.
        double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        mapAnchors(transformed, [&](QPointF p) {
            minX = std::min(minX, p.x());
            minY = std::min(minY, p.y());
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
            return p;
        });
        const double boxWidth = maxX - minX;
        const double boxHeight = maxY - minY;
        if (boxWidth > 0 && boxHeight > 0) {
            // The rotated or skewed outline fills the placed frame exactly.
            mapAnchors(transformed, [&](QPointF p) {
                // Subtracting the minimum cancels the transform's translation, as the placed frame
                // already gives the position. With a box from -20 to 60 and a frame 160 wide, x =
                // 0 lands at 20 / 80 * 160 = 40.
                return QPointF((p.x() - minX) / boxWidth * placed.width(),
                               (p.y() - minY) / boxHeight * placed.height());
            });
            subpaths = std::move(transformed);
        }
    }
    if (subpaths.empty() || subpaths.front().size() < 2)
        return std::nullopt;

    ImageEditorShapeContent content = makeShapeContent(item, ImageEditorShapeKind::path, s);
    // The first subpath is held twice, as anchors and as bare points, and the others go to
    // pathSubpaths. A later step that moves the outline must move all three alike.
    content.pathAnchors = subpaths.front();
    content.pathPoints.clear();
    for (const ImageEditorPathAnchor& anchor : content.pathAnchors)
        content.pathPoints.push_back(anchor.point);
    content.pathSubpaths.assign(subpaths.begin() + 1, subpaths.end());
    // One flag serves the whole shape, so a single open path marks it open. It replaces the true
    // that makeShapeContent() sets.
    content.isPathClosed = std::all_of(parsed.begin(), parsed.end(), [](const auto& r) { return r.isClosed; });

    QRectF rect = placed;
    const bool someOpen = std::any_of(parsed.begin(), parsed.end(), [](const auto& r) { return !r.isClosed; });
    if (someOpen
        && (content.strokeStartDecoration != ImageEditorStrokeDecoration::none
            || content.strokeEndDecoration != ImageEditorStrokeDecoration::none)) {
        // Room for the arrowheads, which reach past the path's ends.
        const double pad = std::ceil(content.strokeWidth / 2 + 3);
        // The points move in by the pad while the frame grows by it on each side, so the outline
        // stays where it was on the canvas. A stroke 5 wide gives a pad of ceil(2.5 + 3) = 6.
        const auto shift = [pad](QPointF p) { return p + QPointF(pad, pad); };
        std::vector<ImageEditorSubpath> main{content.pathAnchors};
        mapAnchors(main, shift);
        content.pathAnchors = main.front();
        for (QPointF& point : content.pathPoints)
            point = shift(point);
        mapAnchors(content.pathSubpaths, shift);
        rect = placed.adjusted(-pad, -pad, pad, pad);
    }
    // The node's box is the outline; the layer holds the stroke's joins and
    // caps beyond it as well.
    return pathLayerHoldingPaint(ImageEditorLayer::shape(item.sourceName, content, rect));
}

// Keeps a hairline frame from asking for a picture without pixels: 0.4 by 30 becomes 1 by 30.
QSizeF atLeastOne(QSizeF size) { return {std::max(size.width(), 1.0), std::max(size.height(), 1.0)}; }

std::optional<ImageEditorLayer> makeImageLayer(const NiltFigmaNodeImportItem& item, const QRectF& placed, double s,
                                               const std::map<QString, NiltFigmaImageAsset>& imageAssets)
{
    if (!item.imageReference)
        return std::nullopt;
    // An image that was not downloaded gives no layer at all, unlike one that was downloaded but
    // does not decode.
    const auto asset = imageAssets.find(*item.imageReference);
    if (asset == imageAssets.end())
        return std::nullopt;
    const QSizeF size = atLeastOne(placed.size());
    // The bytes came from the network: the codec checks the header's size
    // before it allocates anything.
    std::expected<QImage, ImageCodecError> decoded = ImageCodecs::decode(asset->second.data);
    // A picture left clear for want of memory would be a silent gap in the
    // import: the shortage ends the import in its own message instead.
    if (!decoded && decoded.error().kind == ImageCodecError::Kind::outOfMemory)
        throw std::bad_alloc();
    // Other decoding failures leave a clear picture of the frame's size, so the layer keeps its
    // place and its metadata.
    const PlatformImage source = decoded ? PlatformImage(std::move(*decoded)) : makeClearImage(size);
    const NiltFigmaPlanSize pixels = asset->second.pixelSize;
    std::optional<PlatformImage> drawn =
        ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF& rect) {
            drawImageFill(painter, item.imageScaleMode, source, item.imageTransform, item.imageRotation, rect,
                          pixels.width, pixels.height, s, item.imageScalingFactor);
        });
    // The layer, its picture and its frame all use the size raised to at least 1, not the placed
    // one.
    ImageEditorLayer layer = ImageEditorLayer::make(item.sourceName, size);
    layer.image = drawn ? std::move(*drawn) : makeClearImage(size);
    layer.frame = QRectF(placed.topLeft(), size);
    // The source picture is kept beside the drawn one, which already has scale mode, transform and
    // rotation worked in. After a failed decode it is the clear picture.
    layer.niltFigma.edit().niltFigmaImageFillSourceImage = source;
    return layer;
}

std::optional<ImageEditorLayer> makeTextLayer(const NiltFigmaNodeImportItem& item, const QRectF& placed, double s)
{
    std::optional<NiltFigmaTextBox> box = makeTextContent(item, placed.size(), s);
    if (!box)
        return std::nullopt;
    // The layer's padding lies outside the Figma box, so the text starts
    // where Figma starts it and has the whole box.
    const double padding = ImageEditorTextContent::layerPadding;
    return ImageEditorLayer::text(item.sourceName, box->content, placed.x() - padding, placed.y() - padding);
}

// A mask already on the layer is intersected with the new one if both have the same pixel size;
// otherwise the new one takes its place.
void setIntersectedMask(ImageEditorLayer& layer, PlatformImage mask)
{
    if (layer.mask && layer.mask->pixelSize() == mask.pixelSize())
        mask = intersectMasks(*layer.mask, mask);
    layer.setMask(std::move(mask));
}

} // namespace

// `rect` is in the image's own coordinates and may reach past its edges; what lies outside `size`
// is cut off.
PlatformImage maskImage(QSizeF size, const QRectF& rect, NiltFigmaPlanMaskShape shape)
{
    std::optional<PlatformImage> mask =
        ImageEditorImageProcessing::renderedImage(size, [&](QPainter& painter, const QRectF&) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::white);
            if (shape == NiltFigmaPlanMaskShape::ellipse) {
                painter.setRenderHint(QPainter::Antialiasing);
                painter.drawEllipse(rect);
            } else {
                painter.drawRect(rect);
            }
        });
    return mask ? std::move(*mask) : makeClearImage(size);
}

// Multiplies the plan's lengths by `scale` itself, so callers pass the item unscaled. The result
// has no position: the caller's frame gives that.
ImageEditorShapeContent makeShapeContent(const NiltFigmaNodeImportItem& item, ImageEditorShapeKind kind, double scale)
{
    ImageEditorShapeContent content;
    content.kind = kind;
    content.fillColor = item.solidFill ? colorOf(*item.solidFill) : RGBAColor::clear();
    const std::optional<GradientFill> gradient = gradientFill(item);
    content.fillGradient = gradient ? std::optional(gradient->content) : std::nullopt;
    content.fillGradientCenter = gradient ? gradient->center : ImageEditorShapeContent::defaultFillGradientCenter;
    // A gradient's opacity goes before the solid fill's alpha, and an item with neither gets a
    // fill of opacity 0.
    content.fillOpacity = gradient ? gradient->opacity : item.solidFill ? item.solidFill->alpha : 0;
    content.strokeColor = item.solidStroke ? colorOf(*item.solidStroke) : RGBAColor::clear();
    content.strokeOpacity = item.solidStroke ? item.solidStroke->alpha : 0;
    // A missing weight counts as 1 before scaling, so at scale 2 it becomes 2, within the limits.
    // An item without a stroke gets a width too; the stroke opacity of 0 set above hides it.
    content.strokeWidth = std::clamp(item.strokeWeight.value_or(1) * scale, ImageEditorShapeContent::minimumStrokeWidth,
                                     ImageEditorShapeContent::maximumStrokeWidth);
    content.strokePosition = strokePosition(item.strokeAlign);
    content.strokeCap = strokeCap(item.strokeCap);
    // The plan has one cap for the whole stroke, so both ends carry the same decoration.
    content.strokeStartDecoration = strokeDecoration(item.strokeCap);
    content.strokeEndDecoration = content.strokeStartDecoration;
    content.strokeJoin = strokeJoin(item.strokeJoin);
    content.strokeMiterLimit = item.strokeMiterLimit.value_or(ImageEditorShapeContent::fallbackStrokeMiterLimit);
    content.strokeDashPattern.clear();
    // Dashes scale with the stroke, so 4 and 2 at scale 2 become 8 and 4; a negative entry becomes
    // 0.
    if (item.strokeDashes)
        for (double dash : *item.strokeDashes)
            content.strokeDashPattern.push_back(std::max(dash * scale, 0.0));
    content.strokeDashOffset = 0;
    content.cornerRadius = std::max(item.cornerRadius.value_or(0) * scale, 0.0);
    if (const auto& radii = item.cornerRadii)
        content.cornerRadii = ImageEditorRectangleCornerRadii{radii->topLeft * scale, radii->topRight * scale,
                                                              radii->bottomRight * scale, radii->bottomLeft * scale};
    content.cornerSmoothing = std::clamp(item.cornerSmoothing.value_or(0), 0.0, 1.0);
    // Holds for rectangles and ellipses; makeVectorLayer() sets it anew from the parsed paths.
    content.isPathClosed = true;
    return content;
}

// Shadows go into the layer's style, which has one set of fields for each shadow kind, so the last
// of two drop shadows wins. Blurs are appended as smart filters and add up in the plan's order.
void applyEffects(const std::vector<NiltFigmaPlanEffect>& effects, ImageEditorLayer& layer, double scale)
{
    // A zero or negative scale counts as 0.01, so offsets and radii keep their direction and sign.
    const double s = std::max(scale, 0.01);
    for (const NiltFigmaPlanEffect& effect : effects) {
        const RGBAColor color = colorOf(effect.color);
        const double dx = effect.offsetX * s;
        const double dy = effect.offsetY * s;
        // The plan gives an offset, the style wants a length and an angle: an offset of 3 and 4
        // has the length 5.
        const double distance = ImageEditorLayerStyle::vectorLength(dx, dy);
        const double angle = ImageEditorLayerStyle::vectorAngleDegrees(dx, dy);
        ImageEditorLayerStyle& style = layer.style.edit();
        switch (effect.kind) {
        case NiltFigmaPlanEffectKind::dropShadow:
        case NiltFigmaPlanEffectKind::innerShadow: {
            // The chosen set names the style's members by pointer, so one block writes either
            // shadow.
            const ImageEditorLayerStyleShadowFields& fields =
                effect.kind == NiltFigmaPlanEffectKind::dropShadow ? dropShadowFields : innerShadowFields;
            style.*fields.color = color;
            style.*fields.opacity = color.alpha;
            style.*fields.blur = effect.radius * s;
            style.*fields.spread = effect.spread * s;
            style.*fields.distance = distance;
            // The angle came from this effect's own offset, so the shadow leaves the shared light
            // and keeps an angle of its own.
            usesGlobalLightFlag(style, fields.effect) = false;
            setOwnLightAngle(style, fields.effect, angle);
            break;
        }
        case NiltFigmaPlanEffectKind::layerBlur:
        case NiltFigmaPlanEffectKind::backgroundBlur: {
            const double blur = std::max(effect.radius * s, 0.0);
            ImageEditorFilterSettings settings;
            settings.gaussianBlurRadius = blur;
            // The amount is the blur over 18, capped at 1: 9 gives 0.5 and 36 gives 1. The
            // settings keep the uncapped radius, and the last argument tells a background blur
            // from a layer blur.
            layer.smartFilters.push_back(ImageEditorSmartFilter::make(
                QUuid::createUuid(), ImageEditorFilter::gaussianBlur, std::min(blur / 18, 1.0), settings, true, 1,
                ImageEditorBlendMode::normal, effect.kind == NiltFigmaPlanEffectKind::backgroundBlur));
            break;
        }
        }
    }
}

// A group draws nothing itself, so a frame's own fill and stroke go into a rectangle layer placed
// inside the group. A frame without paint or without a positive size needs none.
std::optional<ImageEditorLayer> makeFrameBackgroundLayer(const NiltFigmaNodeImportItem& item,
                                                         const NiltFigmaPlacement& placement,
                                                         std::optional<QUuid> groupID)
{
    const bool painted = item.solidFill || item.linearGradientFill || item.radialGradientFill
                         || item.diamondGradientFill || item.angleGradientFill || item.solidStroke;
    if (!painted || !isPositive(item.frame))
        return std::nullopt;
    ImageEditorLayer layer = ImageEditorLayer::shape(
        L10n::format(QStringLiteral("imageEditor.layer.figmaFrameBackground"), item.sourceName),
        makeShapeContent(item, ImageEditorShapeKind::rectangle, placement.scale), placement.placed(*item.frame));
    layer.groupID = groupID;
    // The background lies behind the stacked children and must not take a place among them; the
    // second flag marks it as the stack's background.
    layer.isStackLayoutExcluded = true;
    layer.isStackLayoutBackground = true;
    // The frame's effects belong here, because makeLayer() applies none to a group.
    applyEffects(item.effects, layer, placement.scale);
    return layer;
}

namespace {

// A group's mask as a path: drawn only while the group is composited, where
// a bitmap mask would hold the whole canvas for every clipping frame.
ImageEditorShapeContent maskPath(const QRectF& rect, NiltFigmaPlanMaskShape shape)
{
    ImageEditorShapeContent mask;
    mask.kind = ImageEditorShapeKind::path;
    mask.isPathClosed = true;
    if (shape == NiltFigmaPlanMaskShape::rectangle) {
        // Corners in order around the rectangle, without controls, so the sides are straight.
        mask.pathAnchors = {{rect.topLeft()}, {rect.topRight()}, {rect.bottomRight()}, {rect.bottomLeft()}};
        return mask;
    }
    // Four cubic quarters, their handles at the usual 0.5523 of the radius.
    const QPointF c = rect.center();
    const double rx = rect.width() / 2, ry = rect.height() / 2;
    const double kx = rx * 0.5522847498, ky = ry * 0.5522847498;
    // Top, right, bottom, left. In each anchor the second value faces the previous anchor and the
    // third the next; swapping them would twist the curve. A 200 by 100 box has radii of 100 and
    // 50 and handles of about 55.2 and 27.6.
    mask.pathAnchors = {
        {QPointF(c.x(), c.y() - ry), QPointF(c.x() - kx, c.y() - ry), QPointF(c.x() + kx, c.y() - ry)},
        {QPointF(c.x() + rx, c.y()), QPointF(c.x() + rx, c.y() - ky), QPointF(c.x() + rx, c.y() + ky)},
        {QPointF(c.x(), c.y() + ry), QPointF(c.x() + kx, c.y() + ry), QPointF(c.x() - kx, c.y() + ry)},
        {QPointF(c.x() - rx, c.y()), QPointF(c.x() - rx, c.y() + ky), QPointF(c.x() - rx, c.y() - ky)},
    };
    return mask;
}

// A clip and a mask sibling's shape together: the clip's path, then the
// shape as a second component that keeps only their overlap. Still a path,
// so a clipping group under a mask costs no bitmap either.
ImageEditorShapeContent intersectedMaskPath(ImageEditorShapeContent clip, const ImageEditorShapeContent& shape)
{
    // Only the main outline of `shape` is taken, which is all that maskPath() fills in.
    clip.pathSubpaths.push_back(shape.pathAnchors);
    // One operation for each component in order: the clip's main path, then the subpath just
    // added. Two entries fit only a clip that came without subpaths of its own, as maskPath()
    // makes it.
    clip.pathComponentOperations = {ImageEditorPathComponentOperation::combine,
                                    ImageEditorPathComponentOperation::intersect};
    return clip;
}

} // namespace

// `groupID` becomes the id of a group made here, while `parentGroupID` is the group the new layer
// goes into. `groupImage`, when given, is a picture that groups can share instead of each making
// one of `canvasSize`.
std::optional<ImageEditorLayer> makeLayer(const NiltFigmaNodeImportItem& item, const NiltFigmaPlacement& placement,
                                          std::optional<QUuid> groupID, std::optional<QUuid> parentGroupID,
                                          const std::map<QString, NiltFigmaImageAsset>& imageAssets, QSizeF canvasSize,
                                          const PlatformImage* groupImage)
{
    if (!item.targetKind || *item.targetKind == NiltFigmaNodeTargetKind::slice)
        return std::nullopt;
    const NiltFigmaNodeTargetKind kind = *item.targetKind;
    // Only a group may lack a usable frame; the other kinds would have no place or size to draw
    // in.
    if (kind != NiltFigmaNodeTargetKind::group && !isPositive(item.frame))
        return std::nullopt;
    const double s = placement.scale;
    const QRectF placed = isPositive(item.frame) ? placement.placed(*item.frame) : QRectF();

    std::optional<ImageEditorLayer> made;
    switch (kind) {
    case NiltFigmaNodeTargetKind::group: {
        // A group draws no pixels of its own: every group of one import can
        // hold the same clear canvas.
        ImageEditorLayer layer = ImageEditorLayer::group(item.sourceName, groupImage ? QSizeF() : canvasSize);
        if (groupImage) {
            layer.image = *groupImage;
            layer.frame = QRectF(QPointF(0, 0), groupImage->size);
        }
        if (groupID)
            layer.id = *groupID;
        // The placed frame replaces the canvas-sized one, while the picture stays as it is.
        if (isPositive(item.frame)) {
            layer.frame = placed;
            if (item.clipsContent && canvasSize.width() > 0 && canvasSize.height() > 0)
                layer.vectorMask = maskPath(placed, NiltFigmaPlanMaskShape::rectangle);
        }
        if (const auto& stack = item.stackLayout) {
            // The item stays as planned; only the copy's lengths are scaled, and its other
            // settings carry over unchanged.
            ImageEditorStackLayout scaled = *stack;
            scaled.spacing *= s;
            scaled.paddingTop *= s;
            scaled.paddingRight *= s;
            scaled.paddingBottom *= s;
            scaled.paddingLeft *= s;
            scaled.counterSpacing *= s;
            layer.stackLayout = scaled;
        }
        made = std::move(layer);
        break;
    }
    case NiltFigmaNodeTargetKind::text:
        made = makeTextLayer(item, placed, s);
        break;
    case NiltFigmaNodeTargetKind::rectangle:
    case NiltFigmaNodeTargetKind::ellipse: {
        const ImageEditorShapeContent content = makeShapeContent(
            item,
            kind == NiltFigmaNodeTargetKind::ellipse ? ImageEditorShapeKind::ellipse : ImageEditorShapeKind::rectangle,
            s);
        // The node's box is the outline; the layer holds a stroke across or
        // outside it as well.
        const double outset = strokeOutset(content.sanitized(placed.size()));
        made = ImageEditorLayer::shape(item.sourceName, content, placed.adjusted(-outset, -outset, outset, outset));
        break;
    }
    case NiltFigmaNodeTargetKind::vector:
        made = makeVectorLayer(item, placed, s);
        break;
    case NiltFigmaNodeTargetKind::image:
        made = makeImageLayer(item, placed, s, imageAssets);
        break;
    case NiltFigmaNodeTargetKind::imagePlaceholder: {
        const QSizeF size = atLeastOne(placed.size());
        ImageEditorLayer layer = ImageEditorLayer::make(item.sourceName, size);
        layer.image = imagePlaceholderPicture(size);
        layer.frame = QRectF(placed.topLeft(), size);
        made = std::move(layer);
        break;
    }
    // Already turned away at the top; the case keeps the switch complete.
    case NiltFigmaNodeTargetKind::slice:
        break;
    }
    if (!made)
        return std::nullopt;
    ImageEditorLayer& layer = *made;
    const bool isGroup = kind == NiltFigmaNodeTargetKind::group;

    if (isPositive(item.siblingMaskFrame) && item.siblingMaskShape) {
        QRectF maskRect = placement.placed(*item.siblingMaskFrame);
        // A bitmap mask lies in the layer's own coordinates, a group's path mask in those of the
        // canvas. The layer's frame is used and not the placed one, since strokes, arrowheads or
        // text padding may have widened it: a mask at 50 over a frame that starts at 44 is drawn
        // at 6.
        if (!isGroup)
            maskRect.translate(-layer.frame.left(), -layer.frame.top());
        // A group that clips its content already has a path here, and replacing it would lose the
        // clip; the two are intersected instead. Another layer is masked only if its picture has a
        // size.
        if (isGroup && !layer.vectorMask)
            layer.vectorMask = maskPath(maskRect, *item.siblingMaskShape);
        else if (isGroup)
            layer.vectorMask = intersectedMaskPath(*layer.vectorMask, maskPath(maskRect, *item.siblingMaskShape));
        else if (layer.image.size.width() > 0 && layer.image.size.height() > 0)
            setIntersectedMask(layer, maskImage(layer.image.size, maskRect, *item.siblingMaskShape));
    }
    layer.groupID = parentGroupID;
    // A group's effects are left to its background layer; applying them here too would draw them
    // twice.
    if (!isGroup)
        applyEffects(item.effects, layer, s);
    layer.niltFigma.edit().niltFigmaVariableBindings = item.variableBindings;
    if (const auto& constraints = item.sizeConstraints) {
        // A bound that is not set stays unset, so it is not mistaken for a limit of 0.
        const auto scaled = [s](std::optional<double> bound) {
            return bound ? std::optional(*bound * s) : std::nullopt;
        };
        const NiltFigmaSizeConstraints kept{scaled(constraints->minWidth), scaled(constraints->maxWidth),
                                            scaled(constraints->minHeight), scaled(constraints->maxHeight)};
        // Value and default start out equal, as with the component properties below.
        layer.niltFigma.edit().niltFigmaSizeConstraints = kept;
        layer.niltFigma.edit().niltFigmaSizeConstraintDefaults = kept;
    } else {
        layer.niltFigma.edit().niltFigmaSizeConstraints = std::nullopt;
        layer.niltFigma.edit().niltFigmaSizeConstraintDefaults = NiltFigmaSizeConstraints::unconstrained();
    }
    layer.niltFigma.edit().niltFigmaSourceID = item.sourceID;
    layer.niltFigma.edit().niltFigmaNodeType = item.sourceType;
    layer.niltFigma.edit().niltFigmaComponentRole = item.componentRole;
    // The imported values are what later edits count as overrides against.
    layer.niltFigma.edit().niltFigmaComponentProperties = item.componentProperties;
    layer.niltFigma.edit().niltFigmaComponentPropertyDefaults = item.componentProperties;
    // The metadata is kept for any item that names an image, placeholders included. When the image
    // was not downloaded, only its pixel size is missing.
    if (item.imageReference) {
        const auto asset = imageAssets.find(*item.imageReference);
        layer.niltFigma.edit().niltFigmaImageFill = NiltFigmaImageFillMetadata::make(
            *item.imageReference, item.imageScaleMode, item.imageTransform, item.imageScalingFactor, item.imageRotation,
            item.imageFilters, asset == imageAssets.end() ? std::nullopt : std::optional(asset->second.pixelSize), s);
    }
    layer.stackChildLayout = item.stackChildLayout;
    layer.isStackLayoutExcluded = item.isStackLayoutExcluded;
    // The mask test further down has the last word, so it must stay after this line: a visible
    // mask node ends up hidden.
    layer.isVisible = item.isVisible;
    layer.isLocked = item.isLocked;
    // A name the editor does not know leaves the blend mode the layer was made with.
    if (item.blendMode)
        if (const std::optional<ImageEditorBlendMode> mode = fromString<ImageEditorBlendMode>(*item.blendMode))
            layer.blendMode = *mode;
    // A mask node stays as a hidden layer; its shape acts on its siblings
    // through their own masks.
    if (item.isMask)
        layer.isVisible = false;
    // Layer opacity is kept apart from the fill and stroke opacities set in makeShapeContent(),
    // and a value such as 1.2 becomes 1.
    layer.opacity = std::clamp(item.opacity, 0.0, 1.0);
    return made;
}

} // namespace nilt::NiltFigmaNodeMaterializer
