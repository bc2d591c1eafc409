/*
 * Gives a format's file extension, where only jpeg departs from its stored name, and tells whether
 * the slice preset list holds it.
 */
#include "document/export/ImageEditorExportFormat.h"

#include <algorithm>

namespace nilt {

QString fileExtension(ImageEditorExportFormat format)
{
    if (format == ImageEditorExportFormat::jpeg)
        return QStringLiteral("jpg");
    return toString(format);
}

bool isSupportedFormat(ImageEditorExportFormat format)
{
    return std::ranges::find(sliceExportPresetSupportedFormats, format) != sliceExportPresetSupportedFormats.end();
}

} // namespace nilt
