#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorLayerComp.h"
#include "document/ImageEditorSelection.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace nilt {

// What the unsaved-changes check compares cheaply: the document's light
// fields as compact JSON, with the parts that are compared as values kept
// beside them. Never written to a file.
struct ImageEditorProjectSaveMetadata {
    QByteArray fields;
    std::optional<ImageEditorSelection> selection;
    std::optional<ImageEditorSelection> savedSelection;
    std::vector<ImageEditorAlphaChannel> alphaChannels;
    std::optional<std::vector<ImageEditorLayerComp>> layerComps;

    friend bool operator==(const ImageEditorProjectSaveMetadata&, const ImageEditorProjectSaveMetadata&) = default;
};

} // namespace nilt
