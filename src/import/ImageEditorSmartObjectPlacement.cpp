/*
 * Puts raster images into the document as smart objects and swaps the image behind existing ones.
 * Both file paths decode first, then hand a bitmap to a second function that makes its own sRGB
 * copy and changes the document. Input is checked before an ImageEditorEdit is opened, so a
 * refused or needless request ends without one. Replacement works by source id: it drops the
 * sources that already match, then rewrites each layer carrying one of the remaining ids in a
 * single edit.
 */
#include "import/ImageEditorSmartObjectPlacement.h"

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "import/ImageEditorSmartObjectConversion.h"
#include "editor/import/ImageEditorInsertedLayerSelection.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <QFileInfo>

#include <algorithm>

namespace nilt {
namespace {

using Result = ImageEditorSmartObjectReplacementResult;

// Both tests count: a bitmap may be present while the point size is still zero in one direction.
bool hasPositiveSize(const PlatformImage& image)
{
    return image.hasBitmap() && image.size.width() > 0 && image.size.height() > 0;
}

} // namespace

bool placeEmbeddedSmartObject(ImageEditorViewModel& viewModel, const QUrl& url)
{
    // The URL is judged before anything is read, so a refused type costs no decoding.
    if (!ImageEditorEmbeddedSmartObjectFilePolicy::canPlace(url)) {
        setStatus(viewModel, "imageEditor.status.placeEmbeddedSmartObjectFailed");
        return false;
    }
    const std::optional<ImageEditorPreparedLayerFileImport> prepared = prepareLayerFileImport(viewModel, url);
    // Preparation can also yield something other than a raster import; get_if then gives null,
    // which shares the failure below with an empty result. The pointer looks into `prepared`,
    // which must outlive it.
    const auto* raster = prepared ? std::get_if<ImageEditorPreparedRasterImport>(&*prepared) : nullptr;
    if (!raster) {
        setStatus(viewModel, "imageEditor.status.placeEmbeddedSmartObjectFailed");
        return false;
    }
    const std::optional<QString> name =
        insertEmbeddedSmartObjectLayer(viewModel, raster->image, raster->sourceName,
                                       L10n::string(QStringLiteral("imageEditor.history.placeEmbeddedSmartObject")));
    if (!name) {
        setStatus(viewModel, "imageEditor.status.placeEmbeddedSmartObjectFailed");
        return false;
    }
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.placeEmbeddedSmartObject"), *name));
    return true;
}

std::optional<QString> insertEmbeddedSmartObjectLayer(ImageEditorViewModel& viewModel, const PlatformImage& image,
                                                      const QString& sourceName, const QString& historyTitle)
{
    // Copied and checked before the edit opens, so an unusable image leaves the selection and the
    // layers alone.
    const PlatformImage copy = sRGBBitmapCopy(image);
    if (!hasPositiveSize(copy))
        return std::nullopt;
    const QString displayName = ImageEditorLayerFileImportPolicy::displayName(sourceName);
    // The stored source name is the display name: no file extension.
    ImageEditorLayer layer = ImageEditorLayer::smartObjectLayer(
        L10n::format(QStringLiteral("imageEditor.layer.smartObjectName"), displayName), copy, displayName);
    layer.frame =
        ImageEditorEmbeddedSmartObjectPlacementPolicy::fittedFrame(copy.size, viewModel.document.get().canvasSize);
    // Root level and unclipped, so no group or base layer below affects where the new layer
    // belongs.
    layer.groupID.reset();
    layer.isClippingMask = false;
    // Kept here because the layer is moved into the document before its id is needed for the
    // selection.
    const QUuid id = layer.id;
    ImageEditorEdit edit(viewModel);
    clearSelectionWithoutHistory(viewModel);
    ImageEditorDocument& document = edit.document();
    // The end of the list is the top of the stack.
    document.layers.push_back(std::move(layer));
    selectInsertedLayers(viewModel, document, {id}, id);
    edit.commit(historyTitle);
    return displayName;
}

ImageEditorSmartObjectReplacementResult
replaceSmartObjectContentsFromFile(ImageEditorViewModel& viewModel, const QUrl& url, const std::set<QUuid>& sourceIDs)
{
    if (ImageEditorLayerFileImportPolicy::kind(url) == ImageEditorLayerFileImportKind::rasterImage) {
        // The size-checked reader: a FIFO or a huge file is refused, and the
        // decoder checks the pixel size before it allocates.
        const std::expected<QByteArray, QString> bytes =
            ImageEditorProjectFileIO::readFile(url, ImageLimits::maximumEncodedFileSize);
        // A failed read is turned into a decode error of kind unrecognized, so both failures take
        // one path and the reader's own message is dropped.
        std::expected<QImage, ImageCodecError> decoded =
            bytes ? ImageCodecs::decode(*bytes) : std::unexpected(ImageCodecError::unrecognized());
        // A decode can succeed and still give a null image; that case skips the memory check below
        // and ends in the general failure.
        if (decoded && !decoded->isNull())
            return replaceSmartObjectContents(viewModel, PlatformImage(std::move(*decoded)),
                                              QFileInfo(url.toLocalFile()).fileName(), sourceIDs);
        if (!decoded && decoded.error().kind == ImageCodecError::Kind::outOfMemory) {
            setStatus(viewModel, "imageEditor.status.imageReadOutOfMemory");
            return Result::failed;
        }
    }
    setStatus(viewModel, "imageEditor.status.layerSmartObjectReplaceFailed");
    return Result::failed;
}

ImageEditorSmartObjectReplacementResult replaceSelectedSmartObjectContentsFromFile(ImageEditorViewModel& viewModel,
                                                                                   const QUrl& url)
{
    // With no suitable layer targeted the set is empty; the file is still read first, and
    // replaceSmartObjectContents then refuses.
    return replaceSmartObjectContentsFromFile(viewModel, url, selectedSmartObjectReplacementSourceIDs(viewModel));
}

ImageEditorSmartObjectReplacementResult replaceSmartObjectContents(ImageEditorViewModel& viewModel,
                                                                   const PlatformImage& image,
                                                                   const QString& sourceName,
                                                                   const std::set<QUuid>& sourceIDs)
{
    if (sourceIDs.empty()) {
        setStatus(viewModel, "imageEditor.status.smartObjectReplaceNeedsSmartObject");
        return Result::failed;
    }
    const PlatformImage copy = sRGBBitmapCopy(image);
    if (!hasPositiveSize(copy)) {
        setStatus(viewModel, "imageEditor.status.layerSmartObjectReplaceFailed");
        return Result::failed;
    }
    const QString displayName = ImageEditorLayerFileImportPolicy::displayName(sourceName);
    // Encoded once and compared with every instance. If encoding fails, no source can be shown to
    // match, so all of them count as changing.
    const std::optional<QByteArray> png = pngData(copy);
    std::set<QUuid> changing;
    // With sources A and B given and A already showing this image under this name, only B is
    // rewritten.
    for (const QUuid& sourceID : sourceIDs) {
        if (!smartObjectInstancesMatch(viewModel, sourceID, copy, png, displayName))
            changing.insert(sourceID);
    }
    if (changing.empty()) {
        setStatus(viewModel, "imageEditor.status.layerSmartObjectContentsUnchanged");
        return Result::unchanged;
    }
    ImageEditorEdit edit(viewModel);
    qint64 count = 0;
    ImageEditorDocument& document = edit.document();
    // Layers are read by index and opened through edit(i) only when they carry a changing source;
    // the others are left as they are.
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
        const auto* smartObject = document.layers[i].kind.get<ImageEditorLayerKind::SmartObject>();
        if (!smartObject || !changing.contains(smartObject->content.sourceID))
            continue;
        // A copy, because `smartObject` points into the layer whose kind is overwritten below, and
        // the source id must survive that.
        const std::optional<ImageEditorSmartObjectContent> content = smartObject->content;
        ImageEditorLayer& layer = document.layers.edit(i);
        // Only the source changes: the new image shows in the old frame.
        layer.image = copy;
        // Keeping the source id keeps the instances linked, so a later replacement finds them all
        // again. The original size follows the new image, while the frame does not.
        layer.kind =
            ImageEditorLayerKind::SmartObject{ImageEditorSmartObjectContent{displayName, copy.size, content->sourceID}};
        ++count;
    }
    viewModel.readouts.isEditingLayerMask = false;
    // The count is of layers, not sources: one source shown by three layers reports 3.
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.layerSmartObjectReplace")),
                count < 2 ? L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectReplaced"), displayName)
                          : L10n::format(QStringLiteral("imageEditor.status.layerSmartObjectInstancesReplaced"), count,
                                         displayName));
    return Result::changed;
}

bool smartObjectInstancesMatch(const ImageEditorViewModel& viewModel, const QUuid& sourceID, const PlatformImage& image,
                               const std::optional<QByteArray>& pngData, const QString& displayName)
{
    // Without bytes equality cannot be proved, and false makes the caller replace rather than
    // skip.
    if (!pngData)
        return false;
    bool anyInstance = false;
    for (const ImageEditorLayer& layer : viewModel.document.get().layers) {
        const std::optional<ImageEditorSmartObjectContent> content = layer.smartObjectContent();
        if (!content || content->sourceID != sourceID)
            continue;
        anyInstance = true;
        // The cheap comparisons come first, since the pixel check encodes each instance as PNG.
        // One differing instance settles it for the whole source, and the caller then rewrites all
        // its instances.
        if (content->sourceName != displayName || content->originalSize != image.size || layer.image.size != image.size)
            return false;
        // Qualified because the parameter `pngData` hides the function of that name.
        const std::optional<QByteArray> instancePNG = nilt::pngData(layer.image);
        if (!instancePNG || *instancePNG != *pngData)
            return false;
    }
    return anyInstance;
}

} // namespace nilt
