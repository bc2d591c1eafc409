#include "formats/psd/PSDDocumentBuilder.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/ImageEditorTextContent.h"
#include "document/layers/LayerContentImages.h"
#include "document/vector/ImageEditorShapeOutline.h"
#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDReader.h"
#include "formats/psd/PSDTextEngineData.h"
#include "formats/psd/PSDVectorMask.h"
#include "platform/ImageLimits.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt::PSDDocumentBuilder {

namespace {

using namespace PSDFileLayout;

ImageEditorBlendMode blendMode(const QString& key)
{
    if (const auto mode = PSDBlendKeys::modeForKey(key))
        return *mode;
    if (const auto mode = PSDBlendKeys::modeForReversedKey(key))
        return *mode;
    return ImageEditorBlendMode::normal;
}

void applyCommonProperties(ImageEditorLayer& layer, const PSDLayerRecord& record, bool isGroup)
{
    const std::uint32_t protection = record.protectionFlags.value_or(0);
    layer.opacity = record.opacity / 255.0;
    layer.fillOpacity = record.fillOpacity / 255.0;
    layer.isVisible = (record.flags & flagHidden) == 0;
    layer.locksTransparentPixels =
        (record.flags & flagTransparencyProtected) != 0 || (protection & protectTransparency);
    layer.locksPixels = (protection & protectPixels) != 0;
    layer.locksPosition = (protection & protectPosition) != 0;
    // Lock all is the top bit in files written elsewhere, the three locks
    // together in older ones.
    const bool locksAll = (protection & protectAll) != 0 || (protection & 7) == 7;
    layer.isLocked = locksAll;
    if (locksAll) {
        layer.locksTransparentPixels = true;
        layer.locksPixels = true;
        layer.locksPosition = true;
    }
    if (!isGroup)
        layer.isClippingMask = record.clipping != 0;
    layer.blendMode = blendMode(record.blendKey);
}

// The raster mask a record opens with: its rectangle, colour and flags and
// its decoded plane.
struct RasterMaskSource {
    PSDLayerMaskRecord mask;
    const QByteArray* plane = nullptr;
};

std::optional<RasterMaskSource> rasterMaskSource(const PSDParsedLayer& parsed)
{
    if (!parsed.record.mask)
        return std::nullopt;
    // The user mask is the pixel mask; the real mask (the pixel and vector
    // masks combined, as files written elsewhere add beside it) stands in
    // only where a file holds no user mask plane.
    RasterMaskSource source{*parsed.record.mask, nullptr};
    PSDLayerMaskRecord& mask = source.mask;
    if (parsed.channels.userMask) {
        source.plane = &*parsed.channels.userMask;
    } else if (parsed.channels.realUserMask && mask.realMask) {
        const PSDRealUserMaskRecord& real = *mask.realMask;
        mask.top = real.top;
        mask.left = real.left;
        mask.bottom = real.bottom;
        mask.right = real.right;
        mask.defaultColor = real.defaultColor;
        mask.flags = real.flags;
        source.plane = &*parsed.channels.realUserMask;
    }
    if (!source.plane)
        return std::nullopt;
    return source;
}

// True when a mask channel the open would have used did not decode and no
// other mask stands in for it: the record opens without its raster mask.
bool losesMaskToDecoding(const PSDParsedLayer& parsed)
{
    const auto failed = [&](std::int16_t id) {
        return std::ranges::find(parsed.undecodedMaskChannels, id) != parsed.undecodedMaskChannels.end();
    };
    if (!parsed.record.mask || parsed.undecodedMaskChannels.empty() || rasterMaskSource(parsed))
        return false;
    return failed(channelUserMask) || (failed(channelRealUserMask) && parsed.record.mask->realMask);
}

// The raster mask over the layer's image, which covers `imageRect` in file
// rows and columns.
void applyRasterMask(ImageEditorLayer& layer, const PSDParsedLayer& parsed, QRect imageRect)
{
    const auto source = rasterMaskSource(parsed);
    if (!source)
        return;
    const PSDLayerMaskRecord& mask = source->mask;
    auto image = PSDChannelDecoding::layerMaskImage(mask, *source->plane, imageRect);
    if (!image)
        return;
    layer.setMask(std::move(*image));
    layer.isMaskLinked = (mask.flags & maskFlagLinked) != 0;
    layer.isMaskEnabled = (mask.flags & maskFlagDisabled) == 0;
    layer.maskDensity = parsed.record.mask->userMaskDensity.value_or(1);
    layer.maskFeather = parsed.record.mask->userMaskFeather.value_or(0);
}

bool usableVectorMask(const PSDVectorMaskInfo* info)
{
    return info && info->isEnabled && !info->subpaths.empty() && !info->isInverted;
}

// The record's rectangle cut to the canvas, in file rows and columns.
QRect visibleRect(const PSDLayerRecord& record, QSizeF canvasSize)
{
    const qint64 left = std::max<qint64>(record.left, 0);
    const qint64 top = std::max<qint64>(record.top, 0);
    const qint64 right = std::min<qint64>(record.right, qint64(canvasSize.width()));
    const qint64 bottom = std::min<qint64>(record.bottom, qint64(canvasSize.height()));
    if (right <= left || bottom <= top)
        return {};
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

bool isPlaceable(const QRectF& rect)
{
    return rect.width() >= 1 && rect.height() >= 1 && rect.width() <= double(maximumSide)
           && rect.height() <= double(maximumSide) && std::abs(rect.left()) <= double(maximumSide) * 4
           && std::abs(rect.top()) <= double(maximumSide) * 4;
}

// The rectangle a record's pixels open over, in file rows and columns: the
// whole record, past the canvas too, so that a layer moved later still has
// what lay off the canvas (a PSD save cuts it again, as the canvas shows
// it). Cut to the canvas when asked, or when the whole one is not a place
// a layer may have (a record reaching far off the canvas); empty when
// nothing of it lies on the canvas.
QRect pixelRect(const PSDLayerRecord& record, QSizeF canvasSize, LayerExtent extent)
{
    const QRect visible = visibleRect(record, canvasSize);
    if (extent == LayerExtent::cutToCanvas || visible.isEmpty())
        return visible;
    const QRectF whole(QPointF(record.left, record.top), QPointF(qint64(record.right), qint64(record.bottom)));
    return isPlaceable(whole) ? whole.toRect() : visible;
}

// A value read from a file's decimals and scaled back, to the nearest
// billionth: 1000 / 12 thousandths of 12 px come back as 1 px, not as
// 0.9999999999999999.
double nearestBillionth(double value)
{
    const double scaled = std::round(value * 1e9) / 1e9;
    return std::isfinite(scaled) ? scaled : value;
}

// The text of a type tool block, laid out from the corner of its layer.
ImageEditorTextContent textContent(const PSDTextLayerInfo& info)
{
    ImageEditorTextContent content;
    content.text = info.text;
    content.color = info.color;
    content.fontSize = info.fontSize;
    content.fontFamilyName = info.fontFamilyName;
    content.isBold = info.isBold;
    content.isItalic = info.isItalic;
    content.isUnderlined = info.isUnderlined;
    content.isStruckThrough = info.isStruckThrough;
    content.characterSpacing = nearestBillionth(info.characterSpacing);
    content.alignment = info.alignment;
    content.leftIndent = info.leftIndent;
    content.rightIndent = info.rightIndent;
    content.firstLineIndent = info.firstLineIndent;
    content.quarterTurns = info.quarterTurns;
    content.isMirrored = info.isMirrored;
    // The file's leading is the distance between baselines; ours adds the
    // line spacing to the lines' own height.
    content.lineSpacing = info.lineSpacing;
    if (info.leading)
        content.lineSpacing =
            std::clamp(nearestBillionth(*info.leading - ImageEditorPSDCodec::naturalLineHeight(content)), 0.0,
                       ImageEditorTextContent::maximumLineSpacing);
    return content;
}

// How far across its block point text of files written elsewhere is
// anchored: their centred and right-aligned lines hold their centre or end
// there, whichever font lays them out. Nothing for text laid out from its
// block's left edge.
std::optional<double> anchorFraction(const PSDTextLayerInfo& info)
{
    if (info.isParagraph || !info.baselineOrigin || !info.blockCorner || !info.blockSize)
        return std::nullopt;
    if (info.alignment == ImageEditorTextAlignment::center)
        return 0.5;
    if (info.alignment == ImageEditorTextAlignment::right)
        return 1.0;
    return std::nullopt;
}

// The width our layout gives point text at the least: its widest line
// with its indents.
double linesWidth(const PSDTextLayerInfo& info) { return textContent(info).layoutRect(QSizeF()).width(); }

// The block as our layout places it: point text of files written
// elsewhere sits on its origin, so its corner is our first line's ascent
// above it (their bounds start above it by their font's ascent), and its
// anchor keeps the place in our lines it has in the block.
PSDTextLayerInfo placedText(const PSDTextLayerInfo& info)
{
    PSDTextLayerInfo placed = info;
    if (info.baselineOrigin && info.blockCorner && !info.isParagraph)
        placed.blockCorner->setY(info.baselineOrigin->y() - textContent(info).attributedString().firstBaseline());
    if (const std::optional<double> fraction = anchorFraction(info)) {
        const double anchor = info.blockCorner->x() + *fraction * info.blockSize->width();
        placed.blockCorner->setX(anchor - *fraction * linesWidth(info));
    }
    return placed;
}

// The frame our writer gave text placed between pixels, as large as its
// text measures (as the text tool makes it): its block ends the padding
// before the frame's far edges, and its near edges take the fraction of
// the far ones inside the whole pixels that hold it. Nothing when the
// frame lies on whole pixels, which the record's rectangle is then, or
// when the block does not end so (turned text, another program's, a
// layer of another size).
std::optional<QRectF> writtenFrame(const PSDTextLayerInfo& text, const QRectF& whole)
{
    if (!text.blockCorner || !text.blockSize || text.baselineOrigin || text.quarterTurns != 0 || text.isMirrored)
        return std::nullopt;
    const double padding = ImageEditorTextContent::layerPadding;
    const QPointF corner = *text.blockCorner;
    const double right = nearestBillionth(corner.x() + text.blockSize->width() + padding);
    const double bottom = nearestBillionth(corner.y() + text.blockSize->height() + padding);
    if (std::ceil(right) != whole.right() || std::ceil(bottom) != whole.bottom()
        || (right == std::floor(right) && bottom == std::floor(bottom)))
        return std::nullopt;
    const QRectF frame(QPointF(nearestBillionth(whole.left() + right - std::floor(right)),
                               nearestBillionth(whole.top() + bottom - std::floor(bottom))),
                       QPointF(right, bottom));
    ImageEditorTextContent content = textContent(text);
    if (text.isParagraph && text.paragraphBoxSize) {
        content.boxWidth = text.paragraphBoxSize->width();
        content.boxHeight = text.paragraphBoxSize->height();
    }
    if (!(frame.left() <= corner.x() && frame.top() <= corner.y()) || frame.size() != content.measuredSize())
        return std::nullopt;
    return frame;
}

// Where a layer drawn from its settings rather than its pixels goes, when
// that differs from the record's rectangle cut to the canvas. Text keeps
// its whole rectangle, which may reach past the canvas: laid out again in
// a cut one it would move. It reaches over its block's bounds too; text
// without pixels is placed by those alone, or, without bounds, as its
// lines measure from the block's corner. A fill without pixels (files
// written elsewhere give fill layers an empty rectangle) covers the canvas.
std::optional<QRectF> contentFrame(const PSDLayerRecord& record, QSizeF canvasSize)
{
    const QRectF whole(QPointF(record.left, record.top), QPointF(qint64(record.right), qint64(record.bottom)));
    const bool hasPixels = record.right > record.left && record.bottom > record.top;
    if (record.textInfo && !opensTextAsPixels(record)) {
        const PSDTextLayerInfo text = placedText(*record.textInfo);
        // Centred and right-aligned lines lay out across what the layer
        // holds after the block's corner, so an anchored block's layer ends
        // where its lines do.
        const std::optional<double> fraction = anchorFraction(*record.textInfo);
        const double linesEnd =
            fraction ? std::floor(text.blockCorner->x() + linesWidth(text) + ImageEditorTextContent::layerPadding) : 0;
        const auto anchored = [&](QRectF rect) {
            if (fraction)
                rect.setRight(std::max(rect.left() + 1, linesEnd));
            return rect;
        };
        const std::optional<QRectF>& bounds = text.canvasBounds;
        std::optional<QRectF> block;
        if (bounds && isPlaceable(*bounds))
            block = QRectF(QPointF(std::floor(bounds->left()), std::floor(bounds->top())),
                           QPointF(std::ceil(bounds->right()), std::ceil(bounds->bottom())));
        // Text on its baseline reaches as far as our lines do from there,
        // which another program's bounds and ink need not.
        std::optional<QRectF> lines;
        if (text.baselineOrigin && text.blockCorner) {
            const double padding = ImageEditorTextContent::layerPadding;
            lines = QRectF(
                QPointF(std::floor(text.blockCorner->x() - padding), std::floor(text.blockCorner->y() - padding)),
                textContent(text).measuredSize());
            if (block)
                block = block->united(*lines);
        }
        if (hasPixels) {
            // The pixels of files written elsewhere cover the ink alone, which
            // lies in the block, starting after its corner, while the lines'
            // own height reaches further; ours cover the block with its
            // padding.
            const std::optional<QPointF>& corner = text.blockCorner;
            const bool startsInside = corner && corner->x() >= whole.left() && corner->x() <= whole.right()
                                      && corner->y() >= whole.top() && corner->y() <= whole.bottom();
            const bool holdsInk = block && !startsInside && block->intersects(whole);
            if (startsInside) {
                if (const std::optional<QRectF> written = writtenFrame(text, whole))
                    return written;
            }
            QRectF united = holdsInk ? whole.united(*block) : whole;
            if (lines)
                united = united.united(*lines);
            united = anchored(united);
            return isPlaceable(united) ? std::optional<QRectF>(united) : std::nullopt;
        }
        if (block)
            return anchored(*block);
        if (const std::optional<QPointF>& corner = text.blockCorner) {
            const double padding = ImageEditorTextContent::layerPadding;
            const QRectF measured(QPointF(std::floor(corner->x() - padding), std::floor(corner->y() - padding)),
                                  textContent(text).measuredSize());
            if (isPlaceable(measured))
                return anchored(measured);
        }
        return std::nullopt;
    }
    if (!hasPixels && (record.solidFillContent || record.gradientFillContent))
        return QRectF(QPointF(0, 0), canvasSize);
    return std::nullopt;
}

// The corner of a text block in its upright layer of `frame`, when the
// block starts inside it: where our writer put it. Files written elsewhere
// give the ink's rectangle, which the block reaches past; their text stays
// laid out from the layer's corner.
std::optional<QPointF> textBlockPoint(const ImageEditorTextContent& content, const PSDTextLayerInfo& info,
                                      const QRectF& frame)
{
    if (!info.blockCorner)
        return std::nullopt;
    const QTransform placement =
        content.orientation(frame.size()) * QTransform::fromTranslate(frame.left(), frame.top());
    const QPointF point = placement.inverted().map(*info.blockCorner);
    const QPointF snapped(nearestBillionth(point.x()), nearestBillionth(point.y()));
    const QSizeF upright = content.uprightSize(frame.size());
    if (!(snapped.x() >= 0 && snapped.y() >= 0 && snapped.x() < upright.width() && snapped.y() < upright.height()))
        return std::nullopt;
    return snapped;
}

// The live rectangle or ellipse a shape's path was drawn from, carrying the
// path's fill and stroke, when the file names one and its one subpath still
// spans the live shape's bounds (a path edited without the live shape
// being dropped keeps its path).
std::optional<ImageEditorShapeContent> liveShape(const ImageEditorShapeContent& path, const PSDVectorMaskInfo& mask,
                                                 const PSDVectorOrigin& origin, QSizeF canvasSize)
{
    if (mask.subpaths.size() != 1)
        return std::nullopt;
    // Edges as numbers: QRectF unites no empty rectangles, and points are.
    double left = std::numeric_limits<double>::infinity();
    double top = left;
    double right = -left;
    double bottom = -left;
    const auto include = [&](QPointF fraction) {
        const double x = fraction.x() * canvasSize.width();
        const double y = fraction.y() * canvasSize.height();
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    };
    for (const ImageEditorPathAnchor& anchor : mask.subpaths.front()) {
        include(anchor.point);
        include(anchor.inControl.value_or(anchor.point));
        include(anchor.outControl.value_or(anchor.point));
    }
    constexpr double tolerance = 0.5;
    const QRectF& box = origin.bounds;
    if (!(std::abs(left - box.left()) <= tolerance && std::abs(top - box.top()) <= tolerance
          && std::abs(right - box.right()) <= tolerance && std::abs(bottom - box.bottom()) <= tolerance))
        return std::nullopt;

    ImageEditorShapeContent live = path;
    live.kind =
        origin.kind == PSDVectorOrigin::Kind::ellipse ? ImageEditorShapeKind::ellipse : ImageEditorShapeKind::rectangle;
    live.pathPoints.clear();
    live.pathAnchors.clear();
    live.pathSubpaths.clear();
    live.pathComponentOperations.clear();
    live.pathStartsWithAllPixels = false;
    live.isPathClosed = false;
    if (origin.kind == PSDVectorOrigin::Kind::roundedRectangle) {
        const ImageEditorRectangleCornerRadii& r = origin.radii;
        if (r == ImageEditorRectangleCornerRadii::uniform(r.topLeft))
            live.cornerRadius = r.topLeft;
        else
            live.cornerRadii = r;
    }
    return live;
}

} // namespace

std::optional<ImageEditorLayer> makeLayer(const PSDParsedLayer& parsed, QSizeF canvasSize,
                                          const std::optional<QColorSpace>& colorSpace, LayerExtent extent)
{
    const PSDLayerRecord& record = parsed.record;
    if (parsed.isUnreadable)
        return std::nullopt;
    const qint64 width = qint64(record.right) - record.left;
    const qint64 height = qint64(record.bottom) - record.top;
    const QRect pixels = pixelRect(record, canvasSize, extent);
    const std::optional<QRectF> placed = contentFrame(record, canvasSize);
    if (!placed && (width < 1 || height < 1 || pixels.isEmpty()))
        return std::nullopt;
    const QRectF frame = placed.value_or(QRectF(pixels));
    const QSizeF size = frame.size();
    const PSDVectorMaskInfo* vectorMask = record.vectorMaskInfo ? &*record.vectorMaskInfo : nullptr;

    std::optional<ImageEditorLayer> built;
    bool vectorMaskUsedAsShape = false;
    // A stroke painted with a gradient or a pattern is more than the shape
    // model holds; the file's pixels show it, the path's cut already in
    // them, so the layer opens as those without its vector mask. Without
    // pixels the shape stays, its stroke in one colour.
    const bool opensAsPixels = hasStrokeBeyondTheShapeModel(record) && width >= 1 && height >= 1 && !pixels.isEmpty();
    // A live shape is placed by its own bounds: the record's pixels may be
    // cut to the canvas or reach past the outline by an outside stroke.
    std::optional<QRectF> liveFrame;
    if (record.textInfo && !opensTextAsPixels(record)) {
        const PSDTextLayerInfo info = placedText(*record.textInfo);
        ImageEditorTextContent content = textContent(info);
        content.point = textBlockPoint(content, info, frame).value_or(QPointF());
        if (info.isParagraph) {
            const QSizeF box = info.paragraphBoxSize.value_or(content.uprightSize(size));
            content.boxWidth = box.width();
            content.boxHeight = box.height();
        }
        built = ImageEditorLayer::textLayer(record.name, content, size);
    }
    if (!built && !opensAsPixels && usableVectorMask(vectorMask)
        && (record.solidFillContent || record.gradientFillContent)) {
        if (auto shape = PSDVectorMask::shapeContent(vectorMask, canvasSize, frame)) {
            if (record.solidFillContent) {
                shape->fillColor = record.solidFillContent->color();
            } else {
                shape->fillGradient = normalized(*record.gradientFillContent);
                shape->fillGradientCenter = record.gradientFillCenter.value_or(QPointF(0.5, 0.5));
            }
            if (const auto& stroke = record.vectorStrokeInfo) {
                shape->strokeWidth = stroke->width;
                shape->strokeOpacity = stroke->opacity;
                shape->strokePosition = stroke->position;
                shape->strokeCap = stroke->cap;
                shape->strokeJoin = stroke->join;
                shape->strokeMiterLimit = stroke->miterLimit;
                shape->strokeDashPattern = stroke->dashPattern;
                shape->strokeDashOffset = stroke->dashOffset;
                if (stroke->color)
                    shape->strokeColor = *stroke->color;
                else if (!stroke->isSolid)
                    shape->strokeOpacity = 0;
                if (!stroke->fillEnabled)
                    shape->fillOpacity = 0;
            }
            std::optional<ImageEditorShapeContent> live;
            if (record.vectorOrigin)
                live = liveShape(*shape, *vectorMask, *record.vectorOrigin, canvasSize);
            if (live) {
                // The live shape's bounds are its outline; the layer holds a
                // stroke across or outside it as well.
                const QRectF& bounds = record.vectorOrigin->bounds;
                const double outset = strokeOutset(live->sanitized(bounds.size()));
                built = ImageEditorLayer::shape(record.name, *live, bounds.adjusted(-outset, -outset, outset, outset));
                liveFrame = built->frame;
            } else {
                built = ImageEditorLayer::shape(record.name, *shape, frame);
            }
            built->isMaskLinked = vectorMask->isLinked;
            vectorMaskUsedAsShape = true;
        }
    }
    if (!built && !opensAsPixels && record.gradientFillContent && !record.solidFillContent)
        built = ImageEditorLayer::gradientFillLayer(record.name, *record.gradientFillContent, size);
    if (!built && !opensAsPixels && record.solidFillContent) {
        const auto& fill = *record.solidFillContent;
        built = ImageEditorLayer::solidColorFillLayer(record.name, size, fill.red, fill.green, fill.blue);
    }
    if (!built) {
        // The pixels kept in the layer's own columns and rows, which lie
        // within its width and height. A record reaching far off the canvas
        // can be wider than a rectangle holds, and wider than any image may
        // be, so it has no pixels to read.
        if (width > std::numeric_limits<int>::max() || height > std::numeric_limits<int>::max())
            return std::nullopt;
        const QRect inLayer(int(qint64(pixels.left()) - record.left), int(qint64(pixels.top()) - record.top),
                            pixels.width(), pixels.height());
        auto image = PSDChannelDecoding::image(parsed.channels, width, height, inLayer, colorSpace);
        if (!image)
            return std::nullopt;
        const bool smart = record.additionalKeys.contains(QStringLiteral("SoLd"))
                           || record.additionalKeys.contains(QStringLiteral("PlLd"))
                           || record.additionalKeys.contains(QStringLiteral("plLd"));
        if (smart) {
            built = ImageEditorLayer::smartObjectLayer(record.name, *image, record.name);
        } else {
            // Made at one pixel: a clear bitmap of the layer's size would be
            // allocated and cleared only to be replaced at once.
            built = ImageEditorLayer::make(record.name, QSizeF(1, 1));
            built->image = std::move(*image);
        }
    }

    ImageEditorLayer& layer = *built;
    layer.frame = liveFrame.value_or(frame);
    applyCommonProperties(layer, record, false);
    applyRasterMask(layer, parsed, liveFrame ? liveFrame->toAlignedRect() : placed ? frame.toAlignedRect() : pixels);
    if (!vectorMaskUsedAsShape && !opensAsPixels && vectorMask) {
        if (auto shape = PSDVectorMask::shapeContent(vectorMask, canvasSize, frame)) {
            layer.vectorMask = std::move(*shape);
            layer.isVectorMaskEnabled = vectorMask->isEnabled;
            layer.isMaskLinked = vectorMask->isLinked;
            layer.isVectorMaskInverted = vectorMask->isInverted;
            // An empty path that starts with no pixels hides everything.
            if (vectorMask->subpaths.empty() && vectorMask->initialFillStartsWithAllPixels == false)
                layer.isVectorMaskInverted = !vectorMask->isInverted;
        }
    }
    return built;
}

std::expected<std::vector<ImageEditorLayer>, ImageEditorPSDCodecError> makeLayers(const PSDParsedDocument& parsed,
                                                                                  qint64 budgetBytes)
{
    const QSizeF canvasSize(double(parsed.width), double(parsed.height));
    const qint64 canvasBytes = parsed.width * parsed.height * 4;

    // The file lists layers bottom-up, a group as its divider, its members
    // and then its folder record; walked from the end, folders open before
    // their members, with an explicit stack instead of recursion.
    std::vector<const PSDParsedLayer*> topDown;
    topDown.reserve(parsed.layers.size());
    for (auto it = parsed.layers.rbegin(); it != parsed.layers.rend(); ++it)
        topDown.push_back(&*it);

    // The pixel layers are decoded in parallel first; groups, fills and
    // shapes are cheap and built in order after. Before any of it, the
    // nesting and the pixels the layers will take are checked: whole, or,
    // when that is more than the budget, cut to the canvas as the file
    // shows them, which opens rather than refuses a file whose layers reach
    // far past its canvas.
    qint64 spentWhole = 0;
    qint64 spentCut = 0;
    qsizetype openGroups = 0;
    for (const PSDParsedLayer* layer : topDown) {
        const auto section = layer->record.sectionType.value_or(sectionOther);
        const bool group = section == sectionOpenFolder || section == sectionClosedFolder;
        if (section == sectionDivider) {
            openGroups = std::max<qsizetype>(openGroups - 1, 0);
        } else {
            if (openGroups > ImageEditorLayerNesting::maximumDepth)
                return std::unexpected(ImageEditorPSDCodecError::nestingTooDeep);
            if (group)
                ++openGroups;
        }
        const std::optional<QRectF> placed = contentFrame(layer->record, canvasSize);
        const auto bytes = [&](LayerExtent extent) {
            const QRect pixels = pixelRect(layer->record, canvasSize, extent);
            return group    ? canvasBytes
                   : placed ? qint64(placed->width()) * qint64(placed->height()) * 4
                            : qint64(pixels.width()) * pixels.height() * 4;
        };
        // Held at one past the budget, so that no sum of many layers
        // overflows.
        spentWhole = std::min(spentWhole + bytes(LayerExtent::whole), budgetBytes + 1);
        spentCut += bytes(LayerExtent::cutToCanvas);
        if (spentCut > budgetBytes)
            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
    }
    const LayerExtent extent = spentWhole > budgetBytes ? LayerExtent::cutToCanvas : LayerExtent::whole;
    // Off Qt's global pool, which the window's thread waits on for its own
    // parallel fills and scalings.
    std::vector<std::optional<ImageEditorLayer>> made(topDown.size());
    parallelItems(int(topDown.size()), [&](int item) {
        const auto index = size_t(item);
        const auto section = topDown[index]->record.sectionType.value_or(sectionOther);
        if (section == sectionOpenFolder || section == sectionClosedFolder || section == sectionDivider)
            return;
        const QRect pixels = pixelRect(topDown[index]->record, canvasSize, extent);
        MemoryHeadroom::requireRoomBesideTheWindowFor(index,
                                                      std::size_t(pixels.width()) * std::size_t(pixels.height()) * 4);
        made[index] = makeLayer(*topDown[index], canvasSize, parsed.colorSpace, extent);
    });

    std::vector<ImageEditorLayer> layers;
    std::vector<QUuid> groups;
    for (size_t i = 0; i < topDown.size(); ++i) {
        const PSDParsedLayer& parsedLayer = *topDown[i];
        const auto section = parsedLayer.record.sectionType.value_or(sectionOther);
        if (section == sectionOpenFolder || section == sectionClosedFolder) {
            ImageEditorLayer group = ImageEditorLayer::group(parsedLayer.record.name, canvasSize);
            group.frame = QRectF(QPointF(0, 0), canvasSize);
            applyCommonProperties(group, parsedLayer.record, true);
            group.isGroupExpanded = section == sectionOpenFolder;
            applyRasterMask(group, parsedLayer, QRect(0, 0, int(parsed.width), int(parsed.height)));
            if (!groups.empty())
                group.groupID = groups.back();
            groups.push_back(group.id);
            layers.push_back(std::move(group));
        } else if (section == sectionDivider) {
            if (!groups.empty())
                groups.pop_back();
        } else if (made[i]) {
            if (!groups.empty())
                made[i]->groupID = groups.back();
            layers.push_back(std::move(*made[i]));
        }
    }
    return layers;
}

std::expected<ImageEditorDocument, ImageEditorPSDCodecError>
makeDocument(const PSDParsedDocument& parsed, std::vector<ImageEditorLayer> layers, const QString& sourceName)
{
    const QSizeF canvasSize(double(parsed.width), double(parsed.height));
    ImageEditorDocument document;
    if (!layers.empty()) {
        // Made from a one-pixel image: its background and edit layers are
        // replaced at once, and canvas-sized ones would be allocated and
        // cleared for nothing, one after the other, on the opening thread.
        document = ImageEditorDocument::make(sourceName, makeClearImage(QSizeF(1, 1)));
        document.canvasSize = canvasSize;
        document.layers =
            ImageEditorDocumentLayers(std::make_move_iterator(layers.rbegin()), std::make_move_iterator(layers.rend()));
        document.selectedLayerID = document.layers.back().id;
        document.selectedLayerIDs = {document.layers.back().id};
        // The history stays as the initializer made it: the install step
        // appends the open's own entry, as it does for every opened file.
    } else {
        if (!parsed.composite)
            return std::unexpected(ImageEditorPSDCodecError::invalidFile);
        auto image = PSDChannelDecoding::image(*parsed.composite, parsed.width, parsed.height,
                                               QRect(0, 0, int(parsed.width), int(parsed.height)), parsed.colorSpace);
        if (!image)
            return std::unexpected(ImageEditorPSDCodecError::invalidFile);
        document = ImageEditorDocument::make(sourceName, *image);
        document.layers.erase(document.layers.begin() + 1, document.layers.end());
        document.selectedLayerID = document.layers.front().id;
        document.selectedLayerIDs = {document.layers.front().id};
    }
    document.savedPaths = parsed.savedPaths;
    document.selectedSavedPathID =
        parsed.savedPaths.empty() ? std::nullopt : std::optional<QUuid>(parsed.savedPaths.back().id);
    document.alphaChannels = parsed.alphaChannels;
    return document;
}

ImageEditorPSDDecodingFindings decodingFindings(const PSDParsedDocument& parsed)
{
    ImageEditorPSDDecodingFindings findings;
    for (const PSDParsedLayer& layer : parsed.layers) {
        const auto section = layer.record.sectionType.value_or(sectionOther);
        if (section == sectionDivider)
            continue;
        // A group is kept whatever its other planes hold; a layer is left
        // out for them, which is all it loses.
        const bool group = section == sectionOpenFolder || section == sectionClosedFolder;
        if (!group && layer.isUnreadable)
            ++findings.unreadableLayerCount;
        else if (losesMaskToDecoding(layer))
            ++findings.unreadableMaskCount;
    }
    return findings;
}

std::expected<PSDOpenedDocument, ImageEditorPSDCodecError> open(QByteArrayView bytes, const QString& sourceName)
{
    auto parsed = PSDReader::parse(bytes);
    if (!parsed)
        return std::unexpected(parsed.error());
    auto layers = makeLayers(*parsed);
    if (!layers)
        return std::unexpected(layers.error());
    auto document = makeDocument(*parsed, std::move(*layers), sourceName);
    if (!document)
        return std::unexpected(document.error());
    return PSDOpenedDocument{std::move(*document), decodingFindings(*parsed)};
}

std::expected<ImageEditorDocument, ImageEditorPSDCodecError> openDocument(QByteArrayView bytes,
                                                                          const QString& sourceName)
{
    auto opened = open(bytes, sourceName);
    if (!opened)
        return std::unexpected(opened.error());
    return std::move(opened->document);
}

} // namespace nilt::PSDDocumentBuilder
