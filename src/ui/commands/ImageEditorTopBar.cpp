#include "ui/commands/ImageEditorTopBar.h"

#include "workspace/ImageEditorTheme.h"

#include <QPainter>

namespace nilt {

ImageEditorTopBar::ImageEditorTopBar(ImageEditorView&, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("image-editor-top-bar"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ImageEditorTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ImageEditorTheme::qColor(ImageEditorTheme::sidebarBackground()));
}

} // namespace nilt
