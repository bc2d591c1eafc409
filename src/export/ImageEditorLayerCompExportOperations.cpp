/*
 * Exports the layer comps of a scope, either as one file per comp in a chosen folder or as one PDF
 * with a page per comp. Both ways take copies of the document with the comps applied, settle the
 * target files and the writer while still in the caller, and then pass everything by value to
 * startExport, so the work does not read the view model. The work makes all bytes first, then
 * looks for files already there, and only then writes. The panels merely collect a folder, format
 * or URL and call the same export functions.
 */
#include "export/ImageEditorExportOperations.h"

#include "editor/ImageEditorStatus.h"
#include "export/ImageEditorExportSteps.h"

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "export/ImageEditorDeliveryObjects.h"
#include "export/ImageEditorExportEncoding.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportPanelPresenter.h"
#include "export/ImageEditorPSDSaveNotice.h"
#include "export/ImageEditorExportSource.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/svg/ImageEditorSVGWriter.h"
#include "platform/AtomicFileWriting.h"
#include "platform/ClipboardImageWriter.h"
#include "platform/ImageCodecs.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <new>
#include <numeric>

namespace nilt {

using namespace ImageEditorExportSteps;

// --- layer comps --------------------------------------------------------------

void presentLayerCompExportPanel(ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope)
{
    // A scope without comps opens no panel, and neither does a missing presenter.
    if (layerCompsForExport(viewModel, scope).empty())
        return;
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    const ImageEditorExportFormat current = viewModel.documentLevel.exportSettings.get().format;
    ImageEditorExportFolderPanelOptions options;
    options.prompt = L10n::string(QStringLiteral("imageEditor.export.chooseFolder"));
    options.formatLabel = L10n::string(QStringLiteral("imageEditor.export.layerCompsFormat"));
    for (std::size_t index = 0; index < layerCompExportFormats.size(); ++index) {
        options.formatTitles.append(L10n::string(titleKey(layerCompExportFormats[index])));
        // The index stays at the options' default when the document's current format is not among
        // those offered for comps.
        if (layerCompExportFormats[index] == current)
            options.selectedFormatIndex = int(index);
    }
    // The panel's answer can come after the window's view model is gone; the pointer is then null
    // and the answer is dropped.
    const ViewModelPointer weak(&viewModel);
    presenter->presentFolderPanel(options, [weak, scope](std::optional<QUrl> folder, int formatIndex) {
        if (!weak || !folder || formatIndex < 0 || formatIndex >= int(layerCompExportFormats.size()))
            return;
        const ImageEditorExportFormat format = layerCompExportFormats[std::size_t(formatIndex)];
        // The chosen format is stored in the document's settings, so it is the one preselected
        // next time. The quality has no control in this panel and comes from those same settings.
        weak->documentLevel.exportSettings.modify([format](ImageEditorExportSettings& s) { s.format = format; });
        exportLayerComps(*weak, format, *folder, scope, weak->documentLevel.exportSettings.get().quality);
    });
}

namespace {

// The files of the comps' documents, rendered and encoded; reads only what
// it is given, so a worker can run it on copies.
std::optional<std::vector<ImageEditorLayerCompExportArtifact>>
layerCompArtifacts(const std::vector<ImageEditorLayerCompExportVariant>& variants,
                   const std::vector<ImageEditorDocument>& documents, ImageEditorExportFormat format, double quality)
{
    // Variants and documents are paired by index, so their counts must match. The result is all or
    // nothing: a comp that yields no data makes the whole call return nothing.
    if (variants.empty() || documents.size() != variants.size())
        return std::nullopt;
    // Asked once up front, so that no comp is rendered for a format that cannot be written.
    if (format == ImageEditorExportFormat::webp && !canWriteWebP())
        return std::nullopt;
    const double clamped = clampedExportQuality(quality);
    std::vector<ImageEditorLayerCompExportArtifact> artifacts;
    for (std::size_t index = 0; index < variants.size(); ++index) {
        const ImageEditorDocument& document = documents[index];
        // Starts empty for each comp; a format that leaves it empty counts as a failure at the end
        // of the pass.
        std::optional<QByteArray> data;
        // Memory refused for a comp's composite, its copy or its encode is
        // thrown, for the export to say that memory ran short rather than
        // that the comps could not be exported.
        const auto composite = [&document](bool inSRGB) {
            PlatformImage image = renderedImage(document);
            // A missing bitmap means refused memory only if the canvas has an area; an empty
            // canvas has no pixels to hold. The same test follows the sRGB copy, which needs
            // memory of its own.
            if (!image.hasBitmap() && !document.canvasSize.isEmpty())
                throw std::bad_alloc();
            image = inSRGB ? sRGBBitmapCopy(image) : image;
            if (!image.hasBitmap() && !document.canvasSize.isEmpty())
                throw std::bad_alloc();
            return image;
        };
        // Only running out of memory is thrown. Another encoding error leaves `data` empty and
        // ends in the general failure.
        const auto keptOrThrown = [&data](std::expected<QByteArray, ImageCodecError> encoded) {
            if (!encoded && encoded.error().kind == ImageCodecError::Kind::outOfMemory)
                throw std::bad_alloc();
            if (encoded)
                data = std::move(*encoded);
        };
        // PNG and PDF take the composite as rendered, JPEG and WebP an sRGB copy of it, and PSD is
        // written from the document itself without a composite made here.
        switch (format) {
        case ImageEditorExportFormat::png: {
            const PlatformImage image = composite(false);
            if (image.hasBitmap())
                keptOrThrown(pngDataOrWhyNot(image.bitmap, {}));
            break;
        }
        case ImageEditorExportFormat::jpeg:
            keptOrThrown(encodedRasterDataOrWhyNot(composite(true), ImageFileFormat::jpeg, true, 1, clamped));
            break;
        case ImageEditorExportFormat::webp:
            keptOrThrown(encodedRasterDataOrWhyNot(composite(true), ImageFileFormat::webp, false, 1, clamped));
            break;
        case ImageEditorExportFormat::pdf:
            // Each comp gets a PDF of its own with a single page; the PDF with all comps in it is
            // made by exportLayerCompsPDF.
            data = multipagePDFData({composite(false)});
            break;
        case ImageEditorExportFormat::psd:
            if (auto written = ImageEditorPSDCodec::write(document))
                data = std::move(*written);
            break;
        // SVG produces no data here, so asking for it fails the call at the first comp.
        case ImageEditorExportFormat::svg:
            break;
        }
        // Artifacts already made are dropped too, so a caller does not end up with only some of
        // the comps.
        if (!data)
            return std::nullopt;
        artifacts.push_back({variants[index], std::move(*data)});
    }
    return artifacts;
}

ImageEditorBackgroundWork::Report failedLayerCompExport()
{
    return reportedExport(false, L10n::string(QStringLiteral("imageEditor.status.exportLayerCompsFailed")), false);
}

ImageEditorBackgroundWork::Report layerCompConflicts(qint64 existing)
{
    return reportedExport(false, L10n::format(QStringLiteral("imageEditor.status.exportLayerCompConflicts"), existing),
                          false);
}

} // namespace

std::optional<std::vector<ImageEditorLayerCompExportArtifact>>
layerCompExportArtifacts(const ImageEditorViewModel& viewModel, ImageEditorExportFormat format,
                         ImageEditorLayerCompExportScope scope, double quality)
{
    // Runs in the caller and writes no file. A refusal of memory leaves this function as
    // std::bad_alloc, not as an empty result.
    const auto documents = layerCompExportDocuments(viewModel, scope);
    if (!documents)
        return std::nullopt;
    return layerCompArtifacts(layerCompExportVariants(viewModel, format, scope), *documents, format, quality);
}

std::optional<int> exportLayerComps(ImageEditorViewModel& viewModel, ImageEditorExportFormat format, const QUrl& folder,
                                    ImageEditorLayerCompExportScope scope, double quality,
                                    const ImageEditorExportExistenceTest& exists,
                                    const ImageEditorExportDataWriter& write)
{
    std::vector<ImageEditorLayerCompExportVariant> variants = layerCompExportVariants(viewModel, format, scope);
    std::optional<std::vector<ImageEditorDocument>> documents = layerCompExportDocuments(viewModel, scope);
    // The two lists come from separate calls, so their sizes are compared before they are paired
    // by index. A mismatch sets the failure status and starts no work.
    if (variants.empty() || !documents || documents->size() != variants.size()) {
        setStatus(viewModel, "imageEditor.status.exportLayerCompsFailed");
        return std::nullopt;
    }
    // The count and the closing status are taken here because `variants` is moved into the work
    // below.
    const qint64 count = qint64(variants.size());
    const QString done =
        L10n::format(QStringLiteral("imageEditor.status.exportedLayerComps"), count, folderName(folder));
    // The URLs are built exactly as the work builds them later, from the same folder and
    // filenames, so that the writer has decided on each file it will be asked to write.
    std::vector<QUrl> files;
    for (const ImageEditorLayerCompExportVariant& variant : variants)
        files.push_back(fileInFolder(folder, variant.filename));
    DecidedFileWriter writer = exportWriterDecidedNow(write, files, FileWriteMode::createNew);
    // The captures own copies or moved values and no reference to the view model. Without a test
    // from the caller, exportFileExists decides whether a file is there.
    const bool succeeded = startExport(
        viewModel, folderName(folder),
        [variants = std::move(variants), documents = std::move(*documents), format, quality, folder, done,
         existsTest = exists ? exists : ImageEditorExportExistenceTest(exportFileExists), writer = std::move(writer)] {
            const auto artifacts = layerCompArtifacts(variants, documents, format, quality);
            if (!artifacts)
                return failedLayerCompExport();
            // All files are tested before the first is written: with five comps and two names
            // taken, the status reports 2 and none of the five is written.
            qint64 existing = 0;
            for (const ImageEditorLayerCompExportArtifact& artifact : *artifacts)
                existing += existsTest(fileInFolder(folder, artifact.variant.filename)) ? 1 : 0;
            if (existing > 0)
                return layerCompConflicts(existing);
            // Stops at the first failed write and reports its reason; files written before it stay
            // in the folder.
            for (const ImageEditorLayerCompExportArtifact& artifact : *artifacts) {
                if (const auto written = writer(artifact.data, fileInFolder(folder, artifact.variant.filename));
                    !written)
                    return failedExport(written.error());
            }
            return succeededExport(done);
        });
    // The number is that of the variants counted before the work began, and it is given only when
    // startExport answers true.
    return succeeded ? std::optional(int(count)) : std::nullopt;
}

void presentLayerCompPDFSavePanel(ImageEditorViewModel& viewModel, ImageEditorLayerCompExportScope scope)
{
    if (layerCompsForExport(viewModel, scope).empty())
        return;
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    const ViewModelPointer weak(&viewModel);
    presenter->presentSavePanel(savePanelOptions(ImageEditorExportFormat::pdf, layerCompPDFFilename(viewModel, scope)),
                                [weak, scope](std::optional<QUrl> url) {
                                    if (weak && url)
                                        exportLayerCompsPDF(*weak, *url, scope);
                                });
}

bool exportLayerCompsPDF(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorLayerCompExportScope scope,
                         const ImageEditorExportExistenceTest& exists, const ImageEditorExportDataWriter& write)
{
    // Used only for the status text; the pages come from the documents.
    const qint64 count = qint64(layerCompsForExport(viewModel, scope).size());
    std::optional<std::vector<ImageEditorDocument>> documents = layerCompExportDocuments(viewModel, scope);
    if (!documents) {
        setStatus(viewModel, "imageEditor.status.exportLayerCompsFailed");
        return false;
    }
    // One normalised URL serves for the name shown, the existence test and the write, so all three
    // mean the same file.
    const QUrl target = standardized(url);
    const QString done =
        L10n::format(QStringLiteral("imageEditor.status.exportedLayerComps"), count, lastPathComponent(target));
    // The captures are evaluated before startExport is entered, so the writer is decided in the
    // caller and not inside the work.
    return startExport(viewModel, lastPathComponent(target),
                       [documents = std::move(*documents), target, done,
                        existsTest = exists ? exists : ImageEditorExportExistenceTest(exportFileExists),
                        writer = exportWriterDecidedNow(write, {target}, FileWriteMode::createNew)] {
                           // All pages are rendered and held together before the PDF is built, so
                           // the memory needed grows with the number of comps. They keep the order
                           // of the documents.
                           std::vector<PlatformImage> pages;
                           for (const ImageEditorDocument& document : documents)
                               pages.push_back(renderedImage(document));
                           const std::optional<QByteArray> data = multipagePDFData(pages);
                           if (!data)
                               return failedLayerCompExport();
                           // There is one target, so a file already there counts as a single
                           // conflict, and the finished PDF is dropped unwritten.
                           if (existsTest(target))
                               return layerCompConflicts(1);
                           if (const auto written = writer(*data, target); !written)
                               return failedExport(written.error());
                           return succeededExport(done);
                       });
}

} // namespace nilt
