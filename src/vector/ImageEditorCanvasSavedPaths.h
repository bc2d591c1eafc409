#pragma once

#include "document/vector/ImageEditorSavedPath.h"

#include <QPointF>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// One anchor of the selected saved path as the canvas marks it.
struct ImageEditorSavedPathAnchorOverlayItem {
    qsizetype subpathIndex = 0;
    qsizetype anchorIndex = 0;
    QPointF point;
    std::optional<QPointF> inControl;
    std::optional<QPointF> outControl;
};

// The saved paths the canvas outlines: none while extras are hidden,
// otherwise each that is visible or selected, in document order. The
// selected one is outlined even when it is hidden.
std::vector<ImageEditorSavedPath> canvasSavedPaths(const ImageEditorViewModel& viewModel);

// Every anchor of the selected saved path, subpath by subpath; empty while
// extras are hidden or no saved path is selected.
std::vector<ImageEditorSavedPathAnchorOverlayItem> savedPathAnchorOverlayItems(const ImageEditorViewModel& viewModel);

} // namespace nilt
