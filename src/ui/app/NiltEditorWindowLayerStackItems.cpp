#include "ui/app/NiltEditorWindow.h"

#include <QMenu>

namespace nilt {

void NiltEditorWindow::populateLayerStackItems(QMenu* menu)
{
    (void)menu;
}

} // namespace nilt
