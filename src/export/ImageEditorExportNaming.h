#pragma once

#include "document/export/ImageEditorExportRecords.h"
#include "document/export/ImageEditorExportSettings.h"

#include <QString>

#include <set>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// Name cleaning: control characters, "/", "\" and ":" removed, white space
// trimmed; the suffix form keeps at most 40 characters.
[[nodiscard]] QString sanitizedExportNameComponent(const QString& text);
[[nodiscard]] QString sanitizedExportSuffix(const QString& text);

// The scale as file names write it, "x" included: 2x, 1.50x, 0.25x.
[[nodiscard]] QString exportScaleFilenameLabel(double scale);
// The short scale text of the export panel and the slices panel: 1, 1.5,
// 0.25, 3 for 2.996.
[[nodiscard]] QString exportScaleDisplayText(double scale);

// The scales one export of these settings writes, ascending; only 1 for
// PDF, SVG and PSD.
[[nodiscard]] std::vector<double> exportScales(const ImageEditorExportSettings& settings);

// `name`, or the first "stem-N.ext" (N = 2, 3, ...) whose lower-cased form
// is not in `used`; the chosen name's lower-cased form is added.
[[nodiscard]] QString uniqueExportFilename(const QString& name, std::set<QString>& used);

// The document's source name without its last extension, trimmed; "image"
// when nothing is left.
[[nodiscard]] QString exportSourceBaseName(const ImageEditorViewModel& viewModel);

[[nodiscard]] QString exportFilename(const ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                                     bool includeScale, double scale);
// One name per scale of the normalised settings, labelled when there are
// several.
[[nodiscard]] std::vector<QString> exportFilenames(const ImageEditorViewModel& viewModel,
                                                   const ImageEditorExportSettings& settings);
// The file of one scale of a save-panel batch, beside the chosen file:
// the chosen name's stem, "@", the label, the format's extension.
[[nodiscard]] QString exportBatchFilename(const QString& chosenName, ImageEditorExportFormat format, double scale);

[[nodiscard]] std::vector<ImageEditorLayerCompExportVariant>
layerCompExportVariants(const ImageEditorViewModel& viewModel, ImageEditorExportFormat format,
                        ImageEditorLayerCompExportScope scope);
[[nodiscard]] QString layerCompPDFFilename(const ImageEditorViewModel& viewModel,
                                           ImageEditorLayerCompExportScope scope);

// The one normalisation every export applies to a copy of its settings:
// scale, batch scales and quality into range, vector and layered formats
// to the composite at scale 1, PDF at scale 1, and scopes the document
// cannot serve replaced.
[[nodiscard]] ImageEditorExportSettings normalizedExportSettings(const ImageEditorViewModel& viewModel,
                                                                 ImageEditorExportSettings settings);

} // namespace nilt
