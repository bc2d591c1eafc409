#pragma once

#include "project/ImageEditorProjectContentCheckpoint.h"
#include "project/ImageEditorProjectDocumentWriting.h"
#include "project/ImageEditorProjectSaveMetadata.h"

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Makes the current editor state the saved baseline against which unsaved
// changes are judged: the encoded project bytes, with the save metadata and
// the content checkpoint beside them when they can be made. When the
// document cannot be built or encoded the empty save state is stored, so
// that every later check answers "changed". Nothing is reported.
void recordSavedBaseline(ImageEditorViewModel& viewModel);
void recordSavedBaseline(ImageEditorViewModel& viewModel, const ImageEditorProjectImageEncoder& imageEncoder);

// The baseline parts of a project record that was built and encoded: the
// metadata and the checkpoint, each absent when it cannot be made.
struct ImageEditorProjectBaselineParts {
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
};
[[nodiscard]] ImageEditorProjectBaselineParts makeBaselineParts(const ImageEditorProjectDocument& project);

} // namespace nilt
