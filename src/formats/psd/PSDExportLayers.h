#pragma once

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDCodecError.h"
#include "formats/psd/PSDExportLayer.h"

#include <QSize>

#include <expected>
#include <optional>
#include <vector>

// Which layer records a document becomes. Pure; any thread that may render.
namespace nilt::ImageEditorPSDCodec {

// The record of one layer that is not a group, adjustment or filter layer:
// its pixels over its bounds on the canvas, its masks, fills, stroke and
// text. Nothing when no pixel of it lies on the canvas; imageEncodingFailed
// when its pixels cannot be captured.
[[nodiscard]] std::expected<std::optional<PSDExportLayer>, ImageEditorPSDCodecError>
exportLayer(const ImageEditorLayer& layer, const ImageEditorDocument& document, QSize canvas);

// The records of the whole document, top-most first: a group is its folder
// record, its members (top first), then the "</Layer group>" divider.
// Adjustment and filter layers leave no record. Layers no walk from the top
// reaches (a group ID naming a layer that is not a group) follow at the end.
// Groups are walked with an explicit stack, so nesting depth costs no
// recursion. unsupportedDocument for more records than a file can hold.
[[nodiscard]] std::expected<std::vector<PSDExportLayer>, ImageEditorPSDCodecError>
exportLayers(const ImageEditorDocument& document, QSize canvas);

} // namespace nilt::ImageEditorPSDCodec
