#pragma once

#include "formats/svg/NiltEditableSVGImport.h"
#include "platform/PlatformImage.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>
#include <variant>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What an imported file becomes: a pixel layer, or a shape layer made by the
// editable SVG importer.
enum class ImageEditorLayerFileImportKind { rasterImage, editableSVG };

namespace ImageEditorLayerFileImportPolicy {

// By the lower-cased extension of a local file alone; nothing for any other
// URL or extension. The content is judged only when the file is read.
[[nodiscard]] std::optional<ImageEditorLayerFileImportKind> kind(const QUrl& url);
// The source name without its blanks and last extension; the localised
// fallback name when nothing is left.
[[nodiscard]] QString displayName(const QString& sourceName);
// `size` (each side at least 1) centred on `center`.
[[nodiscard]] QRectF centeredFrame(QSizeF size, QPointF center);

// The list unchanged when every URL is a local file of an importable kind;
// nothing for an empty list or when any one is not: a batch is taken whole
// or not at all.
[[nodiscard]] std::optional<QList<QUrl>> importableFileURLs(const QList<QUrl>& urls);

inline constexpr double batchSpacing = 16;
// A batch laid out as one row centred on `center`, first item leftmost,
// `batchSpacing` apart, each centred vertically, unscaled (sides at least 1).
[[nodiscard]] std::vector<QRectF> batchFrames(const std::vector<QSizeF>& sizes, QPointF center);

} // namespace ImageEditorLayerFileImportPolicy

namespace ImageEditorFilePanelImportPolicy {

// The open panel's filter for files to import as layers: the raster kinds,
// SVG, and link files that open the Figma import.
[[nodiscard]] QStringList nameFilters();

} // namespace ImageEditorFilePanelImportPolicy

namespace ImageEditorEmbeddedSmartObjectFilePolicy {

// Only raster files embed: an SVG stays editable as a shape.
[[nodiscard]] bool canPlace(const QUrl& url);

} // namespace ImageEditorEmbeddedSmartObjectFilePolicy

namespace ImageEditorEmbeddedSmartObjectPlacementPolicy {

// The image fitted into the canvas, never enlarged, centred.
[[nodiscard]] QRectF fittedFrame(QSizeF imageSize, QSizeF canvasSize);

} // namespace ImageEditorEmbeddedSmartObjectPlacementPolicy

// `size` (each side at least 1) centred on the document's canvas at its own
// size: a larger image overhangs the canvas evenly.
[[nodiscard]] QRectF canvasCenteredFrame(QSizeF size, QSizeF canvasSize);
[[nodiscard]] QRectF canvasCenteredFrame(const ImageEditorViewModel& viewModel, QSizeF size);

// One file read and checked, ready to become a layer. `sourceName` is the
// file's name with its extension.
struct ImageEditorPreparedRasterImport {
    QString sourceName;
    PlatformImage image; // sRGB working bitmap, both sides positive
};
struct ImageEditorPreparedSVGImport {
    QString sourceName;
    NiltEditableSVGImport imported;
};
using ImageEditorPreparedLayerFileImport = std::variant<ImageEditorPreparedRasterImport, ImageEditorPreparedSVGImport>;

// Reads one regular file for import without touching the document; on
// failure the status says why ("layerImportFailed", or
// "editableSVGImportFailed" for an SVG the importer refuses).
[[nodiscard]] std::optional<ImageEditorPreparedLayerFileImport> prepareLayerFileImport(ImageEditorViewModel& viewModel,
                                                                                       const QUrl& url);

} // namespace nilt
