/*
 * Fills the table of functions through which the open coordinator reads, decodes and installs a
 * file, so that the coordinator itself names no codec or importer. Bytes are read under a cap that
 * depends on the kind of file, turned into an image, document or project, and handed with a view
 * model to the matching install function. Failures come back as an unexpected value, but running
 * out of memory while decoding an image is thrown, so callers must be ready for both. The lambdas
 * written here capture nothing and so hold no state between opens.
 */
#include "app/NiltExternalDocumentOpenCoordinator.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "formats/psd/ImageEditorPSDCodec.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/svg/NiltEditableSVGImporter.h"
#include "platform/ImageCodecs.h"
#include "platform/ImageLimits.h"
#include "platform/MemoryHeadroom.h"
#include "project/ImageEditorOpenedDocumentInstalling.h"

#include <new>

namespace nilt {

namespace {

// The most bytes read for a file of each kind, before anything is read.
qint64 maximumOpenedFileSize(NiltExternalDocumentKind kind)
{
    // Photoshop files and plain images share one cap because both are encoded images; projects and
    // SVG take theirs from the code that reads them.
    switch (kind) {
    case NiltExternalDocumentKind::nativeProject:
        return ImageEditorProjectFileIO::maximumProjectFileSize;
    case NiltExternalDocumentKind::editableSVG:
        return NiltEditableSVGImporter::maximumInputByteCount;
    case NiltExternalDocumentKind::photoshop:
    case NiltExternalDocumentKind::image:
        return ImageLimits::maximumEncodedFileSize;
    }
    // Reached only with a kind the switch does not name, which then gets a cap of zero bytes.
    return 0;
}

} // namespace

NiltExternalDocumentOpenCoordinator::Services NiltExternalDocumentOpenCoordinator::Services::defaults()
{
    Services services;
    services.readFile = [](const QString& path, NiltExternalDocumentKind kind) {
        // A project is read compacted.
        if (kind == NiltExternalDocumentKind::nativeProject)
            return ImageEditorProjectFileIO::readProjectFile(QUrl::fromLocalFile(path), maximumOpenedFileSize(kind));
        return ImageEditorProjectFileIO::readFile(QUrl::fromLocalFile(path), maximumOpenedFileSize(kind));
    };
    services.decodeImage = [](const QByteArray& bytes) -> std::expected<PlatformImage, OpenFailure> {
        // The codecs check the header's pixel size against the image limits
        // before they allocate anything.
        std::expected<QImage, ImageCodecError> decoded = ImageCodecs::decode(bytes);
        if (!decoded) {
            // The size refusal keeps the codec's description, since it tells the user why a
            // readable file was turned down.
            if (decoded.error().kind == ImageCodecError::Kind::tooLarge)
                return std::unexpected(decoded.error().description);
            // Told as every other step of the open that runs short.
            if (decoded.error().kind == ImageCodecError::Kind::outOfMemory)
                throw std::bad_alloc();
            // Any other codec error becomes a default failure, without the codec's description.
            return std::unexpected(OpenFailure());
        }
        return PlatformImage(std::move(*decoded));
    };
    services.importSVG = NiltExternalSVGDocumentFactory::defaultImporter();
    services.psdCompatibilityReport = [](const QByteArray& bytes) {
        return ImageEditorPSDCodec::compatibilityReport(bytes);
    };
    services.openPSDDocument = [](const QByteArray& bytes,
                                  const QString& fileName) -> std::expected<OpenedPSDLayers, OpenFailure> {
        auto opened = PSDDocumentBuilder::open(bytes, fileName);
        if (!opened)
            return std::unexpected(errorDescription(opened.error()));
        // The result is local to this call, so the document is moved out rather than copied; the
        // findings go with it for the coordinator to use.
        return OpenedPSDLayers{std::move(opened->document), opened->findings};
    };
    // The window's share, as the work that made the document left it.
    services.hasRoomToShowOpened = [] { return MemoryHeadroom::has(MemoryHeadroom::windowsShareBytes); };
    services.decodeFlattenedPSD = [](const QByteArray& bytes) { return ImageEditorPSDCodec::compositeImage(bytes); };
    // The qualifier is needed: inside this member function the bare name would find the field of
    // the same name and not the free function. The bytes arrive by value and are moved on, so this
    // step makes no further copy of them.
    services.decodeProject = [](QByteArray bytes) { return nilt::decodeProject(std::move(bytes)); };
    // Takes a path where decodeProject takes bytes, and applies the same cap as readFile does for
    // a project.
    services.readProject = [](const QString& path) {
        return readDecodedProject(QUrl::fromLocalFile(path),
                                  maximumOpenedFileSize(NiltExternalDocumentKind::nativeProject));
    };
    services.figmaLink = [](const QUrl& url) { return NiltFigmaWebLocationPolicy::figmaLinkFromFile(url); };
    services.installProject = [](ImageEditorViewModel& viewModel, ImageEditorDecodedProject project, const QUrl& url) {
        installProjectFile(viewModel, std::move(project), url);
    };
    // Passes on whether the document was flattened together with the reason, so that both reach
    // the installer in one call.
    services.installPSDDocument = [](ImageEditorViewModel& viewModel, ImageEditorDocument document, bool flattened,
                                     std::optional<ImageEditorPSDCompatibilityReport> report,
                                     const QString& flattenedReason) {
        installOpenedPSDDocument(viewModel, std::move(document), flattened, std::move(report), flattenedReason);
    };
    services.installImageDocument = [](ImageEditorViewModel& viewModel, ImageEditorDocument document) {
        installOpenedImageDocument(viewModel, std::move(document));
    };
    services.installEditableSVGDocument = [](ImageEditorViewModel& viewModel, ImageEditorDocument document) {
        installOpenedEditableSVGDocument(viewModel, std::move(document));
    };
    services.reportOpenFailure = [](ImageEditorViewModel& viewModel, const QString& message) {
        // The shared presenter may be null, in which case the message goes nowhere.
        if (ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared())
            presenter->presentOpenFailure(viewModel, message);
    };
    return services;
}

} // namespace nilt
