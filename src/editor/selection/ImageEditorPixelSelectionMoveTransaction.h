#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>

namespace nilt {

// What the last step of a move of selected pixels wrote into the document.
struct ImageEditorPixelSelectionMovePreview {
    PlatformImage image;
    QRectF frame;
    std::optional<ImageEditorSelection> selection;
    double feather = 0;
};

// A move of selected pixels in progress: every step renders the move afresh
// from the document it started from, so the offset is always the total one.
struct ImageEditorPixelSelectionMoveTransaction {
    ImageEditorDocument originalDocument;
    QUuid layerID;
    PlatformImage originalImage;
    QSizeF delta;
    std::optional<ImageEditorPixelSelectionMovePreview> preview;
};

} // namespace nilt
