#pragma once

#include "document/ImageEditorDocumentLayers.h"

#include <QUuid>

#include <vector>

namespace nilt {

// The list after several layers became one composite layer.
struct ImageEditorLayerCompositeResultPlan {
    ImageEditorDocumentLayers layers; // bottom first
    QUuid primarySelectionID; // the composite layer
};

} // namespace nilt
