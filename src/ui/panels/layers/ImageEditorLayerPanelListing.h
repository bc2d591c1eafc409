#pragma once

#include <QUuid>

#include <vector>

namespace nilt {

class ImageEditorView;

// The ids of the layers the window's layers panel lists, top row first:
// what the rows, the action bar's up and down and the row menu's order items
// step over. Kept until the document or the panel's filter changes.
[[nodiscard]] std::vector<QUuid> filteredLayerIDs(const ImageEditorView& editorView);

} // namespace nilt
