#pragma once

#include "document/ImageEditorLayer.h"
#include "platform/EnumNames.h"
#include "platform/FileWriteLinks.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <array>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

namespace nilt {

class ImageEditorViewModel;

// The smart object commands of a layer row, in the order the row lists them.
enum class ImageEditorSmartObjectContextAction {
    convert,
    newViaCopy,
    replaceContents,
    exportSourcePNG,
    makeUnique,
    resetTransform
};

template <>
struct EnumNames<ImageEditorSmartObjectContextAction> {
    static constexpr std::array<std::string_view, 6> names{"convert",         "newViaCopy", "replaceContents",
                                                           "exportSourcePNG", "makeUnique", "resetTransform"};
};

[[nodiscard]] QString titleKey(ImageEditorSmartObjectContextAction action);
[[nodiscard]] QString symbolName(ImageEditorSmartObjectContextAction action);

// The file steps a row action hands to its caller (the window's panels):
// the sources whose contents to replace, and the source image with a
// suggested file name to save (encoded only once a file is chosen, off the
// main thread).
using ImageEditorSmartObjectReplaceContentsHandler = std::function<void(const std::set<QUuid>&)>;
using ImageEditorSmartObjectExportSourcePNGHandler = std::function<void(const PlatformImage&, const QString&)>;

// For the row's context layers: the whole selection when the row is part of
// it, else the row's layer alone.
[[nodiscard]] bool isSmartObjectContextActionEnabled(const ImageEditorViewModel& viewModel,
                                                     ImageEditorSmartObjectContextAction action, const QUuid& layerID);
// Selects the row's layer when it is outside the selection, then acts on the
// same layers the test looked at. A disabled action changes nothing, not
// even the status, and gives false.
bool performSmartObjectContextAction(ImageEditorViewModel& viewModel, ImageEditorSmartObjectContextAction action,
                                     const QUuid& layerID,
                                     const ImageEditorSmartObjectReplaceContentsHandler& replaceContents,
                                     const ImageEditorSmartObjectExportSourcePNGHandler& exportSourcePNG);

namespace ImageEditorSmartObjectSourcePNGExportPolicy {

// The source's file name without blanks or extension, "smart-object" when
// nothing is left, with ".png".
[[nodiscard]] QString suggestedFileName(const QString& sourceName);
// A local file whose extension is png in any case.
[[nodiscard]] bool acceptsDestination(const QUrl& url);

} // namespace ImageEditorSmartObjectSourcePNGExportPolicy

// The one smart object of a set of exactly one id, else nothing.
[[nodiscard]] std::optional<ImageEditorLayer> smartObjectSourcePNGExportLayer(const ImageEditorViewModel& viewModel,
                                                                              const std::set<QUuid>& layerIDs);
[[nodiscard]] std::optional<ImageEditorLayer> smartObjectSourcePNGExportLayer(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canExportSmartObjectSourcePNG(const ImageEditorViewModel& viewModel,
                                                 const std::set<QUuid>& layerIDs);
[[nodiscard]] bool canExportSmartObjectSourcePNG(const ImageEditorViewModel& viewModel);
[[nodiscard]] std::optional<QString> smartObjectSourcePNGSuggestedFileName(const ImageEditorViewModel& viewModel);

struct ImageEditorSmartObjectSourcePNG {
    PlatformImage image;
    QString suggestedFileName;
};
// What the export command saves; without it the status says the export
// failed.
[[nodiscard]] std::optional<ImageEditorSmartObjectSourcePNG>
smartObjectSourcePNGForExport(ImageEditorViewModel& viewModel);

// Writes the bytes; the error is a description for the status line. Called
// on the worker that encodes, so it touches nothing of the window. None
// writes the file itself, its place decided as the export starts (the name
// chosen, whatever stands at its path once the bytes are made), with a
// link at the path written through or refused as `links` says.
using ImageEditorSmartObjectSourcePNGWriter =
    std::function<std::expected<void, QString>(const QByteArray&, const QUrl&)>;
// The atomic file writer of the project files: none, as above.
[[nodiscard]] ImageEditorSmartObjectSourcePNGWriter defaultSmartObjectSourcePNGWriter();

// Hears once whether the file was written: at once when refused, else once
// the export has landed.
using ImageEditorSmartObjectSourcePNGCompletion = std::function<void(bool written)>;

// Writes the targeted smart object's source to `url` (no panel).
bool exportSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const QUrl& url,
                                const ImageEditorSmartObjectSourcePNGWriter& writer,
                                ImageEditorSmartObjectSourcePNGCompletion completion = {},
                                FileWriteLinks links = FileWriteLinks::writeThrough);
// Encodes the image and writes it to an accepted destination as export work
// (in the window, on a worker while the status says what is exported); the
// outcome lands in the status line and the document is never touched. The
// answer is the outcome when known on return, true while under way, false
// when refused (a bad destination, or other work running).
bool writeSmartObjectSourcePNG(ImageEditorViewModel& viewModel, const PlatformImage& image, const QUrl& url,
                               const ImageEditorSmartObjectSourcePNGWriter& writer,
                               ImageEditorSmartObjectSourcePNGCompletion completion = {},
                               FileWriteLinks links = FileWriteLinks::writeThrough);

} // namespace nilt
