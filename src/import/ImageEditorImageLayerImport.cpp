/*
 * Brings an image already in memory into the document, either as a new centred layer or fitted
 * into the selection. Both ways name the layer through importedLayerName and hand the same success
 * status key on; insertPastedLayer and insertImageIntoSelection make the edit itself.
 */
#include "import/ImageEditorImageLayerImport.h"

#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorLayerFileImportPolicy.h"
#include "platform/L10n.h"
#include "selection/ImageEditorPasteIntoSelection.h"
#include "selection/ImageEditorSelectionClipboard.h"

namespace nilt {
namespace {

QString importedLayerName(const QString& sourceName)
{
    return L10n::format(QStringLiteral("imageEditor.layer.importedName"),
                        ImageEditorLayerFileImportPolicy::displayName(sourceName));
}

const QString importedStatusKey = QStringLiteral("imageEditor.status.layerImported");

} // namespace

bool importImageLayer(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& sourceName)
{
    // Written as negated comparisons so that a NaN side is refused too, which a test for `<= 0`
    // would let through.
    if (!(image.size.width() > 0) || !(image.size.height() > 0) || !image.hasBitmap()) {
        setStatus(viewModel, "imageEditor.status.layerImportFailed");
        return false;
    }
    const QSizeF canvas = viewModel.document.get().canvasSize;
    ImageEditorLayer layer = ImageEditorLayer::make(importedLayerName(sourceName), image.size);
    layer.image = image;
    // The frame is built around the canvas centre: an 800 × 600 canvas passes (400, 300).
    layer.frame =
        ImageEditorLayerFileImportPolicy::centeredFrame(image.size, QPointF(canvas.width() / 2, canvas.height() / 2));
    insertPastedLayer(viewModel, std::move(layer), QStringLiteral("imageEditor.history.layerImport"),
                      importedStatusKey);
    return true;
}

bool hasSelectionInsideCanvas(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection)
        return false;
    // A selection can exist and still miss the canvas, so both absent and empty bounds give false.
    // normalized() comes first because isEmpty() also holds for a rectangle with negative sides.
    const std::optional<QRectF> bounds = boundsInCanvas(*document.selection, document.canvasSize);
    return bounds && !bounds->normalized().isEmpty();
}

bool pasteImageIntoSelection(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& sourceName,
                             const QString& historyKey)
{
    return insertImageIntoSelection(viewModel, image, importedLayerName(sourceName), historyKey, importedStatusKey);
}

} // namespace nilt
