#pragma once

#include "app/NiltDocumentLoadingPresentation.h"
#include "platform/EnumNames.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <optional>

namespace nilt {

// What an openable file is, by its extension.
enum class NiltExternalDocumentKind { nativeProject, photoshop, image, editableSVG };

template <>
struct EnumNames<NiltExternalDocumentKind> {
    static constexpr std::array<std::string_view, 4> names{"nativeProject", "photoshop", "image", "editableSVG"};
};

// The constants and pure rules of opening files that come from outside.
namespace NiltExternalDocumentOpenPolicy {

// Files at least this large show the loading view at once.
inline constexpr qint64 largeDocumentByteThreshold = 12'582'912;
// Smaller files show it only when their open still runs after this delay,
// so quick opens never flash it.
inline constexpr std::chrono::milliseconds loadingPresentationDelay{180};

// The kind of a URL from its lower-cased path extension; nothing for an
// extension outside the table.
std::optional<NiltExternalDocumentKind> kind(const QUrl& url);
bool supports(const QUrl& url);
// A file URL whose extension is "webloc" in any case.
bool isWebLocationFile(const QUrl& url);
bool presentsLoadingImmediately(std::optional<qint64> fileSize);

// The loading view shows a file's merged image at most this many pixels a
// side: a larger one is scaled down (off the main thread) once.
inline constexpr int maximumLoadingPreviewSide = 2048;
// `image` as the loading view shows it: itself when small enough, else
// scaled down smoothly to fit, keeping its aspect ratio.
QImage loadingPreview(const QImage& image);

// The status line of a failed open, in the words of the file's kind ("Could
// not open the image: ..."); without a kind, of a file the editor does not
// open. `reason` names the file (see namedFailureReason).
QString failureStatusText(std::optional<NiltExternalDocumentKind> kind, const QString& reason);
// A reason of a decoder or importer, which knows no file name, prefixed
// with the name so the user learns which file failed.
QString namedFailureReason(const QString& fileName, const QString& reason);
// Why a local file of no openable kind is not opened: it is a folder, it
// does not exist, or its kind is not one the editor opens.
QString unsupportedFileReason(const QUrl& url);

} // namespace NiltExternalDocumentOpenPolicy

// The one error of the open road itself; every other failure carries the
// description of the reader or decoder that failed.
enum class NiltExternalDocumentOpenError { unsupportedEditableSVG };

QString localizedDescription(NiltExternalDocumentOpenError error);

// A Figma link import the editor is to start.
struct NiltExternalFigmaLinkImportRequest {
    QUuid id;
    QString canonicalURL;

    friend bool operator==(const NiltExternalFigmaLinkImportRequest&,
                           const NiltExternalFigmaLinkImportRequest&) = default;
};

// Hands a file to the application's external-open coordinator, as
// NiltExternalDocumentOpenCoordinator::shared().open(url) does. Declared
// here so that the project file commands, which the coordinator calls, can
// route a file to it without including it; the coordinator's file defines it.
void openWithExternalDocumentCoordinator(const QUrl& url);

} // namespace nilt
