#include "ui/panels/ImageEditorStatusReadouts.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QHBoxLayout>
#include <QLabel>

namespace nilt {

ImageEditorStatusReadouts::ImageEditorStatusReadouts(ImageEditorView& editorView, QWidget* parent)
    : QWidget(parent)
    , editorView_(editorView)
    , status_(new QLabel(this))
{
    setObjectName(QStringLiteral("image-editor-status-readouts"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    status_->setObjectName(QStringLiteral("image-editor-status-text"));
    status_->setTextFormat(Qt::PlainText);
    row->addWidget(status_, 1);
    refresh();
}

void ImageEditorStatusReadouts::refresh()
{
    status_->setText(editorView_.viewModel().workspace.statusText.get());
}

} // namespace nilt
