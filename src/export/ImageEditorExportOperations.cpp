/*
 * Turns the document into export bytes and delivers them as a file, a batch of files or clipboard
 * content. The sheet and panel functions first bring the stored settings in line with what the
 * document can export, then pass normalised copies on. The raster, PDF and PSD paths, and the
 * whole-canvas SVG, meet in encodedExportData, which reads only a document and settings, while SVG
 * of the selected layers has its own short path. File exports take a snapshot of the document and
 * settle names, conflicts and the writer before the job goes to startExport; clipboard copies
 * encode within the call. Slice exports add a planning stage in which slices become named
 * variants, variants become artifacts, and artifacts are written.
 */
#include "export/ImageEditorExportOperations.h"

#include "editor/ImageEditorStatus.h"
#include "export/ImageEditorExportSteps.h"

#include "document/import/ImagePNGData.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorPasteboardImage.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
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
#include "platform/ParallelRows.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

namespace nilt {

using namespace ImageEditorExportSteps;

// A folder of the same name counts as existing too, since QFileInfo::exists does not tell files
// from folders. A symbolic link whose target is missing counts as absent.
bool exportFileExists(const QUrl& url) { return QFileInfo::exists(standardized(url).toLocalFile()); }

std::expected<void, QString> writeExportDataWithoutOverwriting(const QByteArray& data, const QUrl& url)
{
    // toLocalFile gives an empty path for a URL that is not local, so such a URL is turned away
    // here with its own message before a path is made from it.
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    return writeFileAtomically(data, standardized(url).toLocalFile(), FileWriteMode::createNew);
}

std::expected<void, QString> defaultExportDataWriter(const QByteArray& data, const QUrl& url)
{
    return writeFileAtomically(data, standardized(url));
}

bool canWriteWebP() { return ImageCodecs::canEncode(ImageFileFormat::webp); }

// --- the sheets -------------------------------------------------------------

void presentExportSheet(ImageEditorViewModel& viewModel)
{
    // The steps below correct the stored settings in place and build on each other: the format is
    // settled first, then the scope, then the slice. The sheet is shown last, so it opens on
    // settings the document can serve.
    auto& stored = viewModel.documentLevel.exportSettings;
    viewModel.documentLevel.isPreviewSheetPresented = false;
    if (stored.get().format == ImageEditorExportFormat::svg && !canExportSVG(viewModel))
        stored.modify([](ImageEditorExportSettings& s) { s.format = ImageEditorExportFormat::png; });
    // Reached with SVG only when the document can export it. The SVG writer takes the whole canvas
    // and no scale, so a scope or scale left from an earlier raster export would show a choice
    // that has no effect.
    if (stored.get().format == ImageEditorExportFormat::svg)
        stored.modify([](ImageEditorExportSettings& s) {
            s.scope = ImageEditorExportScope::composited;
            s.scale = 1.0;
        });
    // Read after the SVG step, which may just have changed the scope. Slice scope is not part of
    // this test because it has a repair of its own below: another slice can stand in for a missing
    // one.
    const ImageEditorExportScope scope = stored.get().scope;
    const bool unavailable = (scope == ImageEditorExportScope::selectedLayer && !canExportSelectedLayer(viewModel))
                             || (scope == ImageEditorExportScope::selectedLayers && !canExportSelectedLayers(viewModel))
                             || (scope == ImageEditorExportScope::selection && !selectionExportRect(viewModel));
    if (unavailable)
        stored.modify([](ImageEditorExportSettings& s) { s.scope = ImageEditorExportScope::composited; });
    if (stored.get().scope == ImageEditorExportScope::slice) {
        const std::optional<QUuid> sliceID = stored.get().sliceID;
        // A stored ID that still names a slice is kept. A missing or stale one is replaced by the
        // document's first slice; with no slices at all the ID is cleared and the scope falls back
        // to the composite, so slice scope does not remain without a slice.
        if (!sliceID || !sliceWithID(viewModel, *sliceID)) {
            const std::vector<ImageEditorSlice>& slices = documentSlices(viewModel);
            const std::optional<QUuid> first = slices.empty() ? std::nullopt : std::optional(slices.front().id);
            stored.modify([first](ImageEditorExportSettings& s) {
                s.sliceID = first;
                if (!first)
                    s.scope = ImageEditorExportScope::composited;
            });
        }
    }
    viewModel.documentLevel.isExportSheetPresented = true;
}

void switchExportSheetToPreview(ImageEditorViewModel& viewModel)
{
    // The export flag goes down before the preview flag goes up, so the two sheets are not marked
    // as presented together. presentExportSheet keeps the same order the other way round.
    viewModel.documentLevel.isExportSheetPresented = false;
    viewModel.documentLevel.isPreviewSheetPresented = true;
}

// --- one export -------------------------------------------------------------

namespace {

// One export of normalised settings; `composite`, when given, is the
// document's composite already rendered for a batch of slices. Reads only
// the document, so a worker can run it on a copy.
std::expected<QByteArray, QString> encodedExportData(const ImageEditorDocument& document,
                                                     const ImageEditorExportSettings& copy,
                                                     const std::optional<PlatformImage>& composite,
                                                     const std::function<bool()>& stops = {})
{
    // SVG and PSD are written from the document itself and return here, before a bitmap is
    // rendered. Scope, scale and quality therefore have no influence on them; the raster formats
    // and PDF go on below.
    switch (copy.format) {
    case ImageEditorExportFormat::svg: {
        const auto vector = vectorExportSourceOrReason(document);
        if (!vector)
            return std::unexpected(vector.error());
        // The bounds are the full canvas from the origin, not the extent of the layers, so empty
        // margins are kept. selectedLayersSVGData passes the layers' united frames to the same
        // writer instead.
        if (auto data = ImageEditorSVGWriter::svgDocumentData(document, vector->vectorLayers, vector->groupIDs,
                                                              QRectF(QPointF(0, 0), document.canvasSize)))
            return std::move(*data);
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.export.error.noArea")));
    }
    case ImageEditorExportFormat::psd: {
        auto data = ImageEditorPSDCodec::write(document);
        if (!data)
            return std::unexpected(errorDescription(data.error()));
        return std::move(*data);
    }
    default:
        break;
    }
    // Turns a missing result into the general message that the image could not be encoded, with
    // the format's title filled in. Memory failures have to be sorted out before this is called,
    // or they would be reported as a format problem.
    const auto encoded = [&copy](std::optional<QByteArray> data) -> std::expected<QByteArray, QString> {
        if (data)
            return std::move(*data);
        return std::unexpected(
            L10n::format(QStringLiteral("imageEditor.export.error.encoding"), L10n::string(titleKey(copy.format))));
    };
    // The shared composite is used only for slice scope, where the slice is cut out of it. In a
    // mixed batch another scope still renders its own source, and without a composite a slice does
    // so as well.
    const PlatformImage source = composite && copy.scope == ImageEditorExportScope::slice
                                     ? sliceExportSourceImage(document, copy.sliceID, *composite)
                                     : exportSourceImage(document, copy.scope, copy.sliceID);
    // Rendering the source can take long, so the stop is asked about once it is done and before
    // scaling starts. A stopped export returns the ordinary encoding error; the caller that
    // supplied `stops` has to know by itself that it stopped.
    if (stops && stops())
        return encoded(std::nullopt);
    // A bitmap the system refused memory for comes back as none: the
    // composite of a canvas, a scaled or converted copy of one there was.
    // The user hears that memory ran short, not that the image cannot be
    // written as the format.
    const auto shortOfMemory = [] {
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory")));
    };
    // A copy of a bitmap there was that comes back as none, of a size the
    // limits allow, was refused its memory; so was a scope's picture (the
    // composite, a slice, the selected layers) that came back so.
    const auto copyRefused = [&source](const PlatformImage& copied) {
        // Without a bitmap in the source, an empty copy is no sign of refused memory. The case
        // then falls through to the encoding error instead of the memory message.
        return source.hasBitmap() && exportImageWasRefused(copied);
    };
    if (exportImageWasRefused(source))
        return shortOfMemory();
    // At scale 1 the source is used as it is, with no resampling. The comparison is exact, so
    // 0.999 still goes through scaledImage.
    const PlatformImage working = copy.scale == 1.0 ? source : scaledImage(source, copy.scale);
    switch (copy.format) {
    case ImageEditorExportFormat::png: {
        const PlatformImage bitmap = sRGBBitmapCopy(working);
        if (copyRefused(bitmap))
            return shortOfMemory();
        // Comes after the memory test, so what remains here is a source that had no bitmap to
        // begin with. It must be caught before `bitmap.bitmap` is handed to the encoder.
        if (!bitmap.hasBitmap())
            return encoded(std::nullopt);
        // `stops` goes on into the PNG encoder, so a long PNG can be interrupted during encoding.
        // The other formats ask only once, after the source is rendered.
        auto data = pngDataOrWhyNot(bitmap.bitmap, stops);
        if (!data && data.error().kind == ImageCodecError::Kind::outOfMemory)
            return shortOfMemory();
        return encoded(data ? std::optional<QByteArray>(std::move(*data)) : std::nullopt);
    }
    case ImageEditorExportFormat::jpeg:
    case ImageEditorExportFormat::webp: {
        // JPEG scales as it draws over white; WebP encodes the scaled copy.
        const bool isJPEG = copy.format == ImageEditorExportFormat::jpeg;
        // JPEG must start from the unscaled source because copy.scale is passed to the encoder
        // below. Giving it `working` would scale twice: at scale 2, a 100 pixel wide source would
        // come out 400 wide instead of 200.
        const PlatformImage bitmap = sRGBBitmapCopy(isJPEG ? source : working);
        if (copyRefused(bitmap))
            return shortOfMemory();
        // For WebP the scale argument is 1.0, since the bitmap already has its final size. Quality
        // is passed for both formats.
        auto data = encodedRasterDataOrWhyNot(bitmap, isJPEG ? ImageFileFormat::jpeg : ImageFileFormat::webp, isJPEG,
                                              isJPEG ? copy.scale : 1.0, copy.quality);
        if (!data && data.error().kind == ImageCodecError::Kind::outOfMemory)
            return shortOfMemory();
        return encoded(data ? std::optional<QByteArray>(std::move(*data)) : std::nullopt);
    }
    // A PDF of one page made from the unscaled source. Normalisation puts PDF at scale 1, so
    // nothing is lost by leaving `working` aside.
    case ImageEditorExportFormat::pdf:
        return encoded(source.hasBitmap() ? multipagePDFData({source}) : std::nullopt);
    default:
        return encoded(std::nullopt);
    }
}

} // namespace

// Normalises the settings against the view model first, so settings straight from the sheet may be
// passed. The two overloads that take a document skip this step and need settings that are already
// normalised.
std::expected<QByteArray, QString> exportData(const ImageEditorViewModel& viewModel,
                                              const ImageEditorExportSettings& settings)
{
    return encodedExportData(viewModel.document.get(), normalizedExportSettings(viewModel, settings), std::nullopt);
}

std::expected<QByteArray, QString> exportData(const ImageEditorDocument& document,
                                              const ImageEditorExportSettings& normalizedSettings)
{
    return encodedExportData(document, normalizedSettings, std::nullopt);
}

// `stops` is asked during the export and may be called many times; returning true ends it with an
// error. An empty function means the export runs to its end.
std::expected<QByteArray, QString> exportData(const ImageEditorDocument& document,
                                              const ImageEditorExportSettings& normalizedSettings,
                                              const std::function<bool()>& stops)
{
    return encodedExportData(document, normalizedSettings, std::nullopt, stops);
}

// --- quick PNG --------------------------------------------------------------

ImageEditorExportSettings quickExportPNGSettings()
{
    // Starts from default settings and not from those stored for the sheet, so the format, scale
    // or scope last chosen there does not change a quick export. Only the naming rule is set, to
    // follow the document's source name.
    ImageEditorExportSettings settings;
    settings.namingRule = ImageEditorExportNamingRule::sourceName;
    return settings;
}

QString quickExportPNGFilename(const ImageEditorViewModel& viewModel)
{
    // The settings stand for one export, so the first name is the one wanted. The fixed name
    // covers an empty list, on which front() would be undefined.
    const std::vector<QString> names = exportFilenames(viewModel, quickExportPNGSettings());
    return names.empty() ? QStringLiteral("image.png") : names.front();
}

std::optional<QByteArray> quickExportPNGData(const ImageEditorViewModel& viewModel)
{
    auto data = exportData(viewModel, quickExportPNGSettings());
    return data ? std::optional(std::move(*data)) : std::nullopt;
}

void presentQuickExportPNGPanel(ImageEditorViewModel& viewModel)
{
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    // The panel answers through a callback, by which time the view model may be gone. The weak
    // pointer is tested together with the URL, so a closed document or an answer without a URL
    // writes nothing.
    const ViewModelPointer weak(&viewModel);
    presenter->presentSavePanel(savePanelOptions(ImageEditorExportFormat::png, quickExportPNGFilename(viewModel)),
                                [weak](std::optional<QUrl> url) {
                                    if (weak && url)
                                        exportQuickPNG(*weak, *url);
                                });
}

bool exportQuickPNG(ImageEditorViewModel& viewModel, const QUrl& url, const ImageEditorExportDataWriter& writer)
{
    // Must come before the document is read for the snapshot below; a later call could no longer
    // affect what is exported.
    finishLayerTurnBeingMade(viewModel);
    const QUrl target = standardized(url);
    return startExport(viewModel, lastPathComponent(target),
                       [document = viewModel.document.get(),
                        settings = normalizedExportSettings(viewModel, quickExportPNGSettings()), target,
                        writer = exportWriterDecidedNow(writer, {target}, FileWriteMode::replace)] {
                           const auto data = encodedExportData(document, settings, std::nullopt);
                           if (!data)
                               return failedExport(data.error());
                           if (const auto written = writer(*data, target); !written)
                               return failedExport(written.error());
                           return succeededExport(
                               L10n::format(QStringLiteral("imageEditor.status.exported"), lastPathComponent(target)));
                       });
}

bool copyQuickExportPNG(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    finishLayerTurnBeingMade(viewModel);
    const std::optional<QByteArray> data = quickExportPNGData(viewModel);
    bool placed = false;
    if (data) {
        // The clipboard gets the PNG bytes and a decoded image side by side, and decoding those
        // same bytes makes both show the same picture. If encoding, decoding or placing fails,
        // `placed` stays false and one failure status covers all three.
        if (const auto decoded = ImageCodecs::decode(*data))
            placed = ClipboardImageWriter::write(clipboard, data, *decoded, quickExportPNGFilename(viewModel), {});
    }
    setStatus(viewModel,
              placed ? "imageEditor.status.copyQuickExportPNG" : "imageEditor.status.copyQuickExportPNGFailed");
    return placed;
}

// --- SVG of the selected layers ----------------------------------------------

std::optional<QByteArray> selectedLayersSVGData(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (document.selectedLayerIDs.empty())
        return std::nullopt;
    const std::optional<ImageEditorVectorExportSource> source =
        vectorExportSource(viewModel, document.selectedLayerIDs);
    if (!source)
        return std::nullopt;
    // The exported area is the union of the layers' frames. Frames are normalised first, so a
    // layer drawn backwards counts: x 10 with width -4 becomes x 6 with width 4.
    QRectF bounds;
    for (const ImageEditorLayer& layer : source->vectorLayers) {
        const QRectF frame = layer.frame.normalized();
        // An empty frame covers no area, and a single NaN or infinite value would spoil the union
        // for the other layers too. Such a layer adds nothing to the bounds but stays in the list
        // given to the writer.
        if (frame.isEmpty() || !std::isfinite(frame.x()) || !std::isfinite(frame.y()) || !std::isfinite(frame.width())
            || !std::isfinite(frame.height()))
            continue;
        // The first usable frame is taken as it is. Frames at (10, 10) sized 20 by 20 and at (50,
        // 0) sized 10 by 10 give bounds from (10, 0) to (60, 30).
        bounds = bounds.isNull() ? frame : bounds.united(frame);
    }
    // Still null when no layer had a usable frame, so there is no area to write and the result is
    // none.
    if (bounds.isNull())
        return std::nullopt;
    return ImageEditorSVGWriter::svgDocumentData(document, source->vectorLayers, source->groupIDs, bounds);
}

QString selectedLayersSVGFilename(const ImageEditorViewModel& viewModel)
{
    QString base = viewModel.document.get().sourceName;
    const qsizetype dot = base.lastIndexOf(u'.');
    // A dot at the very start is not treated as an extension, so ".sketch" keeps its whole name
    // and is not cut to nothing. "logo.final.png" loses only its last part and gives
    // "logo.final-selected.svg".
    if (dot > 0)
        base.truncate(dot);
    if (base.isEmpty())
        base = QStringLiteral("image");
    return base + QStringLiteral("-selected.svg");
}

bool copySelectedLayersAsSVG(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    const std::optional<QByteArray> data = selectedLayersSVGData(viewModel);
    const bool placed = data && ClipboardImageWriter::writeSVG(clipboard, *data, selectedLayersSVGFilename(viewModel));
    setStatus(viewModel, placed ? "imageEditor.status.copySelectedLayersAsSVG"
                                : "imageEditor.status.copySelectedLayersAsSVGFailed");
    return placed;
}

// --- save panel -------------------------------------------------------------

void presentExportSavePanel(ImageEditorViewModel& viewModel)
{
    const ImageEditorExportSettings settings =
        normalizedExportSettings(viewModel, viewModel.documentLevel.exportSettings.get());
    // The normalised settings are stored back, so the sheet shows what is really exported. The
    // local copy is what the callback captures, which keeps later changes in the sheet out of an
    // export whose panel is already open.
    viewModel.documentLevel.exportSettings = settings;
    if (settings.format == ImageEditorExportFormat::svg && !canExportSVG(viewModel)) {
        setStatus(viewModel, "imageEditor.status.exportSVGRequiresVector");
        return;
    }
    if (settings.format == ImageEditorExportFormat::webp && !canWriteWebP()) {
        setStatus(viewModel, "imageEditor.status.exportWebPUnsupported");
        return;
    }
    // Asked before a file is chosen, so a cancel leaves nothing half done.
    if (settings.format == ImageEditorExportFormat::psd && !ImageEditorPSDSaveNotice::confirmSave(viewModel))
        return;
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    const ViewModelPointer weak(&viewModel);
    presenter->presentSavePanel(
        savePanelOptions(settings.format, exportFilename(viewModel, settings, false, settings.scale)),
        [weak, settings](std::optional<QUrl> url) {
            if (!weak || !url)
                return;
            // The presenter is looked up again when the answer arrives, as the one that opened the
            // panel need not be the current one. If there is none, the confirmer answers false,
            // and a batch that would replace existing files is not written.
            ImageEditorExportPanelPresenter* current = ImageEditorExportPanelPresenter::shared();
            writeExportFromSavePanel(*weak, settings, *url, [current](const QStringList& names) {
                return current && current->confirmReplacingFiles(names);
            });
        });
}

void presentPSDExportSavePanel(ImageEditorViewModel& viewModel)
{
    // presentExportSavePanel reads the stored settings, so the format has to be set there. It is
    // not put back afterwards: cancelling the panel does not restore the earlier format.
    viewModel.documentLevel.exportSettings.modify(
        [](ImageEditorExportSettings& s) { s.format = ImageEditorExportFormat::psd; });
    presentExportSavePanel(viewModel);
}

bool writeExportFromSavePanel(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                              const QUrl& url, const ImageEditorExportReplaceConfirmer& confirmReplacing)
{
    finishLayerTurnBeingMade(viewModel);
    const QUrl chosen = standardized(url);
    const std::vector<double> scales = exportScales(settings);
    std::vector<QUrl> targets;
    for (const double scale : scales) {
        targets.push_back(scales.size() == 1
                              ? chosen
                              : fileInFolder(QUrl::fromLocalFile(QFileInfo(chosen.toLocalFile()).path()),
                                             exportBatchFilename(lastPathComponent(chosen), settings.format, scale)));
    }
    // The panel confirmed replacing the chosen name only; the batch's own
    // names are asked about before anything is encoded or written.
    QStringList existing;
    for (const QUrl& target : targets) {
        // A target equal to the chosen file is left out because the panel has already asked about
        // it, so an export at one scale does not ask again.
        if (target != chosen && exportFileExists(target))
            existing.append(lastPathComponent(target));
    }
    // An empty confirmer counts as a refusal, so a caller that passes none does not replace batch
    // files. A refusal gives up the whole batch, including files whose names are free, and reports
    // how many exist.
    if (!existing.isEmpty() && !(confirmReplacing && confirmReplacing(existing))) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.exportKeptExistingFiles"),
                                              qint64(existing.size())));
        return false;
    }
    // Built in the order of `scales`, as `targets` was, because the job pairs the two lists by
    // index. Clearing batchScales makes every entry one export at one scale; normalising comes
    // after that, so it sees the final values.
    std::vector<ImageEditorExportSettings> each;
    for (const double scale : scales) {
        ImageEditorExportSettings one = settings;
        one.scale = scale;
        one.batchScales.clear();
        each.push_back(normalizedExportSettings(viewModel, one));
    }
    // Worked out now because the job takes over the lists. One file is reported by its name, a
    // batch by its count and folder: for "/work/out/icon.png" at two scales, 2 and "out".
    const QString done = scales.size() == 1
                             ? L10n::format(QStringLiteral("imageEditor.status.exported"), lastPathComponent(chosen))
                             : L10n::format(QStringLiteral("imageEditor.status.exportedBatch"), qint64(scales.size()),
                                            QFileInfo(QFileInfo(chosen.toLocalFile()).path()).fileName());
    // Has to be made before the capture below moves `targets` away. All targets may be replaced at
    // this point: the chosen one was confirmed by the panel, the others just above.
    DecidedFileWriter writer = exportWriterDecidedNow({}, targets, FileWriteMode::replace);
    return startExport(viewModel, lastPathComponent(chosen),
                       [document = viewModel.document.get(), each = std::move(each), targets = std::move(targets), done,
                        writer = std::move(writer)] {
                           // Each file is encoded and written before the next is encoded, so only
                           // one file's bytes are held at a time. The first error ends the job;
                           // files from earlier scales have been written by then and are not
                           // removed.
                           for (std::size_t index = 0; index < each.size(); ++index) {
                               const auto data = encodedExportData(document, each[index], std::nullopt);
                               if (!data)
                                   return failedExport(data.error());
                               if (const auto written = writer(*data, targets[index]); !written)
                                   return failedExport(written.error());
                           }
                           return succeededExport(done, true);
                       });
}

// --- slices -----------------------------------------------------------------

ImageEditorSliceExportSettingsList sliceExportSettings(const ImageEditorViewModel& viewModel,
                                                       const ImageEditorSlice& slice,
                                                       const ImageEditorExportSettings& base)
{
    // The slice's own presets win over the base settings: every usable preset gives one entry, and
    // the base is used only if none is left. isFromPresets records which way was taken, since
    // sliceExportVariants names the two kinds differently.
    ImageEditorSliceExportSettingsList list;
    for (const ImageEditorSliceExportPreset& preset :
         slice.exportPresets.value_or(std::vector<ImageEditorSliceExportPreset>{})) {
        // The scale depends on the slice's frame as well as on the preset, so a preset may have
        // none for this slice. That preset is passed over and the others still count.
        const std::optional<double> scale = preset.exportScale(slice.frame);
        if (!isSupportedFormat(preset.format) || !scale)
            continue;
        // What a preset does not set comes from the base, such as the quality. The base's batch
        // scales are dropped: a preset stands for one file at one scale, and keeping them would
        // let the base multiply it.
        ImageEditorExportSettings settings = base;
        settings.format = preset.format;
        settings.scope = ImageEditorExportScope::slice;
        settings.sliceID = slice.id;
        settings.scale = *scale;
        settings.batchScales.clear();
        settings.filenameSuffix = preset.suffix;
        list.settings.push_back(normalizedExportSettings(viewModel, settings));
    }
    if (!list.settings.empty()) {
        list.isFromPresets = true;
        return list;
    }
    ImageEditorExportSettings settings = base;
    // SVG and PSD write the whole document whatever the scope, so every slice would get the same
    // file. PNG takes their place, while PDF may stay because it is made from the slice's image.
    if (settings.format == ImageEditorExportFormat::svg || settings.format == ImageEditorExportFormat::psd)
        settings.format = ImageEditorExportFormat::png;
    settings.scope = ImageEditorExportScope::slice;
    settings.sliceID = slice.id;
    settings.filenameSuffix.clear();
    // Normalised before exportScales reads it, so the scales in the loop are in range and fit the
    // format. A base with scales 1 and 2 gives two entries for PNG and a single one for PDF.
    settings = normalizedExportSettings(viewModel, settings);
    for (const double scale : exportScales(settings)) {
        ImageEditorExportSettings one = settings;
        one.scale = scale;
        one.batchScales.clear();
        list.settings.push_back(one);
    }
    return list;
}

std::vector<ImageEditorSliceExportVariant> sliceExportVariants(const ImageEditorViewModel& viewModel,
                                                               const ImageEditorExportSettings& base,
                                                               const std::vector<ImageEditorSlice>& slices)
{
    // Shared by all slices, since their files land in one folder. Names are compared in lower
    // case: after "hero.png", a slice that yields "Hero.png" gets "Hero-2.png", which keeps them
    // apart on file systems that ignore case.
    std::set<QString> used;
    std::vector<ImageEditorSliceExportVariant> variants;
    for (const ImageEditorSlice& slice : slices) {
        const ImageEditorSliceExportSettingsList list = sliceExportSettings(viewModel, slice, base);
        // Scale labels are needed only where the base settings write one slice at several scales,
        // as those names would otherwise be equal. Preset files are told apart by their suffix,
        // with uniqueExportFilename catching what still collides.
        const bool labelled = list.settings.size() >= 2 && !list.isFromPresets;
        for (const ImageEditorExportSettings& settings : list.settings) {
            const QString name = exportFilename(viewModel, settings, labelled, settings.scale);
            variants.push_back({slice.id, uniqueExportFilename(name, used), settings});
        }
    }
    return variants;
}

std::vector<ImageEditorSliceExportVariant> allSliceExportVariants(const ImageEditorViewModel& viewModel,
                                                                  const ImageEditorExportSettings& base)
{
    return sliceExportVariants(viewModel, base, documentSlices(viewModel));
}

std::vector<ImageEditorSliceExportVariant> selectedSliceExportVariants(const ImageEditorViewModel& viewModel,
                                                                       const ImageEditorExportSettings& base)
{
    // The slice to export is named by base.sliceID, whatever the scope says. No ID, or one whose
    // slice has since been deleted, gives an empty list, which the callers report as having no
    // slices.
    if (!base.sliceID)
        return {};
    const std::optional<ImageEditorSlice> slice = sliceWithID(viewModel, *base.sliceID);
    if (!slice)
        return {};
    return sliceExportVariants(viewModel, base, {*slice});
}

namespace {

// The settings of each variant, normalised for the document as it is now.
std::vector<ImageEditorExportSettings>
normalizedVariantSettings(const ImageEditorViewModel& viewModel,
                          const std::vector<ImageEditorSliceExportVariant>& variants)
{
    // The result runs parallel to `variants`: sliceExportArtifacts reads settings[i] for
    // variants[i], so entries must not be skipped or reordered here.
    std::vector<ImageEditorExportSettings> settings;
    settings.reserve(variants.size());
    for (const ImageEditorSliceExportVariant& variant : variants)
        settings.push_back(normalizedExportSettings(viewModel, variant.settings));
    return settings;
}

std::expected<std::vector<ImageEditorSliceExportArtifact>, QString>
sliceExportArtifacts(const ImageEditorDocument& document, const std::vector<ImageEditorSliceExportVariant>& variants,
                     const std::vector<ImageEditorExportSettings>& settings)
{
    if (variants.empty())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.export.error.noSlices")));
    // Every slice is cut from the same composite: render it once for the
    // batch, before the workers start.
    const bool needsComposite = std::ranges::any_of(
        settings, [](const ImageEditorExportSettings& one) { return one.scope == ImageEditorExportScope::slice; });
    const std::optional<PlatformImage> composite =
        needsComposite ? std::optional(renderedImage(document)) : std::nullopt;
    // Cropping and encoding only read the document and the shared composite:
    // the files of a batch are made side by side.
    std::vector<std::expected<QByteArray, QString>> data(variants.size());
    // One file an item, on helpers at the caller's priority.
    parallelItems(int(variants.size()), [&](int index) {
        data[std::size_t(index)] = encodedExportData(document, settings[std::size_t(index)], composite);
    });
    std::vector<ImageEditorSliceExportArtifact> artifacts;
    // Results are gathered in the order of the variants, not in the order the workers finished. If
    // several files fail, the error of the earliest variant is the one returned, and no artifacts
    // are handed out.
    for (std::size_t index = 0; index < variants.size(); ++index) {
        if (!data[index])
            return std::unexpected(data[index].error());
        artifacts.push_back({variants[index], std::move(*data[index])});
    }
    return artifacts;
}

} // namespace

std::optional<std::vector<ImageEditorSliceExportArtifact>>
sliceExportArtifacts(const ImageEditorViewModel& viewModel, const std::vector<ImageEditorSliceExportVariant>& variants)
{
    // For callers that need only the data: the error text is dropped, so none can mean an empty
    // list as well as a failed file.
    auto artifacts =
        sliceExportArtifacts(viewModel.document.get(), variants, normalizedVariantSettings(viewModel, variants));
    return artifacts ? std::optional(std::move(*artifacts)) : std::nullopt;
}

bool canSaveSelectedSlicePresets(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> sliceID = viewModel.documentLevel.exportSettings.get().sliceID;
    const std::optional<ImageEditorSlice> slice = sliceID ? sliceWithID(viewModel, *sliceID) : std::nullopt;
    if (!slice || !slice->exportPresets)
        return false;
    // Only presets that give a scale for this slice's present frame are counted, so resizing the
    // slice can change the answer. Two are needed: three presets of which one has no scale still
    // pass, while two with one lacking do not.
    return std::ranges::count_if(
               *slice->exportPresets,
               [&](const ImageEditorSliceExportPreset& preset) { return preset.exportScale(slice->frame).has_value(); })
           >= 2;
}

void exportAllSlices(ImageEditorViewModel& viewModel)
{
    // Normalised once and used twice: as the base for the variants and as the settings whose
    // conflict policy writeSliceExport applies after the folder is chosen.
    const ImageEditorExportSettings settings =
        normalizedExportSettings(viewModel, viewModel.documentLevel.exportSettings.get());
    presentSliceExportFolderPanel(viewModel, settings,
                                  sliceExportVariants(viewModel, settings, documentSlices(viewModel)), false);
}

void exportSelectedSlicePresets(ImageEditorViewModel& viewModel)
{
    const ImageEditorExportSettings stored = viewModel.documentLevel.exportSettings.get();
    const ImageEditorExportSettings settings = normalizedExportSettings(viewModel, stored);
    ImageEditorExportSettings base = settings;
    // selectedSliceExportVariants finds its slice through sliceID alone, so the stored ID is put
    // back over whatever normalisation left there. The folder panel still receives the normalised
    // settings without this change.
    base.sliceID = stored.sliceID;
    presentSliceExportFolderPanel(viewModel, settings, selectedSliceExportVariants(viewModel, base), true);
}

void presentSliceExportFolderPanel(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                                   const std::vector<ImageEditorSliceExportVariant>& variants,
                                   bool isSelectedSlicePresets)
{
    if (variants.empty()) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.exportFailedWithReason"),
                                              L10n::string(QStringLiteral("imageEditor.export.error.noSlices"))));
        return;
    }
    // Looks at the variants and not at the base settings, because a preset can ask for WebP while
    // the sheet is set to another format. The test comes before the panel, so no folder is chosen
    // for an export that cannot be made.
    const bool needsWebP = std::ranges::any_of(variants, [](const ImageEditorSliceExportVariant& variant) {
        return variant.settings.format == ImageEditorExportFormat::webp;
    });
    if (needsWebP && !canWriteWebP()) {
        setStatus(viewModel, "imageEditor.status.exportWebPUnsupported");
        return;
    }
    ImageEditorExportPanelPresenter* presenter = ImageEditorExportPanelPresenter::shared();
    if (!presenter)
        return;
    const ViewModelPointer weak(&viewModel);
    presenter->presentFolderPanel({L10n::string(QStringLiteral("imageEditor.export.chooseFolder")), {}, 0, {}},
                                  [weak, variants, settings, isSelectedSlicePresets](std::optional<QUrl> folder, int) {
                                      if (weak && folder)
                                          writeSliceExport(*weak, variants, settings, *folder, isSelectedSlicePresets);
                                  });
}

std::optional<int> writeSliceExport(ImageEditorViewModel& viewModel,
                                    const std::vector<ImageEditorSliceExportVariant>& variants,
                                    const ImageEditorExportSettings& settings, const QUrl& folder,
                                    bool isSelectedSlicePresets)
{
    // presentSliceExportFolderPanel makes the same test, but writeAllSliceExports and
    // writeSelectedSlicePresetExports come here directly. Without it, an empty list would end in
    // the message that all slices were skipped.
    if (variants.empty()) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.exportFailedWithReason"),
                                              L10n::string(QStringLiteral("imageEditor.export.error.noSlices"))));
        return std::nullopt;
    }
    // The files are looked up in the folder before anything is rendered. `resolve` gives back the
    // names that clash and the variants still to be written, and from here on only that plan
    // counts.
    const ImageEditorSliceExportConflictResolution resolution =
        resolve(settings.sliceConflictPolicy, variants,
                [&folder](const QString& name) { return exportFileExists(fileInFolder(folder, name)); });
    const qint64 conflicts = resolution.conflictingFilenames.size();
    // Under the abort policy one clash stops everything, even if the other names are free. The
    // message gives the number of clashes, and nothing is encoded.
    if (settings.sliceConflictPolicy == ImageEditorSliceExportConflictPolicy::abort && conflicts > 0) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.exportSliceConflicts"), conflicts));
        return std::nullopt;
    }
    // The list of variants was not empty, so an empty plan means that none was left after the
    // conflicts were resolved. There is no job to start.
    if (resolution.deliverablePlan.empty()) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.exportSlicesAllSkipped"), conflicts));
        return std::nullopt;
    }
    const std::vector<ImageEditorSliceExportVariant>& plan = resolution.deliverablePlan;
    const qint64 count = qint64(plan.size());
    std::vector<QUrl> files;
    for (const ImageEditorSliceExportVariant& variant : plan)
        files.push_back(fileInFolder(folder, variant.filename));
    // A conflict message takes precedence over the choice between selected presets and all slices.
    // If five variants have two clashes and three remain in the plan, the user reads 3 written and
    // 2 existing.
    const QString done =
        conflicts > 0 ? L10n::format(QStringLiteral("imageEditor.status.exportedSlicesSkippingExisting"), count,
                                     conflicts, folderName(folder))
        : isSelectedSlicePresets
            ? L10n::format(QStringLiteral("imageEditor.status.exportedSelectedSlicePresets"), count, folderName(folder))
            : L10n::format(QStringLiteral("imageEditor.status.exportedAllSlices"), count, folderName(folder));
    const bool succeeded = startExport(
        viewModel, folderName(folder),
        [document = viewModel.document.get(), plan, settings = normalizedVariantSettings(viewModel, plan), folder, done,
         writer = exportWriterDecidedNow({}, files, FileWriteMode::createNew)] {
            // All files are encoded before the first is written, so an encoding error leaves the
            // folder as it was. The price is that the bytes of the whole batch are in memory
            // together. A write error can still leave earlier files in place.
            const auto artifacts = sliceExportArtifacts(document, plan, settings);
            if (!artifacts)
                return failedExport(artifacts.error());
            for (const ImageEditorSliceExportArtifact& artifact : *artifacts) {
                if (const auto written = writer(artifact.data, fileInFolder(folder, artifact.variant.filename));
                    !written)
                    return failedExport(written.error());
            }
            return succeededExport(done, true);
        });
    // The count is the size of the plan, without the skipped variants, and is returned only if
    // startExport reports success.
    return succeeded ? std::optional(int(count)) : std::nullopt;
}

std::optional<int> writeAllSliceExports(ImageEditorViewModel& viewModel, const ImageEditorExportSettings& settings,
                                        const QUrl& folder)
{
    // The variants are built from the settings exactly as passed in, and their conflict policy
    // applies too. Nothing is asked, so the caller must already have a folder.
    return writeSliceExport(viewModel, allSliceExportVariants(viewModel, settings), settings, folder, false);
}

std::optional<int> writeSelectedSlicePresetExports(ImageEditorViewModel& viewModel,
                                                   const ImageEditorExportSettings& settings, const QUrl& folder)
{
    // settings.sliceID chooses the slice here. If it is missing or stale, the list is empty and
    // writeSliceExport reports that there are no slices.
    return writeSliceExport(viewModel, selectedSliceExportVariants(viewModel, settings), settings, folder, true);
}

} // namespace nilt
