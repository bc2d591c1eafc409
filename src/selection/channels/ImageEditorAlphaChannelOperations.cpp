/*
 * Creates alpha channels from selections, layers and colour channels, turns them back into
 * selections, layer masks or layers, and manages their list. Sources are first brought to a
 * canvas-size mask, checked for content where an empty one makes no sense, and then appended or
 * applied. Document changes made here go through an ImageEditorEdit, with validation done before
 * it opens so that a refusal leaves no undo step. The selected and previewed channel ids live in
 * the view model's readouts, outside the edited document, and are set alongside each change. The
 * "selected channel" variants forward to the versions taking an id.
 */
#include "selection/channels/ImageEditorAlphaChannelOperations.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "selection/channels/ImageEditorAlphaChannelEditCommit.h"

#include "document/ImageEditorAlphaChannelMasks.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorChannelPreviewImages.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorMaskImageHelpers.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/channels/ImageEditorChannelQueries.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/masks/ImageEditorMaskImages.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace nilt::ImageEditorAlphaChannelOperations {

namespace {

using namespace ImageEditorAlphaChannelEditCommit;
using ChannelPreview = ImageEditorChannelPreview;

// The pixel size of a mask that covers the canvas, which is kept in points; it can be absent, so
// callers have to test it.
std::optional<QSize> canvasMaskSize(const ImageEditorViewModel& viewModel)
{
    return pixelSizeForPoints(viewModel.document.get().canvasSize);
}

// How appendChannel records a new channel: the key of its history entry, and whether the channel
// also becomes the previewed one. With `previews` left false, the current preview stays as it is.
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
    ImageEditorEdit edit(viewModel);
    // The document gets a copy, so the returned channel still carries its name and id for the
    // caller's status text.
    edit.document().alphaChannels.push_back(channel);
    viewModel.readouts.selectedAlphaChannelID = channel.id;
    if (creation.previews)
        viewModel.readouts.previewedAlphaChannelID = channel.id;
    // Committed without a status, which is why each caller writes its own after appendChannel
    // returns.
    edit.commit(L10n::string(text(creation.history)));
    return channel;
}

// The number is the channel count plus one, so a document with two channels gives 3. Existing
// names are not consulted; uniqueAlphaChannelName does that.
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

} // namespace

// --- creation and loading ---------------------------------------------------

void saveSelectionAsAlphaChannel(ImageEditorViewModel& viewModel)
{
    std::optional<ImageEditorSelectionMask> mask = guardedSelectionMask(viewModel);
    // guardedSelectionMask has already written the status, so nothing more is reported.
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
    // One zero byte per pixel, so the channel starts with nothing selected and hasContent is not
    // asked. The product is taken in 64 bits: 50000 by 50000 is 2,500,000,000, more than a 32-bit
    // int holds.
    ImageEditorSelectionMask mask{size->width(), size->height(),
                                  SharedBytes(std::size_t(qint64(size->width()) * size->height()), 0)};
    const ImageEditorAlphaChannel channel =
        appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelName"), std::move(mask),
                      {"imageEditor.history.alphaChannelBlank", true});
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelBlank"), channel.name));
}

void createAlphaChannelFromLayerMask(ImageEditorViewModel& viewModel)
{
    const std::optional<ImageEditorLayer> layer = viewModel.document.get().selectedLayer();
    std::optional<ImageEditorSelectionMask> mask;
    if (layer && layer->mask)
        mask = canvasMaskFromLayerMask(viewModel, *layer->mask, *layer);
    // A layer without a mask, a mask that could not be converted and one that selects nothing on
    // the canvas share this failure.
    if (!mask || !hasContent(*mask, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.alphaChannelFromMaskFailed");
        return;
    }
    appendChannel(viewModel, numberedName(viewModel, "imageEditor.channel.alphaChannelFromMaskName"), std::move(*mask),
                  {"imageEditor.history.alphaChannelFromMask"});
    setStatus(viewModel, "imageEditor.status.alphaChannelFromMask");
}

void createAlphaChannelFromLayerTransparency(ImageEditorViewModel& viewModel)
{
    const std::optional<qsizetype> index = viewModel.document.get().selectedLayerIndex();
    std::optional<ImageEditorSelectionMask> mask;
    // The query decides whether the layer qualifies before the costlier rendering starts; if it
    // refuses, the mask stays absent and the failure below reports it.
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
    // Checked before a name is made or an edit opened, so an empty colour channel adds neither a
    // channel nor an undo step.
    if (!mask || !hasContent(*mask, canvasSize)) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelSelectionEmpty"), title));
        return;
    }
    // The title is the same each time this channel is used, so a second run would repeat the name;
    // the unique form adds a number instead.
    const QString name = uniqueAlphaChannelName(
        viewModel, L10n::format(QStringLiteral("imageEditor.channel.alphaChannelFromChannelName"), title));
    appendChannel(viewModel, name, std::move(*mask), {"imageEditor.history.alphaChannelFromChannel"});
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelFromChannel"), title));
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
    // The bounds do two jobs: their absence means the channel selects nothing, and when present
    // they become the bounds of the raster selection.
    const std::optional<QRectF> bounds = mask ? canvasBounds(*mask, canvasSize) : std::nullopt;
    if (!bounds) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelSelectionEmpty"), title));
        return;
    }
    const ImageEditorSelection selection = ImageEditorSelection::fromRasterMask(std::move(*mask), *bounds);
    // applySelection can report a change that leaves no selection behind, and the success text is
    // held back in that case.
    if (applySelection(viewModel, selection, QStringLiteral("imageEditor.history.selectionFromChannel"))
        && viewModel.document.get().selection)
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.channelSelection"), title));
}

void selectAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& requested)
{
    // A copy: callers name the channel from the document that leaving quick
    // mask mode below replaces.
    const QUuid id = requested;
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    // Copied for the same reason as the id: the status is written after the document may have been
    // replaced.
    const QString name = viewModel.document.get().alphaChannels[std::size_t(*index)].name;
    // The layer mask preview and quick mask mode are both left before the channel becomes the
    // preview. The readouts are written last, so they hold whatever leaving those modes did to
    // them. No edit is opened here for the channel choice itself.
    viewModel.clearLayerMaskPreview();
    viewModel.exitQuickMaskMode();
    viewModel.readouts.selectedAlphaChannelID = id;
    viewModel.readouts.previewedAlphaChannelID = id;
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelSelected"), name));
}

void loadAlphaChannelSelection(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // A copy, because applying the selection changes the document while the channel's name is
    // still needed for the status.
    std::optional<ImageEditorAlphaChannel> channel;
    std::optional<QRectF> bounds;
    if (index) {
        channel = viewModel.document.get().alphaChannels[std::size_t(*index)];
        bounds = canvasBounds(channel->mask, canvasSize);
    }
    // An unknown id and a channel that selects nothing both arrive here without bounds and get the
    // same status.
    if (!bounds) {
        setStatus(viewModel, "imageEditor.status.alphaChannelSelectionEmpty");
        return;
    }
    const bool changed = applySelection(viewModel, ImageEditorSelection::fromRasterMask(channel->mask, *bounds),
                                        QStringLiteral("imageEditor.history.alphaChannelLoad"));
    // The channel becomes the selected one even if applying it changed nothing, as long as the
    // document has a selection. The loaded status, by contrast, needs a real change.
    if (viewModel.document.get().selection)
        viewModel.readouts.selectedAlphaChannelID = id;
    if (changed)
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelLoaded"), channel->name));
}

void loadSelectedAlphaChannelSelection(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, loadAlphaChannelSelection);
}

void updateAlphaChannelFromSelection(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    // The id is tested before the selection, so an unknown channel returns silently and does not
    // produce the "no selection" status.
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

// Brings a layer's mask to canvas size by one of three routes: read directly, resized to the
// canvas for a group, or drawn at the layer's frame. All three end in snappedAlpha, and a failed
// resize or drawing gives nothing.
std::optional<ImageEditorSelectionMask>
canvasMaskFromLayerMask(const ImageEditorViewModel& viewModel, const PlatformImage& mask, const ImageEditorLayer& layer)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    // When the frame covers the canvas exactly and the mask has the canvas size, the mask is read
    // as it stands, without a redraw that could resample its alpha. The frame is normalized so
    // that a negative width or height still matches.
    if (!layer.isGroup() && layer.frame.normalized() == QRectF(QPointF(0, 0), canvasSize) && mask.size == canvasSize)
        return snappedAlpha(viewModel, mask);
    // A group's mask is stretched over the whole canvas; the group's frame plays no part.
    if (layer.isGroup()) {
        const std::optional<PlatformImage> resized = resizedImage(mask, canvasSize);
        return resized ? snappedAlpha(viewModel, *resized) : std::nullopt;
    }
    const QRectF frame = layer.frame;
    const std::optional<PlatformImage> placed =
        ImageEditorViewModel::renderImage(canvasSize, [&](QPainter& painter, const QRectF& rect) {
            // Source mode writes the mask's alpha as it is instead of blending it with what the
            // painter already holds.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            // The target rectangle is measured from the bottom edge, while the layer's frame is
            // measured from the top. On a canvas 100 high, a frame at y 10 with height 30 has its
            // bottom at 40, so it is passed with y 60.
            ImageEditorImageProcessing::drawImage(
                painter, rect.height(), mask,
                QRectF(frame.x(), canvasSize.height() - frame.bottom(), frame.width(), frame.height()));
        });
    return placed ? snappedAlpha(viewModel, *placed) : std::nullopt;
}

// Renders one layer and reads its alpha as a canvas-size mask. An unclipped layer is rendered
// alone and placed by its rendered bounds, while a clipped one uses the image clipped to its base,
// which is drawn over the full canvas. An index outside the layer list gives nothing.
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
        // A rendering that already fills the canvas needs no placement and is read directly.
        // Rendered bounds are compared, not the frame, since they are the rectangle this image
        // belongs to.
        if (bounds.normalized() == QRectF(QPointF(0, 0), canvasSize))
            return snappedAlpha(viewModel, rendered);
    }
    const std::optional<PlatformImage> clipped =
        layer.isClippingMask ? clippedLayerImage(document, index) : std::nullopt;
    // A clipped layer for which no clipped image comes back falls back to its own rendering, so
    // `rendered` and `bounds` are always filled when the drawing below needs them.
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

// Returns the proposed name cut to the length limit, or that name with the first free number from
// 2 up. With "Sky" and "Sky 2" taken, proposing "Sky" gives "Sky 3".
QString uniqueAlphaChannelName(const ImageEditorViewModel& viewModel, const QString& proposed)
{
    std::set<QString> names;
    // Names are compared in composed form, so an accented letter stored as one character equals
    // the same letter stored as a base plus an accent. The returned name keeps its own form.
    for (const ImageEditorAlphaChannel& channel : viewModel.document.get().alphaChannels)
        names.insert(channel.name.normalized(QString::NormalizationForm_C));
    const QString name = TextRules::limitedName(proposed);
    if (!names.contains(name.normalized(QString::NormalizationForm_C)))
        return name;
    // The loop ends because the set of names is finite and each number gives a different suffix.
    for (qint64 number = 2;; ++number) {
        // The number stays whole: the name gives way to it.
        const QString suffix = QLatin1Char(' ') + QString::number(number);
        // The suffix length comes off the limit first: " 12" takes three characters, leaving the
        // name maximumNameLength minus 3. Cutting after joining could drop the number and yield
        // the same candidate repeatedly.
        const QString candidate =
            TextRules::firstCharacters(name, TextRules::maximumNameLength - suffix.size()) + suffix;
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
    // The image is made only with one unlocked selected layer and a known channel. Each missing
    // condition leaves it absent, so the single failure below covers them all, an unknown id
    // included.
    if (ImageEditorChannelQueries::hasSingleUnlockedSelectedLayer(viewModel) && layerIndex && index)
        image = ImageEditorMaskImages::layerMaskImageFromAlphaChannel(
            viewModel, current.alphaChannels[std::size_t(*index)], current.layers[std::size_t(*layerIndex)]);
    if (!image) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    const QString name = current.alphaChannels[std::size_t(*index)].name;
    const ImageEditorLayer& layer = current.layers[std::size_t(*layerIndex)];
    // Equal pixels are not enough to count as unchanged. The mask must also be enabled, linked, at
    // full density and without feather; the same pixels at density 0.5 still lead to an edit.
    if (layer.mask && maskImagesMatch(*image, *layer.mask) && layer.isMaskEnabled && layer.isMaskLinked
        && layer.maskDensity == 1 && layer.maskFeather == 0) {
        // The command still switches to editing the mask and selects the channel, although no undo
        // step is made.
        viewModel.readouts.isEditingLayerMask = true;
        viewModel.readouts.selectedAlphaChannelID = id;
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), name));
        return;
    }
    ImageEditorEdit edit(viewModel);
    ImageEditorLayer& target = edit.document().layers.edit(std::size_t(*layerIndex));
    target.setMask(std::move(*image));
    // These are the settings the unchanged test above looks for. Leaving an old density or feather
    // in place would make the mask act differently from the channel, and a repeated command would
    // not be recognised as unchanged.
    target.isMaskEnabled = true;
    target.isMaskLinked = true;
    target.maskDensity = 1;
    target.maskFeather = 0;
    target.maskFeatherSamplingScale.reset();
    viewModel.readouts.isEditingLayerMask = true;
    viewModel.readouts.selectedAlphaChannelID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelApplyToMask")),
                L10n::format(QStringLiteral("imageEditor.status.alphaChannelApplyToMask"), name));
}

void applySelectedAlphaChannelToLayerMask(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, applyAlphaChannelToLayerMask);
}

// Turns a channel into an opaque gray layer above the active layer, or inside the active group.
// The place and nesting depth are settled on the current document first; the edit then inserts the
// layer and makes it the sole selection. An unknown id does nothing.
void createLayerFromAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> channel = channelIndex(viewModel, id);
    if (!channel)
        return;
    const ImageEditorDocument& current = viewModel.document.get();
    const ImageEditorAlphaChannel& source = current.alphaChannels[std::size_t(*channel)];
    const QString channelName = source.name;
    ImageEditorLayer layer = ImageEditorLayer::make(
        L10n::format(QStringLiteral("imageEditor.layer.alphaChannelName"), channelName), current.canvasSize);
    // The mask's values become gray levels, not transparency. The image keeps the mask's own pixel
    // dimensions while spanning the canvas in points, so a channel of another size still fills the
    // layer.
    layer.image = opaqueGrayImage(source.mask.width, source.mask.height, source.mask.alpha, current.canvasSize);

    std::optional<QUuid> parentGroupID;
    // Without an active layer, the new one goes to the end of the list, outside any group.
    qsizetype index = qsizetype(current.layers.size());
    if (const std::optional<qsizetype> selected = current.selectedLayerIndex()) {
        const ImageEditorLayer& active = current.layers[std::size_t(*selected)];
        if (active.isGroup()) {
            parentGroupID = active.id;
            // A group follows its children in the list, so inserting at the group's own index puts
            // the layer directly beneath it, as its topmost child.
            index = *selected;
        } else {
            parentGroupID = active.groupID;
            // Same parent as the active layer, one place further on: with the active layer at 1 in
            // a list of 4, the new one goes in at 2.
            index = std::min(qsizetype(current.layers.size()), *selected + 1);
        }
    }
    // A locked group takes no new layer: the layer goes just above the
    // outermost locked group around the insertion point instead.
    while (parentGroupID) {
        const auto group = std::ranges::find(current.layers, *parentGroupID, &ImageEditorLayer::id);
        if (group == current.layers.end() || !current.isLayerLockedInHierarchy(*group))
            break;
        // Just past the group, which is outside it, and then on to the group's own parent. A
        // locked group at index 5 moves the insertion to 6; if its parent is locked too, the next
        // round moves it past that one.
        index = qsizetype(group - current.layers.begin()) + 1;
        parentGroupID = group->groupID;
    }
    layer.groupID = parentGroupID;
    // Tested after the walk out of locked groups, because the final parent is the one whose depth
    // counts, and before the edit opens, so a refusal changes only the status.
    if (const ImageEditorLayer* parent = current.groupLayer(parentGroupID);
        parent && current.nestingDepth(*parent) >= ImageEditorLayerNesting::maximumDepth) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"),
                                              qint64(ImageEditorLayerNesting::maximumDepth)));
        return;
    }

    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // `index` was worked out on the list as it stood before the edit, so the insertion has to come
    // before other changes to the list.
    document.layers.insert(document.layers.begin() + index, layer);
    expandInsertionParentGroup(document.layers, parentGroupID);
    // The active layer and the multiple selection are set together so that both name the new layer
    // alone. Mask editing is turned off as the active layer changes.
    document.selectedLayerID = layer.id;
    document.selectedLayerIDs = {layer.id};
    viewModel.readouts.isEditingLayerMask = false;
    viewModel.readouts.selectedAlphaChannelID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelLayer")),
                L10n::format(QStringLiteral("imageEditor.status.alphaChannelLayer"), channelName));
}

void createLayerFromSelectedAlphaChannel(ImageEditorViewModel& viewModel)
{
    performOnSelectedAlphaChannel(viewModel, createLayerFromAlphaChannel);
}

// --- the list ----------------------------------------------------------------

void duplicateAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    ImageEditorAlphaChannel copy = viewModel.document.get().alphaChannels[std::size_t(*index)];
    // A fresh id is essential: channels are looked up by id, and channelIndex would find the
    // original first if the two shared one.
    copy.id = QUuid::createUuid();
    copy.name = uniqueAlphaChannelName(
        viewModel, L10n::format(QStringLiteral("imageEditor.channel.alphaChannelCopyName"), copy.name));
    ImageEditorEdit edit(viewModel);
    std::vector<ImageEditorAlphaChannel>& channels = edit.document().alphaChannels;
    // Directly after its source: a copy of channel 0 lands at 1 and later channels move up by one.
    channels.insert(channels.begin() + *index + 1, copy);
    viewModel.readouts.selectedAlphaChannelID = copy.id;
    viewModel.readouts.previewedAlphaChannelID = copy.id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelDuplicate")),
                L10n::format(QStringLiteral("imageEditor.status.alphaChannelDuplicated"), copy.name));
}

void deleteAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    ImageEditorEdit edit(viewModel);
    std::vector<ImageEditorAlphaChannel>& remaining = edit.document().alphaChannels;
    remaining.erase(remaining.begin() + *index);
    auto& readouts = viewModel.readouts;
    // The selection moves to the channel that takes the deleted one's place, or to the new last
    // one. Deleting index 2 of 3 leaves 2 channels, and min(2, 1) selects 1; deleting index 0
    // selects the former second channel. A different selected channel stays selected.
    if (readouts.selectedAlphaChannelID.get() == id) {
        if (remaining.empty())
            readouts.selectedAlphaChannelID = std::nullopt;
        else
            readouts.selectedAlphaChannelID =
                remaining[std::size_t(std::min(*index, qsizetype(remaining.size()) - 1))].id;
    }
    // Runs after the selection has been settled, so the preview follows to the newly selected
    // channel. With no channels left it becomes empty as well.
    if (readouts.previewedAlphaChannelID.get() == id)
        readouts.previewedAlphaChannelID = readouts.selectedAlphaChannelID.get();
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelDelete")),
                L10n::string(QStringLiteral("imageEditor.status.alphaChannelDeleted")));
}

void renameAlphaChannel(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    const std::optional<qsizetype> index = channelIndex(viewModel, id);
    if (!index)
        return;
    // Trimmed again after limiting, since the cut can fall just behind a space and leave it at the
    // end. A name of spaces alone becomes empty and is refused below.
    const QString trimmed = TextRules::limitedName(name.trimmed()).trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, "imageEditor.status.alphaChannelNameInvalid");
        return;
    }
    const QString current = viewModel.document.get().alphaChannels[std::size_t(*index)].name;
    // Names that differ only in how accents are encoded count as the same, so no undo step is made
    // for a change nobody could see. A change of letter case is still a rename.
    if (trimmed.normalized(QString::NormalizationForm_C) == current.normalized(QString::NormalizationForm_C)) {
        viewModel.readouts.selectedAlphaChannelID = id;
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.alphaChannelUnchanged"), current));
        return;
    }
    ImageEditorEdit edit(viewModel);
    edit.document().alphaChannels[std::size_t(*index)].name = trimmed;
    viewModel.readouts.selectedAlphaChannelID = id;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.alphaChannelRename")),
                L10n::string(QStringLiteral("imageEditor.status.alphaChannelRenamed")));
}

void selectPreviousAlphaChannel(ImageEditorViewModel& viewModel)
{
    if (!ImageEditorChannelQueries::canSelectPreviousAlphaChannel(viewModel))
        return;
    // Both the dereference and `index - 1` rest on the query above having passed: a channel is
    // selected and it is not the first.
    const qsizetype index = *ImageEditorChannelQueries::selectedAlphaChannelIndex(viewModel);
    // The id passed is a reference into the document, which selectAlphaChannel copies before it
    // leaves quick mask mode.
    selectAlphaChannel(viewModel, viewModel.document.get().alphaChannels[std::size_t(index - 1)].id);
}

void selectNextAlphaChannel(ImageEditorViewModel& viewModel)
{
    if (!ImageEditorChannelQueries::canSelectNextAlphaChannel(viewModel))
        return;
    // As above, the query guarantees a selected channel with another after it, so `index + 1`
    // stays inside the list.
    const qsizetype index = *ImageEditorChannelQueries::selectedAlphaChannelIndex(viewModel);
    selectAlphaChannel(viewModel, viewModel.document.get().alphaChannels[std::size_t(index + 1)].id);
}

// Passes the selected channel's id to an operation, and does nothing when none is selected. The id
// is held in a local copy, so it stays valid while the operation rewrites the readouts or the
// document. Whether the id still names a channel is left for the operation to look up.
void performOnSelectedAlphaChannel(ImageEditorViewModel& viewModel,
                                   const std::function<void(ImageEditorViewModel&, const QUuid&)>& operation)
{
    if (const std::optional<QUuid> id = viewModel.readouts.selectedAlphaChannelID.get())
        operation(viewModel, *id);
}

} // namespace nilt::ImageEditorAlphaChannelOperations
