/*
 * Makes the images that take the composite's place on the canvas, along with channel thumbnails,
 * and switches between those views. The switches write the view model's readouts and the image
 * functions read them back, so the two halves meet only in that state. The previewed mask's ID and
 * mode are set and cleared as a pair, and starting one view ends the others. Images are made on
 * first request and kept in the view model's caches, keyed by channel or ID rather than by
 * content.
 */
#include "canvas/ImageEditorMaskPreviews.h"

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "pixels/ImageEditorBitmapMaskHelpers.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"
#include "layers/masks/ImageEditorLayerMaskRubylithAvailability.h"
#include "layers/masks/ImageEditorMaskOverlayImages.h"
#include "selection/channels/ImageEditorChannelQueries.h"

#include <algorithm>

namespace nilt::ImageEditorMaskPreviews {
namespace {

// Colour-channel and saved-channel thumbnails are fitted to this same box.
constexpr double thumbnailWidth = 84;
constexpr double thumbnailHeight = 56;

// The image cached under `key`, else the one `make` draws, cached there.
template <typename Key, typename Make>
PlatformImage cachedMaskPreviewImage(std::map<Key, PlatformImage>& cache, const std::type_identity_t<Key>& key,
                                     Make make)
{
    // A hit is returned without checking that its source is unchanged, so the caches must be
    // emptied when the pixels change. `Key` is deduced from the map alone, since type_identity_t
    // keeps the argument out of deduction; a value that merely converts to the key type can be
    // passed.
    if (const auto cached = cache.find(key); cached != cache.end())
        return cached->second;
    PlatformImage image = make();
    // Whatever `make` returned is kept, an empty image too, so it isn't run again for this key
    // while the entry stands.
    cache.insert_or_assign(key, image);
    return image;
}

// Shared by the solo and rubylith switches. Only a repeat of the same layer and mode ends the
// preview: with layer A shown solo, asking for A's rubylith changes the mode, and asking for it
// once more turns it off.
bool toggle(ImageEditorViewModel& viewModel, const QUuid& layerID, ImageEditorLayerMaskPreviewMode mode)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // Checked before any state is touched, so a refused call leaves the current view and selection
    // as they were.
    const bool hasMask = std::ranges::any_of(
        document.layers, [&](const ImageEditorLayer& layer) { return layer.id == layerID && layer.mask.has_value(); });
    if (!hasMask) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return false;
    }
    auto& readouts = viewModel.readouts;
    const bool solo = mode == ImageEditorLayerMaskPreviewMode::solo;
    if (readouts.previewedLayerMaskID.get() == layerID && readouts.previewedLayerMaskMode.get() == mode) {
        readouts.previewedLayerMaskID = std::nullopt;
        readouts.previewedLayerMaskMode = std::nullopt;
        setStatusText(viewModel, solo ? L10n::format(QStringLiteral("imageEditor.status.channelPreview"),
                                                     ImageEditorChannelPreviewImages::localizedTitle(
                                                         ImageEditorChannelPreview::composite))
                                      : L10n::string(QStringLiteral("imageEditor.status.layerMaskRubylithDisabled")));
        return true;
    }
    selectLayer(viewModel, layerID, true, false);
    // Competing views end before the mask's own fields are set. This matters for the rubylith:
    // channelDisplayImage lets only a solo mask outrank the channels, so a saved or colour channel
    // left set would be shown in place of the composite the overlay belongs on.
    readouts.previewedSmartFilterMaskID = std::nullopt;
    viewModel.exitQuickMaskMode();
    readouts.selectedChannelPreview = ImageEditorChannelPreview::composite;
    readouts.previewedAlphaChannelID = std::nullopt;
    readouts.previewedLayerMaskID = layerID;
    readouts.previewedLayerMaskMode = mode;
    // Looked up only now because the lookup needs both ID and mode, which were written just above.
    const std::optional<ImageEditorLayer> previewed = previewedLayerMaskLayer(viewModel);
    const QString name = previewed ? previewed->name : QString();
    setStatusText(viewModel, solo
                                 ? L10n::format(QStringLiteral("imageEditor.status.channelPreview"),
                                                L10n::format(QStringLiteral("imageEditor.channel.layerMaskName"), name))
                                 : L10n::format(QStringLiteral("imageEditor.status.layerMaskRubylithEnabled"), name));
    return true;
}

} // namespace

std::optional<ImageEditorLayer> previewedLayerMaskLayer(const ImageEditorViewModel& viewModel)
{
    const auto& readouts = viewModel.readouts;
    if (!readouts.previewedLayerMaskMode.get() || !readouts.previewedLayerMaskID.get())
        return std::nullopt;
    // The ID can outlive its layer or that layer's mask; either way no layer matches and the
    // preview yields nothing. The layer is returned as a copy, so later changes to the document
    // don't reach it.
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        if (layer.id == *readouts.previewedLayerMaskID.get() && layer.mask)
            return layer;
    }
    return std::nullopt;
}

std::optional<PlatformImage> layerMaskSoloPreviewImage(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = previewedLayerMaskLayer(viewModel);
    if (!layer)
        return std::nullopt;
    // Found by layer ID alone, so an edit to the mask shows only after this entry is dropped.
    if (const auto cached = viewModel.cachedLayerMaskSoloPreviewImages.find(layer->id);
        cached != viewModel.cachedLayerMaskSoloPreviewImages.end())
        return cached->second;
    const std::optional<PlatformImage> placed = layerMaskCanvasImage(viewModel, *layer->mask, *layer);
    if (!placed)
        return std::nullopt;
    // Kept only on success: a failed attempt is made again on the next call. That is why this
    // function doesn't use cachedMaskPreviewImage, which stores every result.
    std::optional<PlatformImage> gray = opaqueGrayMaskImage(viewModel.document.get().canvasSize, *placed);
    if (gray)
        viewModel.cachedLayerMaskSoloPreviewImages.insert_or_assign(layer->id, *gray);
    return gray;
}

PlatformImage channelPreviewImage(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel)
{
    // The composite is asked for inside the lambda, so a cached channel costs no compositing.
    return cachedMaskPreviewImage(viewModel.cachedChannelPreviewImages, toString(channel), [&] {
        return ImageEditorChannelPreviewImages::grayscaleChannelImage(channel, viewModel.currentImage());
    });
}

PlatformImage channelThumbnailImage(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel)
{
    // Refused memory, no thumbnail is made, nor kept: the next one asked
    // for, once the composite is there, is of it.
    const std::optional<PlatformImage> composite = viewModel.currentImageUnlessRefused();
    if (!composite)
        return {};
    return cachedMaskPreviewImage(viewModel.cachedChannelThumbnailImages, toString(channel), [&] {
        // Fitted first and turned gray after, so the channel is extracted from the small image
        // rather than from the whole canvas.
        const PlatformImage fitted = aspectFitThumbnail(thumbnailWidth, thumbnailHeight, *composite);
        return ImageEditorChannelPreviewImages::grayscaleChannelImage(channel, fitted);
    });
}

bool hasChannelThumbnailImages(const ImageEditorViewModel& viewModel,
                               std::span<const ImageEditorChannelPreview> channels)
{
    // Only looks in the cache and makes nothing; an empty list of channels gives true.
    return std::ranges::all_of(channels, [&](ImageEditorChannelPreview channel) {
        return viewModel.cachedChannelThumbnailImages.contains(toString(channel));
    });
}

PlatformImage alphaChannelThumbnailImage(ImageEditorViewModel& viewModel, const ImageEditorAlphaChannel& channel)
{
    // Keyed by the channel's ID, so two channels with equal masks still get an entry each.
    return cachedMaskPreviewImage(viewModel.cachedAlphaChannelThumbnailImages, channel.id, [&] {
        return fittedThumbnailImage(channel.mask.width, channel.mask.height, channel.mask.alpha,
                                    QSizeF(thumbnailWidth, thumbnailHeight));
    });
}

std::optional<PlatformImage> channelDisplayImage(ImageEditorViewModel& viewModel)
{
    // Solo mask first, then saved channel, then colour channel. The rubylith isn't handled here as
    // it lies over the composite instead of replacing it. If the solo image can't be made, the
    // channels below are tried.
    if (viewModel.readouts.previewedLayerMaskMode.get() == ImageEditorLayerMaskPreviewMode::solo) {
        if (std::optional<PlatformImage> solo = layerMaskSoloPreviewImage(viewModel))
            return solo;
    }
    if (const std::optional<ImageEditorAlphaChannel> channel =
            ImageEditorChannelQueries::previewedAlphaChannel(viewModel))
        return viewModel.alphaChannelPreviewImage(*channel);
    const ImageEditorChannelPreview channel = viewModel.readouts.selectedChannelPreview.get();
    // Nothing returned tells the caller to show the composite itself.
    if (channel == ImageEditorChannelPreview::composite)
        return std::nullopt;
    return channelPreviewImage(viewModel, channel);
}

bool toggleLayerMaskSoloPreview(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return toggle(viewModel, layerID, ImageEditorLayerMaskPreviewMode::solo);
}

bool toggleLayerMaskRubylith(ImageEditorViewModel& viewModel, const QUuid& layerID)
{
    return toggle(viewModel, layerID, ImageEditorLayerMaskPreviewMode::rubylith);
}

bool toggleSelectedLayerMaskRubylith(ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = viewModel.document.get().selectedLayerID;
    // The selected ID is tested as well because it is dereferenced below; with no layer selected,
    // nothing changes.
    if (!canToggleLayerMaskRubylith(viewModel) || !id)
        return false;
    return toggleLayerMaskRubylith(viewModel, *id);
}

void selectChannelPreview(ImageEditorViewModel& viewModel, ImageEditorChannelPreview channel)
{
    auto& readouts = viewModel.readouts;
    // Unlike the mask switches this doesn't toggle: choosing the shown channel again keeps it.
    // Choosing `composite` leaves no preview set, and channelDisplayImage then returns nothing.
    readouts.previewedSmartFilterMaskID = std::nullopt;
    readouts.previewedLayerMaskID = std::nullopt;
    readouts.previewedLayerMaskMode = std::nullopt;
    viewModel.exitQuickMaskMode();
    readouts.selectedChannelPreview = channel;
    readouts.previewedAlphaChannelID = std::nullopt;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelPreview"),
                                          ImageEditorChannelPreviewImages::localizedTitle(channel)));
}

} // namespace nilt::ImageEditorMaskPreviews
