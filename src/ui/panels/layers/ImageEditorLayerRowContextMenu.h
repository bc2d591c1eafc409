#pragma once

#include <QUuid>

class QMenu;

namespace nilt {

class ImageEditorView;

// Fills the context menu of one layer row. Its commands act on the clicked
// layer's context: the whole selection when the clicked layer is selected,
// else the clicked layer alone.
void populateLayerRowContextMenu(ImageEditorView& editorView, QMenu& menu, const QUuid& clickedLayerID);

} // namespace nilt
