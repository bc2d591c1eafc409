#include "ui/panels/layers/ImageEditorLayerActionBar.h"

namespace nilt {

ImageEditorLayerActionBar::ImageEditorLayerActionBar(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
}

void ImageEditorLayerActionBar::refresh() {}

} // namespace nilt
