#pragma once

#include "document/ImageEditorDocument.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"
#include "formats/svg/NiltEditableSVGImport.h"
#include "platform/PlatformImage.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace nilt {

// How a file opened from outside is laid out as layers: the picture is an
// editable layer named after the file, selected, above a transparent locked
// background of the same size, so it never becomes the locked background.

// The name of the layer that holds a file's content: the file name trimmed,
// without its extension, trimmed again; the fallback name when that is empty.
QString importedLayerName(const QString& fileName);

namespace NiltExternalImageDocumentFactory {

[[nodiscard]] ImageEditorDocument makeDocument(const QString& fileName, const PlatformImage& image);

} // namespace NiltExternalImageDocumentFactory

// Turns SVG bytes into one editable shape, or nothing when it refuses them.
using NiltEditableSVGDocumentImporter = std::function<std::optional<NiltEditableSVGImport>(QByteArrayView)>;

namespace NiltExternalSVGDocumentFactory {

// The importer used when none is given.
NiltEditableSVGDocumentImporter defaultImporter();

// Nothing when the importer refuses the bytes, or when the drawing's
// declared size is not finite, not positive or beyond the image limits.
[[nodiscard]] std::optional<ImageEditorDocument> makeDocument(const QString& fileName, QByteArrayView data,
                                                              const NiltEditableSVGDocumentImporter& importer = {});
[[nodiscard]] std::optional<ImageEditorDocument> makeDocument(const QString& fileName,
                                                              const NiltEditableSVGImport& imported);

} // namespace NiltExternalSVGDocumentFactory

namespace NiltExternalPSDDocumentFactory {

// The report of a PSD opened from its flattened composite: the report read
// from the file with one flattened-fallback issue (never two), or, without
// one, a report made up from the composite's size.
[[nodiscard]] ImageEditorPSDCompatibilityReport
flattenedFallbackReport(const std::optional<ImageEditorPSDCompatibilityReport>& report, const PlatformImage& image);

} // namespace NiltExternalPSDDocumentFactory

} // namespace nilt
