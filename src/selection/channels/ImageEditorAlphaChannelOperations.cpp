#include "selection/channels/ImageEditorAlphaChannelOperations.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionMaskOperations.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "selection/masks/ImageEditorMaskImages.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt::ImageEditorAlphaChannelOperations {
namespace {

namespace Ops = ImageEditorSelectionMaskOperations;
using ChannelPreview = ImageEditorChannelPreview;

QString text(const char* key) { return QString::fromLatin1(key); }

void setStatus(ImageEditorViewModel& viewModel, const char* key)
{
    viewModel.workspace.statusText = L10n::string(text(key));
}

std::optional<qsizetype> channelIndex(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& channels = viewModel.document.get().alphaChannels;
    const auto found = std::ranges::find(channels, id, &ImageEditorAlphaChannel::id);
    return found == channels.end() ? std::nullopt : std::optional<qsizetype>(found - channels.begin());
}

bool hasContent(const ImageEditorSelectionMask& mask, QSizeF canvasSize)
{
    return canvasBounds(mask, canvasSize).has_value();
}

std::optional<QSize> canvasMaskSize(const ImageEditorViewModel& viewModel)
{
    return pixelSizeForPoints(viewModel.document.get().canvasSize);
}

// The selection rasterized at the canvas size, when it selects something.
std::optional<ImageEditorSelectionMask> guardedSelectionMask(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorSelectionMask> mask;
    if (document.selection)
        mask = rasterizedMask(*document.selection, document.canvasSize);
    if (!mask || !hasContent(*mask, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return std::nullopt;
    }
    return mask;
}

struct Creation {
    const char* history;
    bool previews = false;
};

// Appends a new alpha channel as one undo step and selects it; the caller
// writes the status.
ImageEditorAlphaChannel appendChannel(ImageEditorViewModel& viewModel, const QString& name,
                                      ImageEditorSelectionMask mask, Creation creation)
{
    ImageEditorAlphaChannel channel{.id = QUuid::createUuid(), .name = name, .mask = std::move(mask)};
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels.push_back(channel);
    viewModel.document = std::move(document);
    viewModel.readouts.selectedAlphaChannelID = channel.id;
    if (creation.previews)
        viewModel.readouts.previewedAlphaChannelID = channel.id;
    viewModel.appendHistoryEntry(L10n::string(text(creation.history)));
    return channel;
}

QString numberedName(const ImageEditorViewModel& viewModel, const char* key)
{
    return L10n::format(text(key), qsizetype(viewModel.document.get().alphaChannels.size()) + 1);
}

// A channel mask read from a canvas-size image's alpha with the ends snapped.
std::optional<ImageEditorSelectionMask> snappedAlpha(const ImageEditorViewModel& viewModel, const PlatformImage& image)
{
    return ImageEditorChannelPreviewImages::channelMask(ChannelPreview::alpha, viewModel.document.get().canvasSize,
                                                        image);
}

// The edit commit of a channel's pixels: failed, unchanged or stored.
struct PixelEditKeys {
    const char* history;
    const char* status;
};

void commitChannelMask(ImageEditorViewModel& viewModel, qsizetype index,
                       const std::optional<ImageEditorSelectionMask>& result, PixelEditKeys keys,
                       const std::function<QString(const QString&)>& status)
{
    const ImageEditorAlphaChannel& channel = viewModel.document.get().alphaChannels[std::size_t(index)];
    if (!result) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    if (*result == channel.mask) {
        viewModel.readouts.selectedAlphaChannelID = channel.id;
        viewModel.workspace.statusText =
            L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), channel.name);
        return;
    }
    const QUuid id = channel.id;
    const QString name = channel.name;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels[std::size_t(index)].mask = *result;
    viewModel.document = std::move(document);
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.appendHistoryEntry(L10n::string(text(keys.history)));
    viewModel.workspace.statusText = status ? status(name) : L10n::format(text(keys.status), name);
}

using MaskTransform = std::function<std::optional<ImageEditorSelectionMask>(const ImageEditorSelectionMask&)>;

void editChannel(ImageEditorViewModel& viewModel, const QUuid& id, const MaskTransform& transform, PixelEditKeys keys,
                 const std::function<QString(const QString&)>& status = {})
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    const ImageEditorSelectionMask& mask = viewModel.document.get().alphaChannels[std::size_t(*index)].mask;
    commitChannelMask(viewModel, *index, transform(mask), keys, status);
}

qint64 radiusFrom(const ImageEditorViewModel& viewModel, std::optional<qint64> given, qint64 maximum)
{
    qint64 radius = 1;
    if (given) {
        radius = *given;
    } else {
        // Non-finite amounts never reach the integer conversion.
        const double amount = std::round(viewModel.selectionSettings.selectionModifyAmount.get());
        radius = std::isfinite(amount) ? qint64(std::clamp(amount, -1e9, 1e9)) : 1;
    }
    return std::clamp<qint64>(radius, 1, maximum);
}

bool isAllZero(const ImageEditorSelectionMask& mask)
{
    return std::ranges::all_of(mask.alpha, [](uint8_t v) { return v == 0; });
}

ImageEditorSelectionMask filled(const ImageEditorSelectionMask& mask, uint8_t value)
{
    ImageEditorSelectionMask result = mask;
    const qint64 count = mask.width >= 1 && mask.height >= 1 ? mask.width * mask.height : 0;
    result.alpha = SharedBytes(std::size_t(count), value);
    return result;
}

void withRadius(ImageEditorViewModel& viewModel, const QUuid& id, qint64 radius, const MaskTransform& transform,
                PixelEditKeys keys)
{
    editChannel(viewModel, id, transform, keys,
                [&](const QString& name) { return L10n::format(text(keys.status), name, radius); });
}

} // namespace

// --- creation and loading ---------------------------------------------------

void saveSelectionAsAlphaChannel(ImageEditorViewModel& viewModel)
{
    std::optional<ImageEditorSelectionMask> mask = guardedSelectionMask(viewModel);
    if (!mask)
        return;
    appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelName"), std::move(*mask),
                  {"imageEditor.history.alphaChannelSave"});
    setStatus(viewModel, "imageEditor.status.alphaChannelSaved");
}

void createBlankAlphaChannel(ImageEditorViewModel& viewModel)
{
    const std::optional<QSize> size = canvasMaskSize(viewModel);
    if (!ImageEditorChannelQueries::hasNonEmptyCanvas(viewModel) || !size) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    ImageEditorSelectionMask mask{size->width(), size->height(),
                                  SharedBytes(std::size_t(qint64(size->width()) * size->height()), 0)};
    const ImageEditorAlphaChannel channel =
        appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelName"), std::move(mask),
                      {"imageEditor.history.alphaChannelBlank", true});
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelBlank"), channel.name);
}

void createAlphaChannelFromLayerMask(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    std::optional<ImageEditorSelectionMask> mask;
    if (layer && layer->mask)
        mask = canvasMaskFromLayerMask(viewModel, *layer->mask, *layer);
    if (!mask || !hasContent(*mask, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.alphaChannelFromMaskFailed");
        return;
    }
    appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelFromMaskName"),
                  std::move(*mask), {"imageEditor.history.alphaChannelFromMask"});
    setStatus(viewModel, "imageEditor.status.alphaChannelFromMask");
}

void createAlphaChannelFromLayerTransparency(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    std::optional<ImageEditorSelectionMask> mask;
    if (ImageEditorChannelQueries::canCreateChannelFromLayerTransparency(viewModel) && index)
        mask = canvasMaskFromLayerTransparency(viewModel, *index);
    if (!mask || !hasContent(*mask, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.alphaChannelFromTransparencyFailed");
        return;
    }
    appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelFromTransparencyName"),
                  std::move(*mask), {"imageEditor.history.alphaChannelFromTransparency", true});
    setStatus(viewModel, "imageEditor.status.alphaChannelFromTransparency");
}

void createAlphaChannelFromChannel(ImageEditorViewModel& viewModel, ChannelPreview channel)
{
    const QString title = ImageEditorChannelPreviewImages::localizedTitle(channel);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    std::optional<ImageEditorSelectionMask> mask =
        ImageEditorChannelPreviewImages::channelMask(channel, canvasSize, viewModel.currentImage());
    if (!mask || !hasContent(*mask, canvasSize)) {
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.channelSelectionEmpty"), title);
        return;
    }
    const QString name = uniqueAlphaChannelName(
        viewModel, L10n::format(QStringLiteral("imageEditor.channel.alphaChannelFromChannelName"), title));
    appendChannel(viewModel, name, std::move(*mask), {"imageEditor.history.alphaChannelFromChannel"});
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelFromChannel"), title);
}

void saveCurrentChannelAsAlphaChannel(ImageEditorViewModel& viewModel)
{
    createAlphaChannelFromChannel(viewModel, viewModel.readouts.selectedChannelPreview.get());
}

void loadChannelSelection(ImageEditorViewModel& viewModel, ChannelPreview channel)
{
    const QString title = ImageEditorChannelPreviewImages::localizedTitle(channel);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    std::optional<ImageEditorSelectionMask> mask =
        ImageEditorChannelPreviewImages::channelMask(channel, canvasSize, viewModel.currentImage());
    const std::optional<QRectF> bounds = mask ? canvasBounds(*mask, canvasSize) : std::nullopt;
    if (!bounds) {
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.channelSelectionEmpty"), title);
        return;
    }
    const ImageEditorSelection selection = ImageEditorSelection::fromRasterMask(std::move(*mask), *bounds);
    if (applySelection(viewModel, selection, QStringLiteral("imageEditor.history.selectionFromChannel"))
        && viewModel.document.get().selection)
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.channelSelection"), title);
}

void selectAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    const QString name = viewModel.document.get().alphaChannels[std::size_t(*index)].name;
    viewModel.clearLayerMaskPreview();
    viewModel.exitQuickMaskMode();
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.readouts.previewedAlphaChannelID = id;
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelSelected"), name);
}

void loadAlphaChannelSelection(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    std::optional<ImageEditorAlphaChannel> channel;
    std::optional<QRectF> bounds;
    if (index) {
        channel = viewModel.document.get().alphaChannels[std::size_t(*index)];
        bounds = canvasBounds(channel->mask, canvasSize);
    }
    if (!bounds) {
        setStatus(viewModel, "imageEditor.status.alphaChannelSelectionEmpty");
        return;
    }
    const bool changed = applySelection(viewModel, ImageEditorSelection::fromRasterMask(channel->mask, *bounds),
                                        QStringLiteral("imageEditor.history.alphaChannelLoad"));
    if (viewModel.document.get().selection)
        viewModel.readouts.selectedAlphaChannelID = id;
    if (changed)
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelLoaded"), channel->name);
}

void loadSelectedAlphaChannelSelection(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, loadAlphaChannelSelection);
}

void updateAlphaChannelFromSelection(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    std::optional<ImageEditorSelectionMask> mask = guardedSelectionMask(viewModel);
    if (!mask)
        return;
    // Unlike the set operations, an update accepts a channel of another
    // size: it takes the current canvas-mask size.
    commitChannelMask(viewModel, *index, mask,
                      {"imageEditor.history.alphaChannelUpdate", "imageEditor.status.alphaChannelUpdated"}, {});
}

void updateSelectedAlphaChannelFromSelection(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, updateAlphaChannelFromSelection);
}

std::optional<ImageEditorSelectionMask> canvasMaskFromLayerMask(const ImageEditorViewModel& viewModel,
                                                                const PlatformImage& mask,
                                                                const ImageEditorLayer& layer)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (!layer.isGroup() && layer.frame.normalized() == QRectF(QPointF(0, 0), canvasSize) && mask.size == canvasSize)
        return snappedAlpha(viewModel, mask);
    if (layer.isGroup()) {
        const std::optional<PlatformImage> resized = resizedImage(mask, canvasSize);
        return resized ? snappedAlpha(viewModel, *resized) : std::nullopt;
    }
    const QRectF frame = layer.frame;
    const std::optional<PlatformImage> placed =
        ImageEditorViewModel::renderImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            ImageEditorImageProcessing::drawImage(
                painter, rect.height(), mask,
                QRectF(frame.x(), canvasSize.height() - frame.bottom(), frame.width(), frame.height()));
        });
    return placed ? snappedAlpha(viewModel, *placed) : std::nullopt;
}

std::optional<ImageEditorSelectionMask> canvasMaskFromLayerTransparency(const ImageEditorViewModel& viewModel,
                                                                        qsizetype index)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (index < 0 || index >= qsizetype(document.layers.size()))
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(index)];
    const QSizeF canvasSize = document.canvasSize;
    PlatformImage rendered;
    QRectF bounds;
    if (!layer.isClippingMask) {
        rendered = renderedImage(layer, document.globalLightAngle);
        bounds = renderedBounds(layer, document.globalLightAngle);
        if (bounds.normalized() == QRectF(QPointF(0, 0), canvasSize))
            return snappedAlpha(viewModel, rendered);
    }
    const std::optional<PlatformImage> clipped =
        layer.isClippingMask ? clippedLayerImage(document, index) : std::nullopt;
    if (layer.isClippingMask && !clipped) {
        rendered = renderedImage(layer, document.globalLightAngle);
        bounds = renderedBounds(layer, document.globalLightAngle);
    }
    const std::optional<PlatformImage> placed =
        ImageEditorViewModel::renderImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
            if (clipped)
                ImageEditorImageProcessing::drawImage(painter, rect.height(), *clipped, rect);
            else
                ImageEditorImageProcessing::drawImage(
                    painter, rect.height(), rendered,
                    QRectF(bounds.x(), canvasSize.height() - bounds.bottom(), bounds.width(), bounds.height()));
        });
    return placed ? snappedAlpha(viewModel, *placed) : std::nullopt;
}

QString uniqueAlphaChannelName(const ImageEditorViewModel& viewModel, const QString& proposed)
{
    std::set<QString> names;
    for (const ImageEditorAlphaChannel& channel : viewModel.document.get().alphaChannels)
        names.insert(channel.name.normalized(QString::NormalizationForm_C));
    if (!names.contains(proposed.normalized(QString::NormalizationForm_C)))
        return proposed;
    for (qint64 number = 2;; ++number) {
        const QString candidate = proposed + QLatin1Char(' ') + QString::number(number);
        if (!names.contains(candidate.normalized(QString::NormalizationForm_C)))
            return candidate;
    }
}

// --- to a layer mask and to a layer -----------------------------------------

void applyAlphaChannelToLayerMask(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const std::optional<qsizetype> layerIndex = current.selectedLayerIndex();
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    std::optional<PlatformImage> image;
    if (ImageEditorChannelQueries::hasSingleUnlockedSelectedLayer(viewModel) && layerIndex && index)
        image = ImageEditorMaskImages::layerMaskImageFromAlphaChannel(
            viewModel, current.alphaChannels[std::size_t(*index)], current.layers[std::size_t(*layerIndex)]);
    if (!image) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const QString name = current.alphaChannels[std::size_t(*index)].name;
    const ImageEditorLayer& layer = current.layers[std::size_t(*layerIndex)];
    if (layer.mask && maskImagesMatch(*image, *layer.mask) && layer.isMaskEnabled && layer.isMaskLinked
        && layer.maskDensity == 1 && layer.maskFeather == 0) {
        viewModel.readouts.isEditingLayerMask = true;
        viewModel.readouts.selectedAlphaChannelID = id;
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), name);
        return;
    }
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorLayer& target = document.layers[std::size_t(*layerIndex)];
    target.setMask(std::move(*image));
    target.isMaskEnabled = true;
    target.isMaskLinked = true;
    target.maskDensity = 1;
    target.maskFeather = 0;
    target.maskFeatherSamplingScale.reset();
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = true;
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelApplyToMask")));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelApplyToMask"), name);
}

void applySelectedAlphaChannelToLayerMask(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, applyAlphaChannelToLayerMask);
}

void createLayerFromAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> channel = channelIndex(viewModel, id);
    if (!channel)
        return;
    const ImageEditorDocument& current = viewModel.document.get();
    const ImageEditorAlphaChannel& source = current.alphaChannels[std::size_t(*channel)];
    const QString channelName = source.name;
    ImageEditorLayer layer =
        ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.alphaChannelName"), channelName),
                               current.canvasSize);
    layer.image = opaqueGrayImage(source.mask.width, source.mask.height, source.mask.alpha, current.canvasSize);

    std::optional<QUuid> parentGroupID;
    qsizetype index = qsizetype(current.layers.size());
    if (const std::optional<qsizetype> selected = current.selectedLayerIndex()) {
        const ImageEditorLayer& active = current.layers[std::size_t(*selected)];
        if (active.isGroup()) {
            parentGroupID = active.id;
            index = *selected;
        } else {
            parentGroupID = active.groupID;
            index = std::min(qsizetype(current.layers.size()), *selected + 1);
        }
    }
    // A locked group takes no new layer: the layer goes just above the
    // outermost locked group around the insertion point instead.
    while (parentGroupID) {
        const auto group = std::ranges::find(current.layers, *parentGroupID, &ImageEditorLayer::id);
        if (group == current.layers.end() || !current.isLayerLockedInHierarchy(*group))
            break;
        index = qsizetype(group - current.layers.begin()) + 1;
        parentGroupID = group->groupID;
    }
    layer.groupID = parentGroupID;

    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.layers.insert(document.layers.begin() + index, layer);
    if (parentGroupID) {
        for (ImageEditorLayer& candidate : document.layers) {
            if (candidate.id == *parentGroupID && candidate.isGroup())
                candidate.isGroupExpanded = true;
        }
    }
    document.selectedLayerID = layer.id;
    document.selectedLayerIDs = {layer.id};
    viewModel.document = std::move(document);
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelLayer")));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelLayer"), channelName);
}

void createLayerFromSelectedAlphaChannel(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, createLayerFromAlphaChannel);
}

// --- pixel edits -------------------------------------------------------------

void invertAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    ImageEditorAlphaChannel channel = viewModel.document.get().alphaChannels[std::size_t(*index)];
    viewModel.recordUndoStep();
    uint8_t* bytes = channel.mask.alpha.mutableData();
    for (std::size_t i = 0; i < channel.mask.alpha.size(); ++i)
        bytes[i] = uint8_t(255 - bytes[i]);
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels[std::size_t(*index)].mask = channel.mask;
    viewModel.document = std::move(document);
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelInvert")));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelInverted"), channel.name);
}

void fillAlphaChannelWhite(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return filled(m, 255); },
                {"imageEditor.history.alphaChannelFillWhite", "imageEditor.status.alphaChannelFilledWhite"});
}

void clearAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return filled(m, 0); },
                {"imageEditor.history.alphaChannelClear", "imageEditor.status.alphaChannelCleared"});
}

void thresholdAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, uint8_t level)
{
    editChannel(
        viewModel, id,
        [level](const ImageEditorSelectionMask& m) {
            ImageEditorSelectionMask result = m;
            uint8_t* bytes = result.alpha.mutableData();
            for (std::size_t i = 0; i < result.alpha.size(); ++i)
                bytes[i] = bytes[i] > level ? 255 : 0;
            return std::optional(result);
        },
        {"imageEditor.history.alphaChannelThreshold", "imageEditor.status.alphaChannelThresholded"});
}

void featherAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 64);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::boxBlurred(m, r); },
               {"imageEditor.history.alphaChannelFeather", "imageEditor.status.alphaChannelFeathered"});
}

void expandAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 64);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::morphologyFiltered(m, r, true); },
               {"imageEditor.history.alphaChannelExpand", "imageEditor.status.alphaChannelExpanded"});
}

void contractAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 64);
    withRadius(viewModel, id, r,
               [r](const ImageEditorSelectionMask& m) { return Ops::morphologyFiltered(m, r, false); },
               {"imageEditor.history.alphaChannelContract", "imageEditor.status.alphaChannelContracted"});
}

void smoothAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> radius)
{
    const qint64 r = radiusFrom(viewModel, radius, 16);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::smoothed(m, r); },
               {"imageEditor.history.alphaChannelSmooth", "imageEditor.status.alphaChannelSmoothed"});
}

void fillAlphaChannelHoles(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(viewModel, id, [](const ImageEditorSelectionMask& m) { return Ops::holesFilled(m); },
                {"imageEditor.history.alphaChannelFillHoles", "imageEditor.status.alphaChannelFilledHoles"});
}

void removeAlphaChannelSpeckles(ImageEditorViewModel& viewModel, const QUuid& id, std::optional<qint64> size)
{
    const qint64 r = radiusFrom(viewModel, size, 64);
    withRadius(viewModel, id, r, [r](const ImageEditorSelectionMask& m) { return Ops::speckleRemoved(m, r); },
               {"imageEditor.history.alphaChannelRemoveSpeckles", "imageEditor.status.alphaChannelSpecklesRemoved"});
}

void flipAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, bool horizontal)
{
    editChannel(viewModel, id, [horizontal](const ImageEditorSelectionMask& m) { return Ops::flipped(m, horizontal); },
                horizontal ? PixelEditKeys{"imageEditor.history.alphaChannelFlipHorizontal",
                                           "imageEditor.status.alphaChannelFlippedHorizontal"}
                           : PixelEditKeys{"imageEditor.history.alphaChannelFlipVertical",
                                           "imageEditor.status.alphaChannelFlippedVertical"});
}

void rotateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, int quarterTurns)
{
    PixelEditKeys keys{"imageEditor.history.alphaChannelRotate180", "imageEditor.status.alphaChannelRotated180"};
    if (quarterTurns == 1)
        keys = {"imageEditor.history.alphaChannelRotateClockwise", "imageEditor.status.alphaChannelRotatedClockwise"};
    else if (quarterTurns == -1)
        keys = {"imageEditor.history.alphaChannelRotateCounterclockwise",
                "imageEditor.status.alphaChannelRotatedCounterclockwise"};
    editChannel(viewModel, id,
                [quarterTurns](const ImageEditorSelectionMask& m) { return Ops::rotatedQuarterTurns(m, quarterTurns); },
                keys);
}

void scaleAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double factor)
{
    const PixelEditKeys keys = factor >= 1
        ? PixelEditKeys{"imageEditor.history.alphaChannelScaleUp", "imageEditor.status.alphaChannelScaledUp"}
        : PixelEditKeys{"imageEditor.history.alphaChannelScaleDown", "imageEditor.status.alphaChannelScaledDown"};
    editChannel(
        viewModel, id,
        [factor](const ImageEditorSelectionMask& m) {
            // Nothing to scale: the unchanged report, without computing.
            return m.isWellFormed() && isAllZero(m) ? std::optional(m) : Ops::scaled(m, factor);
        },
        keys);
}

void fitAlphaChannelToCanvas(ImageEditorViewModel& viewModel, const QUuid& id)
{
    editChannel(
        viewModel, id,
        [](const ImageEditorSelectionMask& m) {
            return m.isWellFormed() && isAllZero(m) ? std::optional(m) : Ops::fittedToCanvas(m);
        },
        {"imageEditor.history.alphaChannelFitCanvas", "imageEditor.status.alphaChannelFitCanvas"});
}

void moveAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, double dx, double dy)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    const bool usable = std::isfinite(dx) && std::isfinite(dy) && std::abs(dx) < 1e9 && std::abs(dy) < 1e9;
    editChannel(
        viewModel, id,
        [&](const ImageEditorSelectionMask& m) -> std::optional<ImageEditorSelectionMask> {
            if (!usable)
                return std::nullopt;
            return Ops::translated(m, dx, dy, canvasSize.width(), canvasSize.height());
        },
        {"imageEditor.history.alphaChannelMove", "imageEditor.status.alphaChannelMoved"},
        [&](const QString& name) {
            return L10n::format(QStringLiteral("imageEditor.status.alphaChannelMoved"), name,
                                qint64(std::round(dx)), qint64(std::round(dy)));
        });
}

namespace {

double moveStep(const ImageEditorViewModel& viewModel)
{
    const double amount = std::round(viewModel.selectionSettings.selectionModifyAmount.get());
    return std::isfinite(amount) ? std::clamp(amount, 1.0, 512.0) : 1.0;
}

} // namespace

void moveAlphaChannelLeft(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, -moveStep(viewModel), 0);
}

void moveAlphaChannelRight(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, moveStep(viewModel), 0);
}

// Canvas rows grow downwards, so up on the screen is a negative offset.
void moveAlphaChannelUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, 0, -moveStep(viewModel));
}

void moveAlphaChannelDown(ImageEditorViewModel& viewModel, const QUuid& id)
{
    moveAlphaChannel(viewModel, id, 0, moveStep(viewModel));
}

void combineSelectionIntoAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, ImageEditorSelectionMode mode)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    const std::optional<ImageEditorSelectionMask> selection = guardedSelectionMask(viewModel);
    if (!selection)
        return;
    PixelEditKeys keys{"imageEditor.history.alphaChannelSelectionAdd", "imageEditor.status.alphaChannelSelectionAdded"};
    if (mode == ImageEditorSelectionMode::subtract)
        keys = {"imageEditor.history.alphaChannelSelectionSubtract",
                "imageEditor.status.alphaChannelSelectionSubtracted"};
    else if (mode == ImageEditorSelectionMode::intersect)
        keys = {"imageEditor.history.alphaChannelSelectionIntersect",
                "imageEditor.status.alphaChannelSelectionIntersected"};
    const ImageEditorSelectionMask& mask = viewModel.document.get().alphaChannels[std::size_t(*index)].mask;
    commitChannelMask(viewModel, *index, combined(*selection, mode, mask), keys, {});
}

// --- the list ----------------------------------------------------------------

bool performAlphaChannelAction(ImageEditorViewModel& viewModel, const QUuid& id, QStringView action)
{
    using Edit = void (*)(ImageEditorViewModel&, const QUuid&);
    static const std::pair<QStringView, Edit> edits[] = {
        {u"invert", invertAlphaChannel},
        {u"fillWhite", fillAlphaChannelWhite},
        {u"clear", clearAlphaChannel},
        {u"threshold", [](ImageEditorViewModel& m, const QUuid& c) { thresholdAlphaChannel(m, c); }},
        {u"feather", [](ImageEditorViewModel& m, const QUuid& c) { featherAlphaChannel(m, c); }},
        {u"expand", [](ImageEditorViewModel& m, const QUuid& c) { expandAlphaChannel(m, c); }},
        {u"contract", [](ImageEditorViewModel& m, const QUuid& c) { contractAlphaChannel(m, c); }},
        {u"smooth", [](ImageEditorViewModel& m, const QUuid& c) { smoothAlphaChannel(m, c); }},
        {u"fillHoles", fillAlphaChannelHoles},
        {u"removeSpeckles", [](ImageEditorViewModel& m, const QUuid& c) { removeAlphaChannelSpeckles(m, c); }},
        {u"flipHorizontal", [](ImageEditorViewModel& m, const QUuid& c) { flipAlphaChannel(m, c, true); }},
        {u"flipVertical", [](ImageEditorViewModel& m, const QUuid& c) { flipAlphaChannel(m, c, false); }},
        {u"rotateClockwise", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, 1); }},
        {u"rotateCounterclockwise", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, -1); }},
        {u"rotate180", [](ImageEditorViewModel& m, const QUuid& c) { rotateAlphaChannel(m, c, 2); }},
        {u"scaleUp", [](ImageEditorViewModel& m, const QUuid& c) { scaleAlphaChannel(m, c, 2.0); }},
        {u"scaleDown", [](ImageEditorViewModel& m, const QUuid& c) { scaleAlphaChannel(m, c, 0.5); }},
        {u"fitCanvas", fitAlphaChannelToCanvas},
        {u"moveLeft", moveAlphaChannelLeft},
        {u"moveRight", moveAlphaChannelRight},
        {u"moveUp", moveAlphaChannelUp},
        {u"moveDown", moveAlphaChannelDown},
        {u"addSelection",
         [](ImageEditorViewModel& m, const QUuid& c) { combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::add); }},
        {u"subtractSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::subtract);
         }},
        {u"intersectSelection",
         [](ImageEditorViewModel& m, const QUuid& c) {
             combineSelectionIntoAlphaChannel(m, c, ImageEditorSelectionMode::intersect);
         }},
    };
    for (const auto& [name, edit] : edits) {
        if (name == action) {
            edit(viewModel, id);
            return true;
        }
    }
    return false;
}

void duplicateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    ImageEditorAlphaChannel copy = viewModel.document.get().alphaChannels[std::size_t(*index)];
    copy.id = QUuid::createUuid();
    copy.name = uniqueAlphaChannelName(
        viewModel, L10n::format(QStringLiteral("imageEditor.channel.alphaChannelCopyName"), copy.name));
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels.insert(document.alphaChannels.begin() + *index + 1, copy);
    viewModel.document = std::move(document);
    viewModel.readouts.selectedAlphaChannelID = copy.id;
    viewModel.readouts.previewedAlphaChannelID = copy.id;
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelDuplicate")));
    viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelDuplicated"), copy.name);
}

void deleteAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels.erase(document.alphaChannels.begin() + *index);
    const std::vector<ImageEditorAlphaChannel> remaining = document.alphaChannels;
    viewModel.document = std::move(document);
    auto& readouts = viewModel.readouts;
    if (readouts.selectedAlphaChannelID.get() == id) {
        if (remaining.empty())
            readouts.selectedAlphaChannelID = std::nullopt;
        else
            readouts.selectedAlphaChannelID =
                remaining[std::size_t(std::min(*index, qsizetype(remaining.size()) - 1))].id;
    }
    if (readouts.previewedAlphaChannelID.get() == id)
        readouts.previewedAlphaChannelID = readouts.selectedAlphaChannelID.get();
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelDelete")));
    setStatus(viewModel, "imageEditor.status.alphaChannelDeleted");
}

void renameAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.alphaChannelNameInvalid");
        return;
    }
    const QString current = viewModel.document.get().alphaChannels[std::size_t(*index)].name;
    if (trimmed.normalized(QString::NormalizationForm_C) == current.normalized(QString::NormalizationForm_C)) {
        viewModel.readouts.selectedAlphaChannelID = id;
        viewModel.workspace.statusText = L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), current);
        return;
    }
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.alphaChannels[std::size_t(*index)].name = trimmed;
    viewModel.document = std::move(document);
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.alphaChannelRename")));
    setStatus(viewModel, "imageEditor.status.alphaChannelRenamed");
}

void selectPreviousAlphaChannel(ImageEditorViewModel& viewModel)
{
    if (!ImageEditorChannelQueries::canSelectPreviousAlphaChannel(viewModel))
        return;
    const qsizetype index = *ImageEditorChannelQueries::selectedAlphaChannelIndex(viewModel);
    selectAlphaChannel(viewModel, viewModel.document.get().alphaChannels[std::size_t(index - 1)].id);
}

void selectNextAlphaChannel(ImageEditorViewModel& viewModel)
{
    if (!ImageEditorChannelQueries::canSelectNextAlphaChannel(viewModel))
        return;
    const qsizetype index = *ImageEditorChannelQueries::selectedAlphaChannelIndex(viewModel);
    selectAlphaChannel(viewModel, viewModel.document.get().alphaChannels[std::size_t(index + 1)].id);
}

void performOnSelectedAlphaChannel(ImageEditorViewModel& viewModel,
                                   const std::function<void(ImageEditorViewModel&, const QUuid&)>& operation)
{
    if (const std::optional<QUuid> id = viewModel.readouts.selectedAlphaChannelID.get())
        operation(viewModel, *id);
}

} // namespace nilt::ImageEditorAlphaChannelOperations
