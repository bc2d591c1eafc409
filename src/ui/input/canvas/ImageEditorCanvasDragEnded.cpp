#include "input/ImageEditorCanvasDragValue.h"
#include "ui/workspace/ImageEditorView.h"

namespace nilt {

void ImageEditorView::handleCanvasDragEnded(const ImageEditorCanvasDragValue&, QSizeF) {}

} // namespace nilt
