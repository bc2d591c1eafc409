#include "ui/app/NiltEditorWindow.h"

#include <QMenu>

namespace nilt {

void NiltEditorWindow::populateLayerTransformItems(QMenu* menu)
{
    (void)menu;
}

} // namespace nilt
