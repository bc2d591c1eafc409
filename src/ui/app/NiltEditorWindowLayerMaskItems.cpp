#include "ui/app/NiltEditorWindow.h"

#include <QMenu>

namespace nilt {

void NiltEditorWindow::populateLayerMaskItems(QMenu* menu)
{
    (void)menu;
}

} // namespace nilt
