#include "ui/panels/layers/ImageEditorLayerAdvancedControls.h"

namespace nilt {

ImageEditorLayerAdvancedControls::ImageEditorLayerAdvancedControls(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
}

void ImageEditorLayerAdvancedControls::refresh() {}

} // namespace nilt
