#include "input/ImageEditorCanvasDragValue.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt {

void ImageEditorView::handleCanvasDragChanged(const ImageEditorCanvasDragValue&, QSizeF) {}

} // namespace nilt
