#pragma once

#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <set>

namespace nilt {

class ImageEditorViewModel;

// Embedded smart objects: a raster image held inside the document, shown by
// every layer that carries its source id. Placing one adds a new source;
// replacing contents changes a source in all its instances at once.

enum class ImageEditorSmartObjectReplacementResult { changed, unchanged, failed };

// An image every instance already shows is not a failure.
[[nodiscard]] constexpr bool succeeded(ImageEditorSmartObjectReplacementResult result)
{
    return result != ImageEditorSmartObjectReplacementResult::failed;
}

// A raster file as a new smart object fitted into the canvas (never
// enlarged), on top of the stack. Reports "placeEmbeddedSmartObject" with the
// display name, or "placeEmbeddedSmartObjectFailed" for an SVG, an
// unsupported or unreadable file, without touching the document.
bool placeEmbeddedSmartObject(ImageEditorViewModel& viewModel, const QUrl& url);
// The image as a new smart object named after `sourceName`, fitted into the
// canvas at the top of the root level and selected alone; the document
// selection goes without a history entry. Gives the display name, or nothing
// (and no status) for an empty image. The caller sets the status.
std::optional<QString> insertEmbeddedSmartObjectLayer(ImageEditorViewModel& viewModel, const PlatformImage& image,
                                                      const QString& sourceName, const QString& historyTitle);

// The raster file's image as the new contents of the sources, under the
// file's name; "layerSmartObjectReplaceFailed" for anything else.
ImageEditorSmartObjectReplacementResult
replaceSmartObjectContentsFromFile(ImageEditorViewModel& viewModel, const QUrl& url, const std::set<QUuid>& sourceIDs);
ImageEditorSmartObjectReplacementResult replaceSelectedSmartObjectContentsFromFile(ImageEditorViewModel& viewModel,
                                                                                   const QUrl& url);
// Every instance of each source shows the image inside its own frame; the
// frames, masks, styles and names stay. Sources already showing exactly
// this image under this name are left out; with none left the result is
// `unchanged` and no undo step is made.
ImageEditorSmartObjectReplacementResult replaceSmartObjectContents(ImageEditorViewModel& viewModel,
                                                                   const PlatformImage& image,
                                                                   const QString& sourceName,
                                                                   const std::set<QUuid>& sourceIDs);
// Whether every instance of the source already shows `image` (whose PNG
// bytes are `pngData`) under `displayName`; false without instances or bytes.
[[nodiscard]] bool smartObjectInstancesMatch(const ImageEditorViewModel& viewModel, const QUuid& sourceID,
                                             const PlatformImage& image, const std::optional<QByteArray>& pngData,
                                             const QString& displayName);

} // namespace nilt
