#include "import/ImageEditorColorLookupCubeImport.h"

#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "platform/L10n.h"

#include <QFileInfo>
#include <QUrl>

namespace nilt {

std::expected<ImageEditorColorLookupCube, QString> readColorLookupCube(const QString& path)
{
    // The text limit is in characters; UTF-8 takes at least one byte each,
    // so a file over four bytes a character could never pass the parser.
    const qint64 maximumBytes = qint64(ImageEditorColorLookupCube::maximumTextLength) * 4;
    std::expected<QByteArray, QString> bytes =
        ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(path), maximumBytes);
    if (!bytes)
        return std::unexpected(bytes.error());
    const QString text = QString::fromUtf8(*bytes);
    std::optional<ImageEditorColorLookupCube> cube =
        ImageEditorColorLookupCube::parse(text, QFileInfo(path).completeBaseName());
    if (!cube)
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.status.colorLookupCubeImportFailed")));
    return *std::move(cube);
}

bool finishColorLookupCubeImport(ImageEditorViewModel& viewModel,
                                 const std::expected<ImageEditorColorLookupCube, QString>& result)
{
    if (!result) {
        setStatus(viewModel, "imageEditor.status.colorLookupCubeImportFailed");
        return false;
    }
    ImageEditorAdjustmentControlsState& controls = viewModel.adjustmentControls;
    controls.selectedAdjustment = ImageEditorAdjustment::colorLookup;
    controls.colorLookupPreset = ImageEditorColorLookupPreset::customCube;
    controls.colorLookupCube = *result;
    // The name comes from the file: an argument of the format, never the format.
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.colorLookupCubeImported"), result->name,
                                          result->dimension));
    return true;
}

} // namespace nilt
