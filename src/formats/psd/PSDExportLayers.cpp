#include "formats/psd/PSDExportLayers.h"

#include "formats/psd/PSDAdditionalLayerInfo.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDLayerPixelCapture.h"
#include "formats/psd/PSDVectorMaskWriting.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"
#include "render/AskingThreadRendering.h"
#include "render/ImageEditorLayerRendering.h"

#include <QString>
#include <QUuid>

#include <algorithm>
#include <set>

namespace nilt::ImageEditorPSDCodec {

namespace {

bool isFillOpacityWritable(double fillOpacity) { return fillOpacity <= 0.001 || fillOpacity >= 0.999; }

ImageEditorSolidColorFillContent solidFill(const RGBAColor& color)
{
    return ImageEditorSolidColorFillContent(std::clamp(color.red, 0.0, 1.0), std::clamp(color.green, 0.0, 1.0),
                                            std::clamp(color.blue, 0.0, 1.0));
}

// Fills, stroke and text: the editable settings that ride along with the
// pixels.
void addSettings(PSDExportLayer& record, const ImageEditorLayer& layer)
{
    const bool hasEffect = hasEnabledEffect(layer.style);
    if (const auto fill = layer.solidColorFill(); fill && !hasEffect)
        record.solidFillContent = *fill;
    if (const auto gradient = layer.gradientFill(); gradient && !hasEffect)
        record.gradientFillContent = normalized(*gradient);

    if (const std::optional<ImageEditorShapeContent> shape = layer.shapeContent()) {
        const std::optional<ImageEditorShapeContent> outline = vectorMaskShape(*shape, layer);
        const bool hasOutline = shape->kind == ImageEditorShapeKind::path || outline.has_value();
        if (!hasEffect && hasOutline && isFillOpacityWritable(shape->fillOpacity)) {
            if (shape->fillGradient)
                record.gradientFillContent = normalized(*shape->fillGradient);
            else
                record.solidFillContent = solidFill(shape->fillColor);
        }
        // The layer's own vector mask takes the outline's place in the file.
        if (outline && !layer.vectorMask)
            record.vectorOrigin = vectorOrigin(*shape, layer);
        if (shape->fillGradient && outline) {
            const QSizeF size(std::max(1.0, layer.image.size.width()), std::max(1.0, layer.image.size.height()));
            record.gradientFillCenter = shape->sanitized(size).fillGradientCenter;
        }
        if (outline && shape->strokeOpacity > 0.001
            && shape->strokeWidth >= ImageEditorShapeContent::minimumStrokeWidth) {
            PSDExportVectorStroke stroke;
            stroke.width = shape->strokeWidth;
            stroke.opacity = shape->strokeOpacity;
            stroke.fillEnabled = shape->fillOpacity > 0.001;
            stroke.position = shape->strokePosition;
            stroke.cap = shape->strokeCap;
            stroke.join = shape->strokeJoin;
            stroke.miterLimit = shape->strokeMiterLimit;
            const ImageEditorSolidColorFillContent color = solidFill(shape->strokeColor);
            stroke.color = RGBAColor{color.red, color.green, color.blue, 1};
            stroke.dashPattern = shape->strokeDashPattern;
            stroke.dashOffset = shape->strokeDashOffset;
            record.vectorStroke = stroke;
        }
    }
    // Text is placed from its own frame, not the whole pixels holding it:
    // a layer between pixels keeps its fraction.
    if (const std::optional<ImageEditorTextContent> text = layer.textContent()) {
        const QRectF& frame = layer.frame;
        if (std::optional<QByteArray> data = typeToolObjectData(*text, frame.width(), frame.height(), frame.topLeft()))
            record.textObject = PSDExportText{std::move(*data)};
    }
}

void copyCommonFields(PSDExportLayer& record, const ImageEditorLayer& layer, QSize canvas)
{
    record.name = layer.name;
    record.canvasHeight = canvas.height();
    record.opacity = layer.opacity;
    record.fillOpacity = layer.fillOpacity;
    record.blendMode = layer.blendMode;
    record.isVisible = layer.isVisible;
    record.isLocked = layer.isLocked;
    record.locksPixels = layer.locksPixels;
    record.locksPosition = layer.locksPosition;
    record.locksTransparentPixels = layer.locksTransparentPixels;
}

// Clear colour and transparency channels over a record's rectangle:
// readers of the format expect every record to list them, even one with
// no pixels of its own.
std::vector<PSDExportChannel> clearChannels(const QRect& bounds)
{
    const QByteArray plane(qsizetype(bounds.width()) * bounds.height(), '\0');
    return {{PSDFileLayout::channelTransparency, plane},
            {PSDFileLayout::channelRed, plane},
            {PSDFileLayout::channelGreen, plane},
            {PSDFileLayout::channelBlue, plane}};
}

PSDExportMask exportMask(PSDCapturedMask mask)
{
    return PSDExportMask{std::move(mask.alpha), mask.isEnabled, mask.isLinked, mask.density, mask.feather};
}

PSDExportLayer folderRecord(const ImageEditorLayer& group, QSize canvas)
{
    PSDExportLayer record;
    copyCommonFields(record, group, canvas);
    record.sectionType = group.isGroupExpanded ? PSDFileLayout::sectionOpenFolder : PSDFileLayout::sectionClosedFolder;
    const QRect bounds = exportBounds(group.frame, canvas);
    record.channels = clearChannels(bounds);
    if (!bounds.isEmpty()) {
        record.frame = QRectF(bounds);
        if (std::optional<PSDCapturedMask> mask = maskPlane(group, bounds)) {
            record.channels.push_back({PSDFileLayout::channelUserMask, mask->alpha});
            record.mask = exportMask(std::move(*mask));
        }
    }
    return record;
}

PSDExportLayer dividerRecord(QSize canvas)
{
    PSDExportLayer record;
    record.name = QString::fromLatin1(PSDFileLayout::dividerName.data(), qsizetype(PSDFileLayout::dividerName.size()));
    record.canvasHeight = canvas.height();
    record.isVisible = false;
    record.channels = clearChannels(QRect());
    record.sectionType = PSDFileLayout::sectionDivider;
    return record;
}

} // namespace

std::expected<std::optional<PSDExportLayer>, ImageEditorPSDCodecError>
exportLayer(const ImageEditorLayer& layer, const ImageEditorDocument& document, QSize canvas)
{
    const QRectF rendered = renderedBounds(layer, document.globalLightAngle);
    QRect bounds = exportBounds(rendered, canvas);
    // Text keeps its whole frame, past the canvas too: records may reach
    // beyond it, and text laid out again in a cut frame would move.
    if (layer.textContent()) {
        if (const std::optional<QRect> whole = wholeBounds(rendered))
            bounds = *whole;
    }
    if (bounds.isEmpty())
        return std::optional<PSDExportLayer>();
    // Readers apply the record's fill opacity to its pixels, so the pixels
    // are rendered without it. Effects are drawn outside the fill, and a
    // baked effect cannot be un-faded: then the fill opacity stays in the
    // pixels and the record says 1.
    const bool bakesFillOpacity = hasVisibleEffect(layer.style);
    ImageEditorLayer unfaded = layer;
    if (!bakesFillOpacity)
        unfaded.fillOpacity = 1;
    // Effects drawn from what a mask leaves (a stroke along the mask's
    // edge) need pixels and a mask made for each other.
    std::optional<PSDMaskedEffectPlanes> masked =
        bakesFillOpacity ? maskedEffectPlanes(layer, document.globalLightAngle, bounds) : std::nullopt;
    std::optional<PSDChannels> planes = masked ? std::optional<PSDChannels>(std::move(masked->planes))
                                               : layerPlanes(unfaded, document.globalLightAngle, bounds);
    if (!planes)
        return std::unexpected(ImageEditorPSDCodecError::imageEncodingFailed);

    PSDExportLayer record;
    copyCommonFields(record, layer, canvas);
    if (bakesFillOpacity)
        record.fillOpacity = 1;
    record.frame = QRectF(bounds);
    record.isClippingMask = layer.isClippingMask;
    record.channels = {
        {PSDFileLayout::channelTransparency, std::move(planes->alpha)},
        {PSDFileLayout::channelRed, std::move(planes->red)},
        {PSDFileLayout::channelGreen, std::move(planes->green)},
        {PSDFileLayout::channelBlue, std::move(planes->blue)},
    };
    if (masked) {
        // The layer's own vector mask, density and feather are in the
        // plane: stated too, a reader would cut, fade and soften the
        // effects with them once more.
        record.channels.push_back({PSDFileLayout::channelUserMask, masked->mask});
        record.mask = PSDExportMask{std::move(masked->mask), true, layer.isMaskLinked};
        if (!layer.vectorMask) {
            if (std::optional<QByteArray> vector = vectorMaskData(layer, document.canvasSize))
                record.vectorMask = PSDExportVectorMask{std::move(*vector)};
        }
    } else if (std::optional<QByteArray> vector = vectorMaskData(layer, document.canvasSize)) {
        record.vectorMask = PSDExportVectorMask{std::move(*vector)};
    }
    const bool needsUserMask =
        !masked && (layer.mask || layer.postFilterCutoutMask || (layer.vectorMask && !record.vectorMask));
    if (needsUserMask) {
        if (std::optional<PSDCapturedMask> mask =
                maskPlane(layer, bounds, layer.vectorMask && record.vectorMask.has_value())) {
            record.channels.push_back({PSDFileLayout::channelUserMask, mask->alpha});
            record.mask = exportMask(std::move(*mask));
        }
    }
    addSettings(record, layer);
    record.isDrawnFromVectorData = layer.shapeContent() && !layer.vectorMask && record.vectorMask
                                   && (record.solidFillContent || record.gradientFillContent);
    return record;
}

std::expected<std::vector<PSDExportLayer>, ImageEditorPSDCodecError> exportLayers(const ImageEditorDocument& document,
                                                                                  QSize canvas)
{
    const ImageEditorDocumentLayers& layers = document.layers;
    std::set<QUuid> ids;
    for (const ImageEditorLayer& layer : layers)
        ids.insert(layer.id);
    std::set<QUuid> visited;

    // The records in the file's order: a group's folder record or divider,
    // or a layer whose record is made from its pixels after the walk.
    struct Entry {
        std::optional<PSDExportLayer> record;
        const ImageEditorLayer* layer = nullptr;
    };
    std::vector<Entry> entries;

    // One step of the walk: a layer to write, or a group's divider.
    struct Step {
        const ImageEditorLayer* layer = nullptr;
        bool closesGroup = false;
    };
    const auto walk = [&](const ImageEditorLayer& start) {
        std::vector<Step> stack{{&start, false}};
        while (!stack.empty()) {
            const Step step = stack.back();
            stack.pop_back();
            if (step.closesGroup) {
                entries.push_back({dividerRecord(canvas)});
                continue;
            }
            const ImageEditorLayer& layer = *step.layer;
            if (!visited.insert(layer.id).second)
                continue;
            if (layer.isGroup()) {
                entries.push_back({folderRecord(layer, canvas)});
                stack.push_back({nullptr, true});
                // Members from the bottom up onto the stack, so the top-most
                // comes off first.
                for (const ImageEditorLayer& member : layers) {
                    if (member.groupID == layer.id)
                        stack.push_back({&member, false});
                }
                continue;
            }
            if (layer.isAdjustmentLayer() || layer.isFilterLayer())
                continue;
            entries.push_back({std::nullopt, &layer});
        }
    };

    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!it->groupID || !ids.contains(*it->groupID))
            walk(*it);
    }
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!visited.contains(it->id))
            walk(*it);
    }

    // Each layer's pixels are captured on its own, the layers side by side:
    // one after another they kept every other thread waiting for the
    // channels to compress. Text on the window's thread is drawn there, as
    // the window draws it.
    const AskingThreadRendering asked;
    std::vector<std::size_t> apart;
    std::vector<std::size_t> here;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (const ImageEditorLayer* layer = entries[i].layer)
            (asked.isTheWindowsThread() && layer->textContent() ? here : apart).push_back(i);
    }
    std::vector<std::optional<std::expected<std::optional<PSDExportLayer>, ImageEditorPSDCodecError>>> made(
        entries.size());
    // The drawings in hand at once are held to a budget, past the planes
    // the records keep anyway; a layer larger than it is made on its own.
    constexpr qsizetype drawingBudget = qsizetype(256) << 20;
    for (std::size_t first = 0; first < apart.size();) {
        std::size_t end = first;
        qsizetype bytes = 0;
        while (end < apart.size()) {
            const std::optional<QSize> pixels = pixelSizeForPoints(entries[apart[end]].layer->image.size);
            bytes += pixels ? qsizetype(pixels->width()) * pixels->height() * 4 : 0;
            if (end > first && bytes > drawingBudget)
                break;
            ++end;
        }
        parallelItems(int(end - first), [&](int k) {
            const AskingThreadRendering::InPlace inPlace(asked);
            const std::size_t i = apart[first + std::size_t(k)];
            // The window paints meanwhile: a document of thousands of small
            // layers is captured a little at a time, and leaves it its share.
            const std::optional<QSize> pixels = pixelSizeForPoints(entries[i].layer->image.size);
            MemoryHeadroom::requireRoomBesideTheWindowFor(
                i, pixels ? std::size_t(pixels->width()) * std::size_t(pixels->height()) * 4 : 0);
            made[i] = exportLayer(*entries[i].layer, document, canvas);
        });
        first = end;
    }
    for (const std::size_t i : here)
        made[i] = exportLayer(*entries[i].layer, document, canvas);

    std::vector<PSDExportLayer> records;
    records.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].layer) {
            records.push_back(std::move(*entries[i].record));
            continue;
        }
        // A part a stop skipped leaves nothing: the file is not whole.
        if (!made[i])
            return std::unexpected(ImageEditorPSDCodecError::imageEncodingFailed);
        if (!*made[i])
            return std::unexpected(made[i]->error());
        if (**made[i])
            records.push_back(std::move(***made[i]));
    }
    if (qint64(records.size()) > PSDFileLayout::maximumLayerRecords)
        return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
    return records;
}

} // namespace nilt::ImageEditorPSDCodec
