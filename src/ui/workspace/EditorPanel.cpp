/*
 * Stacks an optional title bar and the given content in a column, with the bar running edge to
 * edge and the content inset by 10.
 */
#include "ui/workspace/EditorPanel.h"

#include "ui/workspace/EditorFonts.h"
#include "workspace/ImageEditorTheme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nilt {

EditorPanel::EditorPanel(const QString& title, bool showsTitle, QWidget* content, QWidget* parent)
    : QWidget(parent),
      content_(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    if (showsTitle) {
        titleBar_ = new QLabel(title, this);
        titleBar_->setFont(editorSystemFont(13, QFont::Bold));
        titleBar_->setContentsMargins(10, 8, 10, 8);
        titleBar_->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        // Without this the label would not paint the Window colour set below.
        titleBar_->setAutoFillBackground(true);
        QPalette palette = titleBar_->palette();
        palette.setColor(QPalette::Window, ImageEditorTheme::qColor(ImageEditorTheme::sidebarBackground()));
        palette.setColor(QPalette::WindowText, Qt::white);
        titleBar_->setPalette(palette);
        column->addWidget(titleBar_);
    }
    auto* padded = new QVBoxLayout;
    padded->setContentsMargins(10, 0, 10, 10);
    padded->addWidget(content_);
    // `padded` belongs to no widget until it joins `column`; this is the step that makes content_
    // a child of the panel.
    column->addLayout(padded);
    // Takes up the spare height, so title and content stay at the top.
    column->addStretch(1);
}

} // namespace nilt
