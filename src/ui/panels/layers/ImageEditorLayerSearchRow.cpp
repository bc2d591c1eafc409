#include "ui/panels/layers/ImageEditorLayerSearchRow.h"

namespace nilt {

ImageEditorLayerSearchRow::ImageEditorLayerSearchRow(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
{
}

void ImageEditorLayerSearchRow::refresh() {}

} // namespace nilt
