#pragma once

#include "document/ImageEditorDocument.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// The window's document becomes a file the external-open coordinator has
// just decoded. Each install resets the editing state around the new
// document, notes one history entry and a status, and records the saved
// baseline last, so that the freshly opened file counts as unchanged. They
// cannot fail. Main thread only.

// A decoded PSD, layered or (when `flattened`) as one image, with the
// compatibility report the codec wrote; the report opens by itself only when
// it lists issues, but stays available for the report command either way.
// The status of a flattened open says why, given `flattenedReason`.
void installOpenedPSDDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document, bool flattened,
                              std::optional<ImageEditorPSDCompatibilityReport> report,
                              const QString& flattenedReason = {});
void installOpenedImageDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document);
void installOpenedEditableSVGDocument(ImageEditorViewModel& viewModel, ImageEditorDocument document);

// What every opened document starts with: no project file, no undo or redo,
// a history snapshot for each of the document's entries, the move tool, the
// composite channel and no mask editing or preview.
void resetForOpenedDocument(ImageEditorViewModel& viewModel);

// The same reset without forgetting the project file, for a caller that has
// already decided the window's file.
void resetForOpenedDocumentKeepingProjectURL(ImageEditorViewModel& viewModel);

} // namespace nilt
