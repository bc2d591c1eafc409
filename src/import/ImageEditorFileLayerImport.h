#pragma once

#include "formats/svg/NiltEditableSVGImport.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Files chosen in the import panel or dropped on the canvas become new
// layers at the top of the stack, outside any group: raster files as pixel
// layers, SVG files as editable shapes. Only local files of an importable
// kind are taken, and the list is taken whole or not at all, so a drop never
// makes the editor fetch anything. Several files lie in one row centred on
// `center` (the canvas centre without one), the last on top and primary; one
// file is a single import. Every file is read before the document changes: a
// failure only reports in the status line.
bool importFilesAsLayers(ImageEditorViewModel& viewModel, const QList<QUrl>& urls,
                         std::optional<QPointF> center = std::nullopt);

// One file as one layer centred on `center`, or on the canvas at its natural
// size without one.
bool importImageAsLayer(ImageEditorViewModel& viewModel, const QUrl& url, std::optional<QPointF> center = std::nullopt);

// An SVG the editable importer accepted, as one shape layer named after its
// source.
void importEditableSVG(ImageEditorViewModel& viewModel, const NiltEditableSVGImport& imported,
                       const QString& sourceName, std::optional<QPointF> center = std::nullopt);

} // namespace nilt
