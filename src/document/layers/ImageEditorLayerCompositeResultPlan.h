#pragma once

#include "document/ImageEditorLayer.h"

#include <QUuid>

#include <vector>

namespace nilt {

// The list after several layers became one composite layer.
struct ImageEditorLayerCompositeResultPlan {
    std::vector<ImageEditorLayer> layers; // bottom first
    QUuid primarySelectionID;             // the composite layer
};

} // namespace nilt
