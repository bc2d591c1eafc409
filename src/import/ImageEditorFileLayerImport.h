#pragma once

#include <QList>
#include <QPointF>
#include <QUrl>

namespace nilt {

class ImageEditorViewModel;

// Files dropped on the canvas become new pixel layers centred on the drop
// point, above the selected layer, in one undo step. Only local files are
// read: a URL of any other scheme (http, ftp, a network share's smb) is
// passed over, so a drop never makes the editor fetch anything. Answers
// whether at least one file became a layer; a drop of nothing readable
// leaves the document and its history alone.
bool importFilesAsLayers(ImageEditorViewModel& viewModel, const QList<QUrl>& urls, QPointF canvasPoint);

} // namespace nilt
