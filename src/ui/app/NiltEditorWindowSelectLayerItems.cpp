#include "ui/app/NiltEditorWindow.h"

#include <QMenu>

namespace nilt {

void NiltEditorWindow::populateSelectLayerItems(QMenu* menu)
{
    (void)menu;
}

} // namespace nilt
