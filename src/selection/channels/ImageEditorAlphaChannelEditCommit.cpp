/*
 * Finds an alpha channel, rewrites its mask and stores the result in the document. An edit runs
 * from channel id to index, through the transform, and into the commit, which ends as failed,
 * unchanged or stored. The stored ending alone opens an ImageEditorEdit, so the other two add no
 * undo step. A mask taken from the selection is checked for content before it is handed out.
 */
#include "selection/channels/ImageEditorAlphaChannelEditCommit.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"

#include <algorithm>

namespace nilt::ImageEditorAlphaChannelEditCommit {

// The index is a position in the current list, so the third channel gives 2. It stops being valid
// once channels are inserted or removed.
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

// The selection rasterized at the canvas size, when it selects something.
std::optional<ImageEditorSelectionMask> guardedSelectionMask(ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::optional<ImageEditorSelectionMask> mask;
    if (document.selection)
        mask = rasterizedMask(*document.selection, document.canvasSize);
    // No selection and a selection that rasterizes to nothing end alike. The mask must be tested
    // first because hasContent dereferences it.
    if (!mask || !hasContent(*mask, document.canvasSize)) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return std::nullopt;
    }
    return mask;
}

void commitChannelMask(ImageEditorViewModel& viewModel, qsizetype index,
                       const std::optional<ImageEditorSelectionMask>& result, PixelEditKeys keys,
                       const std::function<QString(const QString&)>& status)
{
    // The index is not checked here; it must come from channelIndex on the same document.
    const ImageEditorAlphaChannel& channel = viewModel.document.get().alphaChannels[std::size_t(index)];
    if (!result) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // An equal mask opens no edit, yet the channel still becomes the selected one.
    if (*result == channel.mask) {
        viewModel.readouts.selectedAlphaChannelID = channel.id;
        setStatusText(viewModel,
                      L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), channel.name));
        return;
    }
    // Copied out before the edit opens: `channel` refers into the document being changed, and the
    // commit still needs both values.
    const QUuid id = channel.id;
    const QString name = channel.name;
    ImageEditorEdit edit(viewModel);
    edit.document().alphaChannels[std::size_t(index)].mask = *result;
    viewModel.readouts.selectedAlphaChannelID = id;
    edit.commit(L10n::string(text(keys.history)), status ? status(name) : L10n::format(text(keys.status), name));
}

void editChannel(ImageEditorViewModel& viewModel, const QUuid& id, const MaskTransform& transform, PixelEditKeys keys,
                 const std::function<QString(const QString&)>& status)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    // The transform reads the stored mask in place and finishes before the commit opens an edit.
    const ImageEditorSelectionMask& mask = viewModel.document.get().alphaChannels[std::size_t(*index)].mask;
    commitChannelMask(viewModel, *index, transform(mask), keys, status);
}

} // namespace nilt::ImageEditorAlphaChannelEditCommit
