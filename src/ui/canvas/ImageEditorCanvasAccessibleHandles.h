#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace nilt {

// Invisible children of the canvas surface that stand for its painted
// handles: each carries the handle's identifier as its object name and its
// label as its accessible name, sits over the handle and lets every pointer
// event through to the canvas.
class ImageEditorCanvasAccessibleHandles {
public:
    explicit ImageEditorCanvasAccessibleHandles(QWidget& surface);

    // Brings the children in line with `handles`; nothing is touched when
    // they already match.
    void sync(const std::vector<ImageEditorCanvasAccessibleHandle>& handles);

private:
    QWidget& surface_;
    std::vector<ImageEditorCanvasAccessibleHandle> shown_;
    std::vector<QPointer<QWidget>> widgets_;
};

} // namespace nilt
