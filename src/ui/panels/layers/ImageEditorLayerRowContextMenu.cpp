#include "ui/panels/layers/ImageEditorLayerRowContextMenu.h"

#include <QMenu>

namespace nilt {

void populateLayerRowContextMenu(ImageEditorView&, QMenu&, const QUuid&) {}

} // namespace nilt
