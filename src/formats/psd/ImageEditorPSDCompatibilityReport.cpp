/*
 * Chooses the text keys a report is shown with, from its stored colour mode number and the source
 * of its figures. It returns keys, not localised text.
 */
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"

namespace nilt {

QString ImageEditorPSDCompatibilityReport::colorModeTitleKey() const
{
    // Stands for every number without a case, such as 5, 6 or a negative one, so a key always
    // results.
    const char* name = "unknown";
    switch (colorMode) {
    case 0:
        name = "bitmap";
        break;
    case 1:
        name = "grayscale";
        break;
    case 2:
        name = "indexed";
        break;
    case 3:
        name = "rgb";
        break;
    case 4:
        name = "cmyk";
        break;
    case 7:
        name = "multichannel";
        break;
    case 8:
        name = "duotone";
        break;
    case 9:
        name = "lab";
        break;
    default:
        break;
    }
    // Mode 3 gives "imageEditor.psd.compatibility.colorMode.rgb".
    return QStringLiteral("imageEditor.psd.compatibility.colorMode.") + QLatin1String(name);
}

std::optional<QString> ImageEditorPSDCompatibilityReport::flattenedMetadataNoticeKey() const
{
    if (metadataSource != ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy)
        return std::nullopt;
    return QStringLiteral("imageEditor.psd.compatibility.flattenedMetadataNotice");
}

} // namespace nilt
