#pragma once

#include "project/ImageEditorProjectContentCheckpoint.h"
#include "project/ImageEditorProjectSaveMetadata.h"

#include <QByteArray>

#include <optional>

namespace nilt {

// A window's saved baseline: the bytes of the document as last saved or
// opened, with what the unsaved-changes check compares. `metadata` and
// `contentCheckpoint` are present only with `data`; the empty state (the
// default) has none of the three.
struct ImageEditorProjectSaveState {
    std::optional<QByteArray> data;
    std::optional<ImageEditorProjectSaveMetadata> metadata;
    std::optional<ImageEditorProjectContentCheckpoint> contentCheckpoint;
};

} // namespace nilt
