#pragma once

#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

class QClipboard;

namespace nilt {

class ImageEditorViewModel;

// The link to a layer's Figma source node: its stored file link with the
// node id set to the layer's source id. Nothing when no layer has the id,
// the layer has no stored link, or the link is no valid Figma link.
[[nodiscard]] std::optional<QUrl> niltFigmaSourceNodeURL(const ImageEditorViewModel& viewModel, const QUuid& layerID);
// The same for the document's selected layer; nothing without one.
[[nodiscard]] std::optional<QUrl> selectedLayerNiltFigmaSourceNodeURL(const ImageEditorViewModel& viewModel);

// Puts the selected layer's source node link on the clipboard (the
// application's when null) and says so in the status text; false, with the
// failure status, when there is no link or it cannot be written.
bool copyNiltFigmaSourceURL(ImageEditorViewModel& viewModel, QClipboard* clipboard = nullptr);

// What opens a link outside the editor; true when it did.
using NiltFigmaURLOpener = std::function<bool(const QUrl&)>;

// Opens the selected layer's source node link with `opener` (the desktop's
// URL handler when empty) and reports the result in the status text.
bool openNiltFigmaSourceURL(ImageEditorViewModel& viewModel, const NiltFigmaURLOpener& opener = {});

} // namespace nilt
