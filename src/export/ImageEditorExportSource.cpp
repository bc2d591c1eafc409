/*
 * Turns a document into what export writes: a bitmap for a scope, a list of vector layers, or one
 * changed copy of the document per layer comp. Where a function has a view model and a document
 * overload, the first just fetches the document and the second does the work. Bitmap functions
 * keep two outcomes apart: no value means there is no such picture to make, while an image with a
 * size but no bitmap means making it was refused. exportSourceImage replaces the first with the
 * whole composite and hands the second on, so exportImageWasRefused can recognise it later.
 */
#include "export/ImageEditorExportSource.h"

#include "document/ImageEditorLayerCompApplication.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportEncoding.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/ConversionsOnThisThread.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace nilt {
namespace {

const ImageEditorDocument& documentOf(const ImageEditorViewModel& viewModel) { return viewModel.document.get(); }

QRectF canvasRect(const ImageEditorDocument& document) { return QRectF(QPointF(0, 0), document.canvasSize); }

// The intersection as the platform gives it: null (empty) when the two do
// not overlap with a positive area.
QRectF intersection(const QRectF& a, const QRectF& b)
{
    // Normalising lets rectangles of negative width or height take part. Two that merely share an
    // edge, such as x 0 to 10 and x 10 to 15, give the null rectangle, so callers need test
    // nothing but isNull.
    const QRectF result = a.normalized() & b.normalized();
    return result.width() > 0 && result.height() > 0 ? result : QRectF();
}

// Selected-layer export turns these kinds down; a selected group can still be exported through the
// selectedLayers scope, by way of its members.
bool isExportableAlone(const ImageEditorLayer& layer)
{
    return !layer.isGroup() && !layer.isAdjustmentLayer() && !layer.isFilterLayer();
}

} // namespace

PlatformImage exportSourceImage(const ImageEditorViewModel& viewModel, ImageEditorExportScope scope,
                                const std::optional<QUuid>& sliceID)
{
    return exportSourceImage(documentOf(viewModel), scope, sliceID);
}

PlatformImage exportSourceImage(const ImageEditorDocument& document, ImageEditorExportScope scope,
                                const std::optional<QUuid>& sliceID)
{
    // A case that breaks falls to the full composite below, so a scope with nothing to give still
    // exports a picture. A refused image is a value, not nothing, and therefore returns from its
    // case without that fallback.
    switch (scope) {
    case ImageEditorExportScope::composited:
        break;
    case ImageEditorExportScope::selectedLayer:
        if (std::optional<PlatformImage> image = selectedLayerExportImage(document))
            return *image;
        break;
    case ImageEditorExportScope::selectedLayers:
        if (canExportSelectedLayers(document))
            return renderedImageLimitedTo(document, document.selectedLayerIDs);
        break;
    case ImageEditorExportScope::selection:
        if (std::optional<PlatformImage> image = selectionExportImage(document))
            return *image;
        break;
    case ImageEditorExportScope::slice:
        return sliceExportSourceImage(document, sliceID, renderedImage(document));
    }
    return renderedImage(document);
}

PlatformImage sliceExportSourceImage(const ImageEditorViewModel& viewModel, const std::optional<QUuid>& sliceID,
                                     const PlatformImage& composite)
{
    return sliceExportSourceImage(documentOf(viewModel), sliceID, composite);
}

// Takes the composite from the caller, so several slices can be cut from one rendering. No id, an
// id that names no slice, or a frame that misses the picture gives the composite back whole; a
// crop that was refused comes back as the refused image.
PlatformImage sliceExportSourceImage(const ImageEditorDocument& document, const std::optional<QUuid>& sliceID,
                                     const PlatformImage& composite)
{
    if (sliceID) {
        const auto slice = std::ranges::find(document.slices, *sliceID, &ImageEditorSlice::id);
        if (slice != document.slices.end()) {
            if (std::optional<PlatformImage> cropped = croppedExportImage(slice->frame, composite))
                return *cropped;
        }
    }
    return composite;
}

std::optional<PlatformImage> selectedLayerExportImage(const ImageEditorViewModel& viewModel)
{
    return selectedLayerExportImage(documentOf(viewModel));
}

std::optional<PlatformImage> selectedLayerExportImage(const ImageEditorDocument& document)
{
    // The layer is drawn alone on an image of the full canvas size, so it keeps its position
    // instead of being trimmed to its own bounds.
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!isExportableAlone(layer))
        return std::nullopt;
    std::optional<PlatformImage> canvas = makeWorkingImage(document.canvasSize);
    if (!canvas)
        return refusedExportImage(document.canvasSize);
    // Layer bounds are in canvas points but the painter works in bitmap pixels. On a canvas 400
    // points wide backed by 800 pixels sx is 2, so a layer at x 10 is drawn at pixel 20.
    const QSize pixels = canvas->bitmap.size();
    const double sx = pixels.width() / document.canvasSize.width();
    const double sy = pixels.height() / document.canvasSize.height();
    QPainter painter(&canvas->bitmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before either branch draws, so the clipped and the plain picture both get the layer's
    // opacity, kept within the 0 to 1 that QPainter accepts.
    painter.setOpacity(std::clamp(layer.opacity, 0.0, 1.0));
    const std::optional<PlatformImage> clipped =
        layer.isClippingMask ? clippedLayerImage(document, *index) : std::nullopt;
    // The clipped picture is stretched over the full canvas, whereas the plain one goes to its
    // rendered bounds. A clipping layer whose clipped picture is missing or has no bitmap is drawn
    // as a plain layer.
    if (clipped && clipped->hasBitmap()) {
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), clipped->bitmap, QRectF(clipped->bitmap.rect()));
    } else {
        const PlatformImage image = renderedImage(layer, document.globalLightAngle);
        const QRectF bounds = renderedBounds(layer, document.globalLightAngle);
        if (image.hasBitmap()) {
            const QRectF target(bounds.x() * sx, bounds.y() * sy, bounds.width() * sx, bounds.height() * sy);
            painter.drawImage(target, image.bitmap, QRectF(image.bitmap.rect()));
        }
    }
    // The return value is made before the local painter is destroyed, so the painter has to let go
    // of the bitmap here.
    painter.end();
    return canvas;
}

std::optional<QRectF> selectionExportRect(const ImageEditorViewModel& viewModel)
{
    return selectionExportRect(documentOf(viewModel));
}

std::optional<QRectF> selectionExportRect(const ImageEditorDocument& document)
{
    if (!document.selection)
        return std::nullopt;
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    if (!bounds)
        return std::nullopt;
    const QRectF canvas = canvasRect(document);
    QRectF rect = intersection(*bounds, canvas);
    // The helper above returns a null rectangle for every overlap without area, which is why
    // isNull is enough here; a bare QRectF with just one side at zero would pass it.
    if (rect.isNull())
        return std::nullopt;
    // Rounds outward to whole points so partly covered edges stay in: 10.2 to 20.5 becomes 10 to
    // 21, a width of 11. On a canvas 20.5 wide the rounded edge would lie outside, so the second
    // intersection brings it back to 20.5.
    const double left = std::floor(rect.left());
    const double top = std::floor(rect.top());
    rect = QRectF(left, top, std::ceil(rect.right()) - left, std::ceil(rect.bottom()) - top);
    rect = intersection(rect, canvas);
    if (rect.isNull())
        return std::nullopt;
    return rect;
}

std::optional<PlatformImage> selectionExportImage(const ImageEditorViewModel& viewModel)
{
    return selectionExportImage(documentOf(viewModel));
}

std::optional<PlatformImage> selectionExportImage(const ImageEditorDocument& document)
{
    // Nothing is returned just for a missing selection or one with no area on the canvas, the one
    // outcome that lets exportSourceImage fall back to the composite.
    const std::optional<QRectF> rect = selectionExportRect(document);
    if (!document.selection || !rect)
        return std::nullopt;
    // From here the selection is the picture: what memory refuses on the way
    // is no picture, never the whole composite written in its place.
    const PlatformImage refused = refusedExportImage(rect->size());
    // Picture and mask both start at canvas size and are cut with the same rectangle, so that
    // their pixels line up when they are multiplied below.
    const std::optional<PlatformImage> cropped = croppedExportImage(*rect, renderedImage(document));
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(*document.selection, document.canvasSize);
    if (!cropped || !cropped->hasBitmap() || !mask || !mask->isWellFormed())
        return refused;
    // The mask's bytes as an image whose alpha is the mask value.
    QImage maskBitmap(int(mask->width), int(mask->height), QImage::Format_Alpha8);
    if (maskBitmap.isNull())
        return refused;
    // Copied row by row because QImage pads each scan line to a multiple of four bytes while the
    // mask's bytes are packed: a mask 5 wide takes 5 bytes a row there and 8 in the image.
    for (int y = 0; y < maskBitmap.height(); ++y)
        std::memcpy(maskBitmap.scanLine(y), mask->alpha.data() + qsizetype(y) * mask->width, std::size_t(mask->width));
    // In the working format, and with the canvas as its size, the mask can go through the same
    // crop and pixel functions as the picture, even when its own pixel count differs from the
    // canvas size.
    const std::optional<PlatformImage> croppedMask =
        croppedExportImage(*rect, PlatformImage(document.canvasSize, convertedOnThisThread(maskBitmap, workingFormat)));
    // Crops of unequal size would pair picture pixels with the wrong mask pixels, since both are
    // stretched to one width and height next.
    if (!croppedMask || !croppedMask->hasBitmap() || croppedMask->size != cropped->size)
        return refused;
    // The result has one pixel per point, rounded to whole numbers. The lower bound of 1 matters
    // because a side under half a point would round to 0, which rgbaExportPixels turns down.
    const qint64 width = std::max<qint64>(qint64(std::round(cropped->size.width())), 1);
    const qint64 height = std::max<qint64>(qint64(std::round(cropped->size.height())), 1);
    std::optional<QByteArray> pixels = rgbaExportPixels(width, height, *cropped);
    const std::optional<QByteArray> maskPixels = rgbaExportPixels(width, height, *croppedMask);
    if (!pixels || !maskPixels)
        return refused;
    uchar* bytes = reinterpret_cast<uchar*>(pixels->data());
    const uchar* maskBytes = reinterpret_cast<const uchar*>(maskPixels->constData());
    // Scales colour and alpha alike by the mask's alpha, the fourth byte of each pixel. A mask
    // value of 255 leaves the pixel as it was, 0 clears it, and 128 turns 200 into 200 * 128 / 255
    // = 100, rounded down.
    for (qsizetype i = 0; i < pixels->size(); i += 4) {
        const unsigned m = maskBytes[i + 3];
        for (int c = 0; c < 4; ++c)
            bytes[i + c] = uchar(unsigned(bytes[i + c]) * m / 255);
    }
    // The bytes came out of rgbaExportPixels in the working format, so the rows can be copied in
    // as they are; any other format here would misread the channels.
    QImage result(int(width), int(height), workingFormat);
    if (result.isNull())
        return refused;
    for (int y = 0; y < int(height); ++y)
        std::memcpy(result.scanLine(y), bytes + qsizetype(y) * width * 4, std::size_t(width * 4));
    // Keeps the crop's size in points, which may be fractional although the bitmap was rounded.
    return PlatformImage(cropped->size, result);
}

// Asks for the rectangle alone, so nothing is rendered to answer; the export itself may still be
// refused later.
bool canExportSelection(const ImageEditorViewModel& viewModel) { return selectionExportRect(viewModel).has_value(); }

bool canExportSelectedLayer(const ImageEditorViewModel& viewModel)
{
    // Judges the layer's kind alone. Unlike canExportSelectedLayers, it does not ask whether the
    // layer is visible content.
    const std::optional<ImageEditorLayer> layer = documentOf(viewModel).selectedLayer();
    return layer && isExportableAlone(*layer);
}

bool canExportSelectedLayers(const ImageEditorViewModel& viewModel)
{
    return canExportSelectedLayers(documentOf(viewModel));
}

bool canExportSelectedLayers(const ImageEditorDocument& document)
{
    if (document.selectedLayerIDs.empty())
        return false;
    // One visible content layer that the selection takes in is enough. The test runs over the
    // document's layers, not the selected ids, so a selected group counts through its members.
    return std::ranges::any_of(document.layers, [&](const ImageEditorLayer& layer) {
        return document.isVisibleContentLayer(layer) && isLayerIncluded(document, layer, document.selectedLayerIDs);
    });
}

std::optional<ImageEditorExportScope> layerSelectionExportScope(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = documentOf(viewModel);
    if (document.selectedLayerIDs.empty())
        return std::nullopt;
    // The single-layer scope is tried first. One selected group fails that test and goes on to
    // selectedLayers, which accepts it if it holds a visible content layer.
    if (document.selectedLayerIDs.size() == 1 && canExportSelectedLayer(viewModel))
        return ImageEditorExportScope::selectedLayer;
    if (canExportSelectedLayers(viewModel))
        return ImageEditorExportScope::selectedLayers;
    return std::nullopt;
}

bool canExportSlices(const ImageEditorViewModel& viewModel)
{
    if (documentSlices(viewModel).empty())
        return false;
    // No slice id in the settings is fine, but an id whose slice is gone blocks the export.
    // Without this, sliceExportSourceImage would answer such an id with the whole composite.
    const std::optional<QUuid> sliceID = viewModel.documentLevel.exportSettings.get().sliceID;
    return !sliceID || sliceWithID(viewModel, *sliceID).has_value();
}

bool canExportLayerComps(const ImageEditorViewModel& viewModel) { return !documentOf(viewModel).layerComps.empty(); }

bool canExportFavoriteLayerComps(const ImageEditorViewModel& viewModel)
{
    return std::ranges::any_of(documentOf(viewModel).layerComps, &ImageEditorLayerComp::isFavorite);
}

namespace {

bool hasDefaultBlendIf(const ImageEditorLayer& layer)
{
    // The untouched state is the full range from 0 to 1 on both sides. The comparison is exact, so
    // a limit moved even slightly makes the layer count as not plain.
    return layer.blendIfSourceBlack == 0 && layer.blendIfSourceWhite == 1 && layer.blendIfUnderlyingBlack == 0
           && layer.blendIfUnderlyingWhite == 1;
}

// What SVG cannot draw on any layer or group: masks, effects, clipping,
// smart filters, blend-if and a fill opacity apart from the opacity.
bool hasPlainCompositing(const ImageEditorLayer& layer)
{
    return layer.fillOpacity == 1 && !hasVisibleEffect(layer.style) && !layer.mask && !layer.vectorMask
           && !layer.isClippingMask && layer.smartFilters.empty() && hasDefaultBlendIf(layer);
}

// Why SVG cannot say `layer` as it looks, as the key of the reason, or
// nothing when it can.
std::optional<QString> vectorRefusal(const ImageEditorLayer& layer)
{
    const auto reason = [](const char* key) {
        return std::optional(QStringLiteral("imageEditor.export.error.svg.") + QLatin1String(key));
    };
    // Written as a negated comparison so that a NaN opacity is refused together with zero and
    // negative ones.
    if (layer.blendMode != ImageEditorBlendMode::normal || !(layer.opacity > 0) || !hasPlainCompositing(layer))
        return reason("compositing");
    if (layer.isTextLayer())
        return std::nullopt;
    if (const std::optional<ImageEditorShapeContent> shape = layer.shapeContent()) {
        // The closed flag counts just for the path kind; other shapes are never taken as open
        // here.
        const bool isOpenPath = shape->kind == ImageEditorShapeKind::path && !shape->isPathClosed;
        // A gradient matters only where it would be painted as a fill. A shape without one, with
        // no fill opacity, or with an open path is accepted before the gradient is looked at.
        if (shape->fillOpacity <= 0 || !shape->fillGradient || isOpenPath)
            return std::nullopt;
        // SVG has linear and radial gradients but no angle or diamond kind and no dithering, so
        // those three are refused. The tests read the normalised gradient, not the stored one.
        const ImageEditorGradientFillContent gradient = normalized(*shape->fillGradient);
        if (!gradient.dither && gradient.style != ImageEditorGradientFillStyle::angle
            && gradient.style != ImageEditorGradientFillStyle::diamond)
            return std::nullopt;
        return reason("gradient");
    }
    // An empty pixel layer draws nothing, so it does not stand in the way.
    if (layer.kind.get<ImageEditorLayerKind::Pixel>() && !visiblePixelBounds(layer.image))
        return std::nullopt;
    return reason("notVector");
}

bool isVectorExpressibleGroup(const ImageEditorLayer& group)
{
    // Looser than the rule for layers: a group may also pass through, and an opacity of 0 is
    // accepted. NaN and values outside 0 to 1 are refused.
    return group.isGroup()
           && (group.blendMode == ImageEditorBlendMode::passThrough || group.blendMode == ImageEditorBlendMode::normal)
           && std::isfinite(group.opacity) && group.opacity >= 0 && group.opacity <= 1 && hasPlainCompositing(group);
}

} // namespace

std::optional<ImageEditorVectorExportSource> vectorExportSource(const ImageEditorViewModel& viewModel,
                                                                const std::optional<std::set<QUuid>>& layerIDs)
{
    return vectorExportSource(documentOf(viewModel), layerIDs);
}

std::optional<ImageEditorVectorExportSource> vectorExportSource(const ImageEditorDocument& document,
                                                                const std::optional<std::set<QUuid>>& layerIDs)
{
    // Drops the reason, for callers that just need to know whether a vector source can be made.
    std::expected<ImageEditorVectorExportSource, QString> source = vectorExportSourceOrReason(document, layerIDs);
    return source ? std::optional(std::move(*source)) : std::nullopt;
}

// All or nothing: the first exported layer or enclosing group that SVG cannot express ends the
// collection with a message naming it, and what was gathered so far is discarded.
std::expected<ImageEditorVectorExportSource, QString>
vectorExportSourceOrReason(const ImageEditorDocument& document, const std::optional<std::set<QUuid>>& layerIDs)
{
    const auto refused = [](const QString& key, const ImageEditorLayer& layer) {
        return std::unexpected(L10n::format(key, layer.name));
    };
    ImageEditorVectorExportSource source;
    // The refusal of the layer, if any, once it is known to be exported.
    const auto add = [&](const ImageEditorLayer& layer) -> std::optional<std::unexpected<QString>> {
        if (const std::optional<QString> refusal = vectorRefusal(layer))
            return refused(*refusal, layer);
        // What passed vectorRefusal and is neither text nor shape is an empty pixel layer: it
        // raises no error and is not added to the source.
        if (!layer.isTextLayer() && !layer.isShapeLayer())
            return std::nullopt;
        // The list runs from the innermost group outward. For a layer in B inside A it is B, A:
        // B's id must equal the layer's groupID and A must have no groupID. A layer without a
        // groupID must get an empty list.
        const std::vector<ImageEditorLayer> groups = document.enclosingGroups(layer);
        // The chain must reach the top: a broken or cyclic group link would
        // leave the layer out of the written tree.
        if ((layer.groupID ? groups.empty() || groups.front().id != *layer.groupID : !groups.empty())
            || (!groups.empty() && groups.back().groupID))
            return refused(QStringLiteral("imageEditor.export.error.svg.brokenGroup"), layer);
        for (const ImageEditorLayer& group : groups) {
            if (!isVectorExpressibleGroup(group))
                return refused(QStringLiteral("imageEditor.export.error.svg.groupCompositing"), group);
            // Ids go in before the outer groups are checked, which does no harm because a later
            // refusal throws the whole source away.
            source.groupIDs.insert(group.id);
        }
        source.vectorLayers.push_back(layer);
        return std::nullopt;
    };
    // Ids naming no group include only their own layers: those are found
    // without asking every layer of a long stack about its enclosing groups.
    const std::vector<std::size_t> named = layerIDs ? document.layers.indicesOf(*layerIDs) : std::vector<std::size_t>();
    // The test of layerIDs is needed because `named` is also empty when no ids were given; none_of
    // would then hold and the loop would export nothing instead of the whole document.
    if (layerIDs && std::ranges::none_of(named, [&](std::size_t i) { return document.layers[i].isGroup(); })) {
        for (const std::size_t i : named) {
            if (!document.isVisibleContentLayer(document.layers[i]))
                continue;
            if (auto refusal = add(document.layers[i]))
                return *refusal;
        }
    } else {
        // Reached for the whole document or when an id names a group. In the second case each
        // visible layer is asked whether the ids take it in, directly or through a group.
        for (const ImageEditorLayer& layer : document.layers) {
            if (!document.isVisibleContentLayer(layer))
                continue;
            if (layerIDs && !isLayerIncluded(document, layer, *layerIDs))
                continue;
            if (auto refusal = add(layer))
                return *refusal;
        }
    }
    // Finding no vector layer is an error just for a named set of layers. With no ids, a document
    // without any yields an empty source, which counts as success.
    if (layerIDs && source.vectorLayers.empty())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.export.error.svg.noVectorLayers")));
    return source;
}

// Builds the complete vector source and throws it away, so the answer follows the same rules as
// the export but costs a pass over the layers on each call.
bool canExportSVG(const ImageEditorViewModel& viewModel) { return vectorExportSource(viewModel).has_value(); }

bool canCopySelectedLayersAsSVG(const ImageEditorViewModel& viewModel)
{
    const std::set<QUuid>& selected = documentOf(viewModel).selectedLayerIDs;
    return !selected.empty() && vectorExportSource(viewModel, selected).has_value();
}

std::vector<ImageEditorLayerComp> layerCompsForExport(const ImageEditorViewModel& viewModel,
                                                      ImageEditorLayerCompExportScope scope)
{
    std::vector<ImageEditorLayerComp> comps;
    // Keeps the document's order, which the comp documents and the pages of the PDF follow.
    for (const ImageEditorLayerComp& comp : documentOf(viewModel).layerComps) {
        if (scope == ImageEditorLayerCompExportScope::all || comp.isFavorite)
            comps.push_back(comp);
    }
    return comps;
}

std::optional<std::vector<ImageEditorDocument>> layerCompExportDocuments(const ImageEditorViewModel& viewModel,
                                                                         ImageEditorLayerCompExportScope scope)
{
    const ImageEditorDocument& document = documentOf(viewModel);
    const std::vector<ImageEditorLayerComp> comps = layerCompsForExport(viewModel, scope);
    if (comps.empty())
        return std::nullopt;
    std::vector<ImageEditorDocument> documents;
    documents.reserve(comps.size());
    for (const ImageEditorLayerComp& comp : comps) {
        // A comp must have a state for at least one layer still in the document. If not, the whole
        // batch yields nothing: of three comps, one whose layers are all gone stops the other two
        // as well.
        const bool matches = std::ranges::any_of(document.layers, [&](const ImageEditorLayer& layer) {
            return std::ranges::any_of(comp.layerStates, [&](const auto& state) { return state.layerID == layer.id; });
        });
        if (!matches)
            return std::nullopt;
        // Each comp is applied to a fresh copy of the document, so no comp sees what an earlier
        // one changed and the open document stays as it is. The results match layerCompsForExport
        // index by index.
        ImageEditorDocument copy = document;
        ImageEditorLayerCompApplication::apply(comp, copy, comp.id);
        documents.push_back(std::move(copy));
    }
    return documents;
}

std::optional<QByteArray> layerCompsPDFData(const ImageEditorViewModel& viewModel,
                                            ImageEditorLayerCompExportScope scope)
{
    const std::optional<std::vector<ImageEditorDocument>> documents = layerCompExportDocuments(viewModel, scope);
    if (!documents)
        return std::nullopt;
    // Every page is rendered and held in memory before the PDF is made, so memory use grows with
    // the number of comps.
    std::vector<PlatformImage> pages;
    for (const ImageEditorDocument& document : *documents)
        pages.push_back(renderedImage(document));
    return multipagePDFData(pages);
}

QString exportOutputSizeText(const ImageEditorViewModel& viewModel)
{
    const ImageEditorExportSettings& settings = viewModel.documentLevel.exportSettings.get();
    // Settings that do not support a scale may still carry one, which is ignored here so that the
    // text shows the unscaled size.
    const double scale = supportsScale(settings) ? settings.scale : 1.0;
    // Renders the picture for the scope just to read its size, so a call costs as much as a
    // rendering. A refused image still carries its size and gives the same text.
    const PlatformImage image = exportSourceImage(viewModel, settings.scope, settings.sliceID);
    // A side is at least 1 and rounded: 333.4 points at scale 1.5 are 500.1, shown as 500. NaN
    // comes through std::max unchanged and is caught by isfinite; it, infinity and values from
    // 1e15 up become 0, since converting a double that does not fit qint64 is undefined.
    const auto side = [scale](double points) {
        const double value = std::round(std::max(points * scale, 1.0));
        return std::isfinite(value) && value < 1e15 ? qint64(value) : qint64(0);
    };
    return QStringLiteral("%1 x %2 px").arg(side(image.size.width())).arg(side(image.size.height()));
}

// The size without a bitmap is the mark of a refusal that exportImageWasRefused looks for, so code
// passing such an image on must keep both.
PlatformImage refusedExportImage(QSizeF size) { return PlatformImage(size, QImage()); }

bool exportImageWasRefused(const PlatformImage& image)
{
    // A missing bitmap counts as a refusal just when the size is one that could have been made.
    // For an empty size, or one beyond ImageLimits, the answer is false.
    const std::optional<QSize> pixels = pixelSizeForPoints(image.size);
    return !image.hasBitmap() && pixels && !pixels->isEmpty() && ImageLimits::allows(pixels->width(), pixels->height());
}

std::optional<PlatformImage> croppedExportImage(const QRectF& rect, const PlatformImage& image)
{
    // The rectangle is in the image's points and is cut to the image, so the result can be smaller
    // than asked for. No overlap gives nothing, unlike a refusal, which gives an image without a
    // bitmap.
    const QRectF area = intersection(rect, QRectF(QPointF(0, 0), image.size));
    if (area.isNull())
        return std::nullopt;
    // A crop of a refused composite, or one refused its own bitmap, is no
    // picture: made anyway, it was a clear one of the crop's size.
    if (!image.hasBitmap())
        return refusedExportImage(area.size());
    std::optional<PlatformImage> result = makeWorkingImage(area.size());
    if (!result || !result->hasBitmap())
        return refusedExportImage(area.size());
    {
        // The painter ends before the crop is handed on.
        const double sx = image.bitmap.width() / image.size.width();
        // Converts the area from points to the source's pixels: with 200 pixels over 100 points,
        // an area at 10 that is 20 long is read from pixel 20 over 40 pixels.
        const double sy = image.bitmap.height() / image.size.height();
        const QRectF source(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy);
        QPainter painter(&result->bitmap);
        // Source mode copies the pixels with their alpha instead of blending them over what the
        // new bitmap holds.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(result->bitmap.rect()), image.bitmap, source);
    }
    return result;
}

std::optional<QByteArray> rgbaExportPixels(qint64 width, qint64 height, const PlatformImage& image)
{
    // The order of the tests matters: once width is known to be positive and at most a quarter of
    // the int range, width * 4 can neither overflow nor be zero as the divisor in the height test.
    if (width <= 0 || height <= 0 || width > std::numeric_limits<int>::max() / 4
        || height > std::numeric_limits<qsizetype>::max() / (width * 4) || !image.hasBitmap())
        return std::nullopt;
    const QImage source = toWorkingFormat(image.bitmap);
    // A bitmap already of the wanted size goes through pixel for pixel. Any other is stretched
    // without smoothing, and without keeping its proportions, to exactly width by height.
    QImage stretched = source.size() == QSize(int(width), int(height))
                           ? source
                           : source.scaled(int(width), int(height), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (stretched.isNull())
        return std::nullopt;
    // May start uninitialised because the loop fills every row. The rows are packed at width * 4
    // bytes with no padding, which selectionExportImage relies on when it walks the buffer four
    // bytes at a time.
    QByteArray bytes(qsizetype(width) * height * 4, Qt::Uninitialized);
    for (int y = 0; y < int(height); ++y)
        std::memcpy(bytes.data() + qsizetype(y) * width * 4, stretched.constScanLine(y), std::size_t(width * 4));
    return bytes;
}

} // namespace nilt
