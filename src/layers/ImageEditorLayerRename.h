#pragma once

#include <QString>
#include <QUuid>

namespace nilt {

class ImageEditorViewModel;

// Renames a layer to the name trimmed of white space and line breaks, as one
// undo step with its history entry. An empty name is refused with
// "layerNameInvalid"; the layer's own name changes nothing, silently. True
// when the name changed. No lock is asked: a locked layer can be renamed.
bool renameLayer(ImageEditorViewModel& viewModel, const QUuid& layerID, const QString& name);
// The document's selected layer (the primary one when several are
// selected); nothing without one.
void renameSelectedLayer(ImageEditorViewModel& viewModel, const QString& name);

} // namespace nilt
