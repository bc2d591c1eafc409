#include "ui/app/NiltEditorWindow.h"

#include <QPalette>
#include <QWidget>

namespace nilt {

NiltEditorWindow::NiltEditorWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("nilt-editor-window"));
    auto* workspace = new QWidget(this);
    workspace->setObjectName(QStringLiteral("image-editor-workspace"));
    workspace->setAutoFillBackground(true);
    QPalette palette = workspace->palette();
    palette.setColor(QPalette::Window, QColor(0x1E, 0x1F, 0x22));
    workspace->setPalette(palette);
    setCentralWidget(workspace);
    resize(1280, 800);
}

} // namespace nilt
