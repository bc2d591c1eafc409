/*
 * Carries pixels and layers between the document and the clipboard. The copy commands build an
 * image or a layer archive, attach the canvas rectangle as a side payload and hand everything to
 * the clipboard writer, mostly as deferred work; the cuts write the clipboard first and change the
 * document afterwards. Without a document selection the pixel commands hand over to the layer
 * commands, and the layer cut runs the layer copy as its first half. The two paste commands try
 * the archive before the plain image. Insertions end live transactions, then put all their changes
 * into one edit and commit it.
 */
#include "selection/ImageEditorSelectionClipboard.h"

#include "document/ImageEditorLayerNesting.h"
#include "document/import/ImagePNGData.h"
#include "document/layers/BitmapBackedCopy.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorInsertedLayerSelection.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "layers/ImageEditorLayerCompositeHierarchy.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "pixels/ImageEditorVisiblePixelBounds.h"
#include "platform/ClipboardImageWriter.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorLayerRendering.h"
#include "selection/ImageEditorSelectedPixelLayers.h"
#include "selection/ImageEditorSelectedPixels.h"
#include "selection/ImageEditorSelectionFillTargets.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <QFileInfo>
#include <QMimeData>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace nilt {
namespace {

namespace Writer = ClipboardImageWriter;

// Gives false so that a caller can report and leave in a single return statement.
bool selectionClipboardFail(ImageEditorViewModel& viewModel, const char* key)
{
    setStatus(viewModel, key);
    return false;
}

// The PNG data of `bitmap`, made on the clipboard's worker.
Writer::PNGEncoder clipboardPNGEncoder(const QImage& bitmap)
{
    // The lambda holds its own QImage, which shares the pixel data by reference count, so the
    // worker can still read it after the caller's image is gone. `stops` is passed on to the
    // encoder.
    return [bitmap](const std::function<bool()>& stops) { return pngData(PlatformImage(bitmap), stops); };
}

// For an image that already exists, with only the PNG encoding put off. Without a bitmap it gives
// false before the clipboard is touched, and the caller reports the failure.
bool writeImage(QClipboard* clipboard, const PlatformImage& image, const QString& fileName, const QByteArray& frame)
{
    if (!image.hasBitmap())
        return false;
    return Writer::writeDeferred(clipboard, image.bitmap, clipboardPNGEncoder(image.bitmap), fileName,
                                 {{QString::fromLatin1(Writer::layerFrameType), frame}});
}

// The pixels made on the clipboard's worker, then their PNG data there.
// Copy and Cut have said they were done by the time the worker learns the
// memory was not there, so the failure is said when it is known.
bool writePendingImage(ImageEditorViewModel& viewModel, QClipboard* clipboard, ImageEditorPendingPixels pixels,
                       const QString& fileName, const QByteArray& frame)
{
    // `make` is moved out of `pixels`, so a caller has to take what it needs from the rectangle
    // before this call. The failure callback may run after the editor has closed: the QPointer is
    // null by then and the status is skipped, where a plain reference would dangle.
    return Writer::writeDeferredMade(
        clipboard, std::move(pixels.make),
        [](const QImage& made, const std::function<bool()>& stops) { return pngData(PlatformImage(made), stops); },
        fileName, {{QString::fromLatin1(Writer::layerFrameType), frame}},
        [model = QPointer<ImageEditorViewModel>(&viewModel)] {
            if (model)
                setStatus(*model, "imageEditor.status.selectionCopyToClipboardFailed");
        });
}

// Only the last suffix is dropped: "photo.v2.png" gives "photo.v2". The fallback keeps a document
// without a source name from producing a file name that starts with a dash.
QString documentBaseName(const ImageEditorDocument& document)
{
    const QString base = QFileInfo(document.sourceName).completeBaseName();
    return base.isEmpty() ? QStringLiteral("image") : base;
}

// A pasted image as a new layer where a new layer goes, selected alone; the
// document selection goes without a history entry.
void insertPastedImageLayer(ImageEditorViewModel& viewModel, const PlatformImage& image, const QRectF& frame,
                            const char* statusKey)
{
    // Comes before the insertion context is read, so that index and parent group describe the
    // layers as they stand once pending work has ended.
    viewModel.finishLiveTransactions();
    if (!newLayerFitsNestingLimit(viewModel))
        return;
    const NewLayerInsertionContext context = newLayerInsertionContext(viewModel);
    const QString displayName =
        ImageEditorLayerFileImportPolicy::displayName(L10n::string(QStringLiteral("source.clipboard")));
    ImageEditorLayer layer =
        ImageEditorLayer::make(L10n::format(QStringLiteral("imageEditor.layer.importedName"), displayName), image.size);
    layer.image = image;
    layer.frame = frame;
    layer.groupID = context.parentGroupID;
    layer.isClippingMask = false;
    // Kept aside because the layer is moved into the list before its id is needed for the
    // selection.
    const QUuid id = layer.id;
    ImageEditorEdit edit(viewModel);
    clearSelectionWithoutHistory(viewModel);
    ImageEditorDocument& document = edit.document();
    // Limits the index to a valid insert position: with 3 layers, 5 becomes 3, which appends, and
    // -1 becomes 0.
    const qsizetype at = std::clamp<qsizetype>(context.index, 0, qsizetype(document.layers.size()));
    document.layers.insert(document.layers.begin() + at, std::move(layer));
    expandInsertionParentGroup(document.layers, context.parentGroupID);
    selectInsertedLayers(viewModel, document, {id}, id);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.clipboardPasteLayer")),
                L10n::string(QString::fromLatin1(statusKey)));
}

} // namespace

// Takes the pixels of the one active layer, not of the whole selected set. True means that the
// writer accepted the work; the pixels themselves may not have been made yet.
bool copySelectionToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return copySelectedLayersToClipboard(viewModel, clipboard);
    if (!canCopySelection(viewModel)) {
        reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::copy);
        return false;
    }
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionEmpty");
    // An empty result covers both no visible pixel in the selection and a canvas without a usable
    // pixel size; both are reported as an empty selection.
    std::optional<ImageEditorPendingPixels> pixels =
        pendingSelectedPixels(maskedContentImage(*layer), layer->frame, *document.selection,
                              viewModel.selectionSettings.feather.get(), document.canvasSize);
    if (!pixels)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionEmpty");
    // The rectangle is encoded before `pixels` is moved away below. The test of `frame` has to
    // stay first in the condition, since the write dereferences it.
    const std::optional<QByteArray> frame = Writer::frameJsonData(pixels->rect);
    if (!frame
        || !writePendingImage(viewModel, clipboard, std::move(*pixels), layer->name + QStringLiteral("-selection.png"),
                              *frame))
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionCopyToClipboardFailed");
    setStatus(viewModel, "imageEditor.status.selectionCopiedToClipboard");
    return true;
}

// Every step that can refuse comes before the edit is opened: pixels, rectangle, removal,
// clipboard write. An early return therefore leaves no half-finished undo step.
bool cutSelectionToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return cutSelectedLayersToClipboard(viewModel, clipboard);
    if (!canCutSelection(viewModel)) {
        reportSelectedPixelsRefusal(viewModel, ImageEditorSelectedPixelUse::cut);
        return false;
    }
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionEmpty");
    const ImageEditorLayer source = document.layers[std::size_t(*index)];
    std::optional<ImageEditorPendingPixels> pixels =
        pendingSelectedPixels(maskedContentImage(source), source.frame, *document.selection,
                              viewModel.selectionSettings.feather.get(), document.canvasSize);
    if (!pixels)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionEmpty");
    const std::optional<QByteArray> frame = Writer::frameJsonData(pixels->rect);
    if (!frame)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionCopyToClipboardFailed");
    // Works out the layer as it will look after the cut without storing it yet. Done ahead of the
    // clipboard write, so a refusal here leaves the earlier clipboard contents in place. The error
    // is a text key, which is why it goes through L10n.
    std::expected<ImageEditorSelectionCut, QString> cut = selectionCutRemoval(viewModel);
    if (!cut) {
        setStatusText(viewModel, L10n::string(cut.error()));
        return false;
    }
    if (!writePendingImage(viewModel, clipboard, std::move(*pixels), source.name + QStringLiteral("-selection.png"),
                           *frame))
        return selectionClipboardFail(viewModel, "imageEditor.status.selectionCopyToClipboardFailed");
    // The clipboard has accepted the pixels by now. The whole layer is replaced by the prepared
    // one at the index that came with it, and the commit sets the success status.
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    changed.layers.edit(std::size_t(cut->index)) = std::move(cut->layer);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionCutClipboard")),
                L10n::string(QStringLiteral("imageEditor.status.selectionCutToClipboard")));
    return true;
}

// Offers the layers in two forms: the archive, which pastes back as editable layers, and a
// flattened picture cropped to its visible pixels. The archive is required, the picture is not.
bool copySelectedLayersToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.empty())
        return selectionClipboardFail(viewModel, "imageEditor.status.selectedLayersCopyToClipboardFailed");
    const std::optional<QByteArray> archive =
        NiltLayerClipboardArchive::write(document.layers, document.selectedLayerIDs, document.selectedLayerID);
    if (!archive)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectedLayersCopyToClipboardFailed");
    Writer::Payloads payloads{{QString::fromLatin1(NiltLayerClipboardArchive::pasteboardType), *archive}};
    // Layers with nothing visible (an empty layer, a hidden group) still
    // copy: the archive alone carries them.
    const PlatformImage composite = renderedImageLimitedTo(document, document.selectedLayerIDs);
    // Stays null when nothing is visible, and that null later chooses the write without an image.
    QImage cropped;
    if (const std::optional<QRect> bounds =
            composite.hasBitmap() ? visiblePixelBounds(composite.bitmap) : std::nullopt) {
        // The crop and its recorded rectangle share the same numbers: bounds at 10, 20 sized 30 by
        // 40 give a 30 by 40 image and a frame at 10, 20. If the frame can't be encoded, the copy
        // goes on without it, unlike the selected-pixel copy, which fails.
        cropped = composite.bitmap.copy(*bounds);
        if (const std::optional<QByteArray> frame = Writer::frameJsonData(QRectF(*bounds)))
            payloads.emplace_back(QString::fromLatin1(Writer::layerFrameType), *frame);
    }
    const QString fileName = documentBaseName(document) + QStringLiteral("-selected-layers.png");
    // With no picture there is nothing to encode later, so the payloads are written at once;
    // otherwise the PNG is left to the worker.
    const bool written =
        cropped.isNull() ? Writer::write(clipboard, std::nullopt, cropped, fileName, payloads)
                         : Writer::writeDeferred(clipboard, cropped, clipboardPNGEncoder(cropped), fileName, payloads);
    if (!written)
        return selectionClipboardFail(viewModel, "imageEditor.status.selectedLayersCopyToClipboardFailed");
    setStatus(viewModel, "imageEditor.status.selectedLayersCopiedToClipboard");
    return true;
}

bool cutSelectedLayersToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    // The count test refuses 3 selected of 3 layers and lets 2 of 3 through.
    const ImageEditorDocument& document = viewModel.document.get();
    // At least one layer must remain.
    if (!canDeleteSelectedLayers(viewModel) || document.selectedLayerIDs.size() >= document.layers.size())
        return selectionClipboardFail(viewModel, "imageEditor.status.selectedLayerCutToClipboardFailed");
    // The copy has already set its own failure status, so a second one here would hide the reason.
    if (!copySelectedLayersToClipboard(viewModel, clipboard))
        return false;
    // Runs only after a successful copy. Should the deletion fail, the result is false although
    // the clipboard now holds the layers.
    if (!deleteLayers(viewModel, L10n::string(QStringLiteral("imageEditor.history.selectedLayerCutToClipboard"))))
        return selectionClipboardFail(viewModel, "imageEditor.status.selectedLayerCutToClipboardFailed");
    // Replaces the "copied" status that the copy set on its way.
    setStatus(viewModel, "imageEditor.status.selectedLayerCutToClipboard");
    return true;
}

// Renders the whole document whatever layers are selected, then narrows the result to the document
// selection if there is one.
bool copyMergedToClipboard(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    // Written as negated comparisons so that a NaN side is refused along with zero and negative
    // ones.
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return selectionClipboardFail(viewModel, "imageEditor.status.copyMergedToClipboardFailed");
    // Refused memory, it throws: copied, a clear canvas of its size would
    // have stood on the clipboard for the merged pixels.
    const PlatformImage composite = wholeRenderedImage(document);
    // The canvas rectangle serves twice: as the frame the composite is drawn at for the
    // extraction, and as the recorded position when there is no selection.
    const QRectF whole(QPointF(0, 0), canvas);
    ImageEditorExtractedPixels pixels{bitmapBackedCopy(composite), whole};
    if (document.selection) {
        std::optional<ImageEditorExtractedPixels> extracted = extractSelectedPixels(
            composite, whole, *document.selection, viewModel.selectionSettings.feather.get(), canvas);
        if (!extracted)
            return selectionClipboardFail(viewModel, "imageEditor.status.selectionEmpty");
        // Image and rectangle are replaced together, so the frame written below matches the
        // cropped pixels.
        pixels = std::move(*extracted);
    }
    const std::optional<QByteArray> frame = Writer::frameJsonData(pixels.rect);
    if (!frame || !writeImage(clipboard, pixels.image, document.sourceName + QStringLiteral("-merged.png"), *frame))
        return selectionClipboardFail(viewModel, "imageEditor.status.copyMergedToClipboardFailed");
    setStatus(viewModel, "imageEditor.status.copyMergedToClipboard");
    return true;
}

// Takes the archive by value because its layers are given a new parent here and then moved into
// the document.
bool pasteClipboardObjects(ImageEditorViewModel& viewModel, NiltRestoredLayerClipboardArchive archive,
                           const QString& statusText)
{
    // The check for roots also guards the fallback further down, which reads the last root id.
    if (archive.layers.empty() || archive.selectedRootIDs.empty())
        return false;
    viewModel.finishLiveTransactions();
    const NewLayerInsertionContext context = newLayerInsertionContext(viewModel);
    // Only roots get the new parent; the others keep the group they have inside the archive. For a
    // group G holding C, with G as the root, G moves under the insertion group and C stays in G.
    for (ImageEditorLayer& layer : archive.layers) {
        if (archive.selectedRootIDs.contains(layer.id))
            layer.groupID = context.parentGroupID;
    }
    // Pasted groups nest inside the group they land in: never past the limit.
    {
        // Tried out on a copy of the list, so a refusal leaves the document's layers alone. The
        // archive's layers are copied in, not moved, because the real insertion below still needs
        // them.
        ImageEditorDocumentLayers layers = viewModel.document.get().layers;
        layers.insert(layers.end(), archive.layers.begin(), archive.layers.end());
        if (!ImageEditorLayerNesting::isWithinLimit(layers)) {
            setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.layerNestingTooDeep"),
                                                  qint64(ImageEditorLayerNesting::maximumDepth)));
            return false;
        }
    }
    ImageEditorEdit edit(viewModel);
    clearSelectionWithoutHistory(viewModel);
    ImageEditorDocument& changed = edit.document();
    const qsizetype at = std::clamp<qsizetype>(context.index, 0, qsizetype(changed.layers.size()));
    // One contiguous block, so the pasted layers keep their order among themselves.
    changed.layers.insert(changed.layers.begin() + at, std::make_move_iterator(archive.layers.begin()),
                          std::make_move_iterator(archive.layers.end()));
    changed.selectedLayerIDs = archive.selectedRootIDs;
    // Without a recorded primary root, the last id in the set's own order becomes the active
    // layer.
    changed.selectedLayerID =
        archive.primaryRootID ? archive.primaryRootID : std::optional<QUuid>(*archive.selectedRootIDs.rbegin());
    expandInsertionParentGroup(changed.layers, context.parentGroupID);
    // This and the next call work on the complete list, so they have to follow the insertion;
    // being ahead of the commit, their changes belong to the same undo step.
    ImageEditorLayerCompositeHierarchy::normalizeLinks(changed.layers);
    changed.releaseOrphanedClippingMasks();
    // The active layer has changed, so mask editing begun on the former one must not carry over to
    // the pasted layer.
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.clipboardPasteObjects")), statusText);
    return true;
}

// Zero offsets keep archived layers at their stored positions. Once an archive has been read its
// outcome is final: if its layers are refused, the image is not tried instead.
bool pasteClipboardInPlace(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    if (std::optional<NiltRestoredLayerClipboardArchive> archive = NiltLayerClipboardArchive::read(mimeData, 0, 0))
        return pasteClipboardObjects(viewModel, std::move(*archive),
                                     L10n::string(QStringLiteral("imageEditor.status.clipboardObjectsPastedInPlace")));
    // Read before the rectangle is looked up, so an unreadable image is reported ahead of a
    // missing position. The reader sets that status itself.
    const std::optional<PlatformImage> image = readPastedImage(viewModel, mimeData);
    if (!image)
        return false;
    const QString frameType = QString::fromLatin1(Writer::layerFrameType);
    // A missing rectangle and one that can't be parsed both end up empty and are refused alike.
    const std::optional<QRectF> frame =
        mimeData->hasFormat(frameType) ? Writer::frameFromJsonData(mimeData->data(frameType)) : std::nullopt;
    if (!frame)
        return selectionClipboardFail(viewModel, "imageEditor.status.clipboardLayerPositionMissing");
    // Shown at the recorded frame whatever the image's own size.
    insertPastedImageLayer(viewModel, *image, *frame, "imageEditor.status.clipboardPastedInPlace");
    return true;
}

bool pasteClipboardAsLayer(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    // A damaged archive is no archive: the image beside it still pastes.
    if (std::optional<NiltRestoredLayerClipboardArchive> archive = NiltLayerClipboardArchive::read(
            mimeData, NiltLayerClipboardArchive::pasteOffset, NiltLayerClipboardArchive::pasteOffset))
        return pasteClipboardObjects(viewModel, std::move(*archive),
                                     L10n::string(QStringLiteral("imageEditor.status.clipboardObjectsPasted")));
    const std::optional<PlatformImage> image = readPastedImage(viewModel, mimeData);
    if (!image)
        return false;
    // An image goes to the middle of the canvas at its own size; only paste
    // in place uses the rectangle it was copied from.
    insertPastedImageLayer(viewModel, *image, canvasCenteredFrame(viewModel, image->size),
                           "imageEditor.status.clipboardPastedToLayer");
    return true;
}

// Two stages can fail, reading the clipboard and converting to sRGB. Each sets a status before
// returning nothing, so callers just leave.
std::optional<PlatformImage> readPastedImage(ImageEditorViewModel& viewModel, const QMimeData* mimeData)
{
    const std::expected<PlatformImage, ImageEditorPasteboardImageFailure> pasted = pasteboardImage(mimeData);
    if (!pasted) {
        selectionClipboardFail(viewModel, pasted.error() == ImageEditorPasteboardImageFailure::outOfMemory
                                              ? "imageEditor.status.imageReadOutOfMemory"
                                          : pasted.error() == ImageEditorPasteboardImageFailure::tooLarge
                                              ? "imageEditor.status.layerImportFailed"
                                              : "imageEditor.status.clipboardImageMissing");
        return std::nullopt;
    }
    PlatformImage image = sRGBBitmapCopy(*pasted);
    // The size becomes the layer's size, and for a centred paste its frame, so an empty or NaN
    // side is stopped here.
    if (!image.hasBitmap() || !(image.size.width() > 0) || !(image.size.height() > 0)) {
        selectionClipboardFail(viewModel, "imageEditor.status.layerImportFailed");
        return std::nullopt;
    }
    return image;
}

// Unlike the other insertions it goes by the active layer alone and leaves the document selection
// as it is.
void insertPastedLayer(ImageEditorViewModel& viewModel, ImageEditorLayer layer, const QString& historyKey,
                       const QString& statusKey)
{
    viewModel.finishLiveTransactions();
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& changed = edit.document();
    const QUuid id = layer.id;
    const std::optional<qsizetype> index = changed.selectedLayerIndex();
    // With the active layer at index 2 the new one goes to 3, directly above it. With no active
    // layer it goes to the end of the list and keeps the group it came with.
    const std::size_t at = index ? std::size_t(*index) + 1 : changed.layers.size();
    if (index)
        layer.groupID = changed.layers[std::size_t(*index)].groupID;
    changed.layers.insert(changed.layers.begin() + std::ptrdiff_t(at), std::move(layer));
    changed.selectedLayerID = id;
    changed.selectedLayerIDs = {id};
    viewModel.readouts.isEditingLayerMask = false;
    edit.commit(L10n::string(historyKey), L10n::string(statusKey));
}

} // namespace nilt
