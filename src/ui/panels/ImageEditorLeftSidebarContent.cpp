/*
 * Names an empty widget and lets it grow in height while staying near its preferred width.
 */
#include "ui/panels/ImageEditorLeftSidebarContent.h"

namespace nilt {

ImageEditorLeftSidebarContent::ImageEditorLeftSidebarContent(ImageEditorView&, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("nilt-left-sidebar-content"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

} // namespace nilt
