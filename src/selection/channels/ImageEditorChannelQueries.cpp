/*
 * Answers yes-or-no and lookup questions about alpha channels, the selection, the canvas and the
 * active layer, reading the view model and changing nothing. Stored ids are resolved against the
 * document's channel list at each call, so an id whose channel is gone counts as no channel. The
 * larger tests are built from the smaller ones: applying a channel to a mask, for instance, needs
 * both a selected channel and a single unlocked layer.
 */
#include "selection/channels/ImageEditorChannelQueries.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorPixelEditTargets.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

#include <algorithm>

namespace nilt::ImageEditorChannelQueries {
namespace {

// Returns a copy of the channel, so the caller's value does not follow later document changes. An
// unset id and an id that no channel has give the same empty result.
std::optional<ImageEditorAlphaChannel> channelWithID(const ImageEditorViewModel& viewModel,
                                                     const std::optional<QUuid>& id)
{
    if (!id)
        return std::nullopt;
    const auto& channels = viewModel.document.get().alphaChannels;
    const auto found = std::ranges::find(channels, *id, &ImageEditorAlphaChannel::id);
    return found == channels.end() ? std::nullopt : std::optional<ImageEditorAlphaChannel>(*found);
}

// Tested before selectedLayer() is read, so with two layers selected the commands are refused
// whatever the active layer is.
bool exactlyOneLayerSelected(const ImageEditorDocument& document)
{
    return document.layers.indicesOf(document.selectedLayerIDs).size() == 1;
}

} // namespace

std::optional<ImageEditorAlphaChannel> previewedAlphaChannel(const ImageEditorViewModel& viewModel)
{
    return channelWithID(viewModel, viewModel.readouts.previewedAlphaChannelID.get());
}

// The position is zero-based in the document's channel order, which the previous and next tests
// compare with the two ends.
std::optional<qsizetype> selectedAlphaChannelIndex(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> id = viewModel.readouts.selectedAlphaChannelID.get();
    if (!id)
        return std::nullopt;
    const auto& channels = viewModel.document.get().alphaChannels;
    const auto found = std::ranges::find(channels, *id, &ImageEditorAlphaChannel::id);
    return found == channels.end() ? std::nullopt : std::optional<qsizetype>(found - channels.begin());
}

QString displayedChannelTitle(const ImageEditorViewModel& viewModel)
{
    const auto& readouts = viewModel.readouts;
    // The mask title needs the mode, the id, a layer with that id and a mask on it. If one is
    // missing, control falls through to the previewed channel and then to the colour title.
    if (readouts.previewedLayerMaskMode.get() && readouts.previewedLayerMaskID.get()) {
        for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
            if (layer.id == *readouts.previewedLayerMaskID.get() && layer.mask)
                return L10n::format(QStringLiteral("imageEditor.channel.layerMaskName"), layer.name);
        }
    }
    if (const std::optional<ImageEditorAlphaChannel> channel = previewedAlphaChannel(viewModel))
        return channel->name;
    return ImageEditorChannelPreviewImages::localizedTitle(readouts.selectedChannelPreview.get());
}

bool canSaveSelectionAsChannel(const ImageEditorViewModel& viewModel) { return hasSelection(viewModel); }

bool canCreateChannelFromLayerMask(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!exactlyOneLayerSelected(document))
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    return layer && layer->mask;
}

bool canCreateChannelFromLayerTransparency(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!exactlyOneLayerSelected(document))
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    // A mask is not required here, unlike in the layer mask test; groups, adjustment layers and
    // filter layers are turned down.
    return layer && !layer->isGroup() && !layer->isAdjustmentLayer() && !layer->isFilterLayer();
}

bool hasNonEmptyCanvas(const ImageEditorViewModel& viewModel)
{
    const QSizeF size = viewModel.document.get().canvasSize;
    // Both sides must be above zero, so a 0 by 500 canvas counts as empty.
    return size.width() > 0 && size.height() > 0;
}

bool hasSingleUnlockedSelectedLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!exactlyOneLayerSelected(document))
        return false;
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    return layer && !document.isLayerLockedInHierarchy(*layer);
}

bool hasSelectedAlphaChannel(const ImageEditorViewModel& viewModel)
{
    return selectedAlphaChannel(viewModel).has_value();
}

bool hasSelectedAlphaChannelAndSelection(const ImageEditorViewModel& viewModel)
{
    return hasSelectedAlphaChannel(viewModel) && hasSelection(viewModel);
}

bool canApplySelectedAlphaChannelToLayerMask(const ImageEditorViewModel& viewModel)
{
    return hasSelectedAlphaChannel(viewModel) && hasSingleUnlockedSelectedLayer(viewModel);
}

bool canSelectPreviousAlphaChannel(const ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = selectedAlphaChannelIndex(viewModel);
    return index && *index > 0;
}

bool canSelectNextAlphaChannel(const ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = selectedAlphaChannelIndex(viewModel);
    // With three channels, indices 0 and 1 pass and index 2 does not. Without a selected channel
    // the empty index already gives false.
    return index && *index < qsizetype(viewModel.document.get().alphaChannels.size()) - 1;
}

} // namespace nilt::ImageEditorChannelQueries
