#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

namespace nilt {

// What a tool drag or a pending pen path will produce, before the view model
// commits anything: the pen path with its next segment, the handles of an
// anchor conversion, the selected path shape's anchors, the line of a
// gradient or patch drag and the box of a marquee, crop, text or shape drag.
// The crop box itself is the crop overlay's, drawn right above this one.
class ImageEditorToolPreviewOverlay final : public ImageEditorCanvasOverlay {
public:
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;
};

} // namespace nilt
