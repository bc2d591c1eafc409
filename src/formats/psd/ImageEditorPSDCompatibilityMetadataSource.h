#pragma once

namespace nilt {

// Where a report's header figures come from: the PSD file itself, or the
// flattened image opened in its place.
enum class ImageEditorPSDCompatibilityMetadataSource {
    sourceDocument,
    flattenedWorkingCopy,
};

} // namespace nilt
