#pragma once

#include "document/figma/NiltFigmaVariableBinding.h"

#include <QString>

#include <vector>

class QClipboard;

namespace nilt {

class ImageEditorViewModel;

// The variable bindings of every selected layer (the selected set, else the
// one selected layer), in document order, each binding identity once.
[[nodiscard]] std::vector<NiltFigmaVariableBinding>
selectedLayersNiltFigmaVariableBindings(const ImageEditorViewModel& viewModel);

// The variable id of one binding, trimmed, as plain text on the clipboard,
// with a status naming the field. Nothing for an id that trims to nothing:
// the clipboard keeps what it held. `clipboard` defaults to the
// application's.
void copyFigmaVariable(ImageEditorViewModel& viewModel, const QString& name, const QString& value,
                       QClipboard* clipboard = nullptr);
// The ids of every binding of the selection, one a line. Nothing when none.
void copyFigmaVariables(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

} // namespace nilt
