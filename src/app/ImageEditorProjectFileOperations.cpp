/*
 * Opens, saves, copies, reverts and reveals the project file behind a view model. An open decodes
 * first and touches the window only once that has succeeded: the install swaps the document in,
 * clears the current file, resets the editing state and records the saved baseline, and callers
 * with a file set its URL afterwards. A save takes a snapshot of the window on the calling thread,
 * encodes and writes it in background work that never touches the view model, and changes the
 * window in a report closure. Work that may outlive its window holds it through a QPointer and
 * tests that again on landing. Panels come from a shared presenter that may be absent.
 */
#include "app/ImageEditorProjectFileOperations.h"

#include "app/ImageEditorOpenedDocumentPreparation.h"
#include "app/NiltExternalDocumentOpen.h"
#include "app/NiltFilePanelFolder.h"
#include "app/NiltRecentDocuments.h"
#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillLayerColorSync.h"
#include "editor/panels/ImageEditorColorSamplerRestore.h"
#include "editor/project/ImageEditorProjectBaselineBitmaps.h"
#include "editor/project/ImageEditorProjectBaselineRecording.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/project/ImageEditorProjectLayerKeys.h"
#include "editor/project/ImageEditorProjectSaveBaseline.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentTypes.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "platform/AtomicFileWriting.h"
#include "platform/FileManagerReveal.h"
#include "platform/L10n.h"
#include "project/ImageEditorOpenedDocumentInstalling.h"
#include "render/ImageEditorPreparedComposite.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <memory>

namespace nilt {
namespace {

using ViewModelPointer = QPointer<ImageEditorViewModel>;

// The writer given, or the file system's with the place it writes decided
// now, on the window's thread as the user saves, and not looked up again on
// the worker after the encode.
ImageEditorProjectDataWriter writerOrDefault(ImageEditorProjectDataWriter writer, const QUrl& destination)
{
    // The default is looked up only when no writer was given. Callers run this in the capture list
    // of their work lambda, so it happens before the work starts.
    return writer ? std::move(writer) : fileWriterDecidedNow({destination});
}

// An empty registrar stands for the shared store of recent documents, so the code that later calls
// the result needs no test for empty. The store is fetched when the lambda runs, not when it is
// made.
ImageEditorRecentDocumentRegistrar registrarOrDefault(ImageEditorRecentDocumentRegistrar registrar)
{
    if (registrar)
        return registrar;
    return [](const QUrl& url) { NiltRecentDocumentStore::shared().note(url); };
}

// Adds the extension without looking for one already there, so callers pass a base that has been
// stripped.
QString withProjectExtension(const QString& base)
{
    return base + QLatin1Char('.') + QLatin1String(ImageEditorProjectDocument::fileExtension);
}

// A base name for a proposed file: extension removed, trimmed, never empty.
QString proposedBaseName(const QString& name)
{
    // "photo.png" gives "photo"; an empty name, or one of spaces alone, gives "image". A name such
    // as ".png" stays whole, since its leading dot does not count as the start of an extension.
    const QString base = deletingPathExtension(name);
    return base.isEmpty() ? QStringLiteral("image") : base;
}

// "*.a *.b": the one file-dialog filter of a list of extensions.
QString nameFilter(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    // An empty list gives an empty filter string.
    return patterns.join(QLatin1Char(' '));
}

// A save offers the project type alone, while openPanelOptions offers the readable types. The
// dialog's name filter is built from the same extension list, so the two cannot disagree.
ImageEditorProjectSavePanelOptions savePanelOptions(const ImageEditorViewModel& viewModel,
                                                    const QString& proposedFileName)
{
    ImageEditorProjectSavePanelOptions options;
    options.directory = projectPanelDirectory(viewModel);
    options.allowedFileExtensions =
        ImageEditorProjectDocumentTypes::fileExtensions({ImageEditorProjectDocumentTypes::projectContentType()});
    options.nameFilters = QStringList{nameFilter(options.allowedFileExtensions)};
    options.proposedFileName = proposedFileName;
    options.canCreateDirectories = true;
    return options;
}

// The chosen file may be of a type that another opener handles; presentOpenProjectPanel sorts that
// out after the choice, not this filter.
ImageEditorProjectOpenPanelOptions openPanelOptions(const ImageEditorViewModel& viewModel)
{
    ImageEditorProjectOpenPanelOptions options;
    options.directory = projectPanelDirectory(viewModel);
    options.allowedFileExtensions =
        ImageEditorProjectDocumentTypes::fileExtensions(ImageEditorProjectDocumentTypes::readableContentTypes());
    options.nameFilters = QStringList{nameFilter(options.allowedFileExtensions)};
    options.prompt = L10n::string(QStringLiteral("imageEditor.action.fileOpenConfirm"));
    return options;
}

// An open the user asked for that failed is told over the window as well,
// in the words of the status line.
void presentOpenFailure(ImageEditorViewModel& viewModel)
{
    // Reads the status line at this moment, so the caller must set the failure text first. With no
    // presenter the status line alone tells of the failure.
    if (ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared())
        presenter->presentOpenFailure(viewModel, viewModel.workspace.statusText.get());
}

} // namespace

// --- opening ------------------------------------------------------------------

namespace {

// The window's document and settings become the project's, with no file and
// a fresh editing state; the caller records the baseline once it has noted
// all it adds.
void installDecodedProject(ImageEditorViewModel& viewModel, ImageEditorDecodedProject project)
{
    // Every install starts without a file. installProjectFile and landReload therefore set their
    // URL after this function returns; set before, it would be lost here.
    viewModel.documentLevel.setCurrentProjectURL(std::nullopt);
    // From here on project.document is moved from, while the other members of project still hold
    // their values. The old document stays alive in this local until the last line.
    ImageEditorDocument replaced = viewModel.document.exchange(std::move(project.document));
    viewModel.documentLevel.psdCompatibilityReport = std::nullopt;
    viewModel.documentLevel.psdCompatibilityFileName = QString();
    viewModel.documentLevel.isPSDCompatibilityReportPresented = false;
    viewModel.workspace.niltComponentTheme = project.componentTheme;
    viewModel.workspace.niltLocalThemeTokenSnapshot = std::move(project.localThemeTokenSnapshot);
    // Read from the view model because the project's own document has already been moved away. A
    // document without this metadata leaves the export scale as it was.
    if (const std::optional<NiltDesignCanvasMetadata>& metadata = viewModel.document.get().designCanvasMetadata) {
        const double scale = double(metadata->exportScale);
        viewModel.documentLevel.exportSettings.modify(
            [scale](ImageEditorExportSettings& settings) { settings.scale = scale; });
    }
    restoreColorSamplers(viewModel, project.colorSamplerPoints, project.colorSamplerReadoutMode,
                         project.colorSamplerSampleSize, project.colorSamplerSource,
                         project.colorSamplerIgnoresAdjustmentLayers);
    resetForOpenedDocumentKeepingProjectURL(viewModel);
    // Handed over rather than left to this scope's end, which would free the old document's layers
    // on the calling thread.
    ImageEditorHistoryLettingGo::later(std::move(replaced));
}

// openProject once the data is decoded.
void installOpenedProject(ImageEditorViewModel& viewModel, ImageEditorDecodedProject project)
{
    // The status is set after the install, since it takes sourceName from the document now in the
    // window. There is no file name to show on this path.
    installDecodedProject(viewModel, std::move(project));
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.projectOpened"),
                                          viewModel.document.get().sourceName));
    recordSavedBaselineLater(viewModel);
}

// A decoded project no window takes (its window closed first, its file no
// longer the window's, the application gone before it landed) goes as a
// replaced document goes, freed on the letting-go thread.
void letGoOfDecoded(std::expected<ImageEditorDecodedProject, QString> project)
{
    // A failed decode holds only its message, so there is nothing large to hand on.
    if (project)
        ImageEditorHistoryLettingGo::later(std::move(project->document));
}

// Runs `work` on a file worker and hands what it gives to `land` on the main
// thread, with the view model, or null when the view model went first; a
// result that never lands goes to `letGo`. Work that ran out of memory
// lands `shortOfMemory()` in its place.
template <typename Work, typename Land, typename LetGo, typename ShortOfMemory>
void runThenLandOnMainThread(ImageEditorViewModel& viewModel, Work work, Land land, LetGo letGo,
                             ShortOfMemory shortOfMemory)
{
    using Result = std::invoke_result_t<Work>;
    // The worker is given neither this pointer nor the view model; the pointer is read only in the
    // landing closures, where it gives null if the window has gone.
    const ViewModelPointer weak(&viewModel);
    // Two closures need the same landing, one for a result and one for memory running out. Sharing
    // it avoids a second copy of what it captured, such as a completion.
    auto landing = std::make_shared<Land>(std::move(land));
    // The application object is the receiver, not the view model. With the view model as receiver
    // a closed window could cancel the landing, and `land` would not get its chance to answer a
    // null target.
    ImageEditorWorkerPools::readThenLand(
        QCoreApplication::instance(), std::move(work),
        [weak, landing](Result result) { (*landing)(weak.data(), std::move(result)); }, std::move(letGo),
        [weak, landing, shortOfMemory = std::move(shortOfMemory)] { (*landing)(weak.data(), shortOfMemory()); });
}

// A project too large for the memory there is, as a file past the size an
// open reads is told.
QString projectShortOfMemoryText(const QString& fileName)
{
    return L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), fileName);
}

} // namespace

std::expected<void, QString> openProject(ImageEditorViewModel& viewModel, const QByteArray& data)
{
    // Decoded before anything is installed, so data that cannot be read leaves the window's
    // document, file and status as they were and the caller gets the reason.
    std::expected<ImageEditorDecodedProject, QString> project = decodeProject(data);
    if (!project)
        return std::unexpected(project.error());
    installOpenedProject(viewModel, std::move(*project));
    return {};
}

// The completion gets one of three answers: success, an error text, or nullopt when the window
// closed before the landing. If the application goes before the result lands, only letGo runs and
// the completion is not called.
void openProjectInBackground(ImageEditorViewModel& viewModel, QByteArray data,
                             ImageEditorProjectOpenCompletion completion)
{
    // Without background work the open is done here and the completion has run before this
    // function returns.
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel)) {
        completion(openProject(viewModel, data));
        return;
    }
    // The history's first copy is made beside the decode, so the install's
    // own finds every layer retained already (held until the install), and
    // so is the first composite, so the first paint finds it made.
    struct Decoded {
        // Members are destroyed in reverse order, so `prepared` goes before `project` even when a
        // Decoded simply leaves scope. That is the same order letGo keeps; keep `prepared`
        // declared last.
        std::expected<ImageEditorDecodedProject, QString> project;
        ImageEditorOpenedDocumentPreparation prepared;
    };
    // The history's copy before the document it was kept beside.
    const auto letGo = [](Decoded decoded) {
        ImageEditorOpenedDocumentPreparation::letGo(std::move(decoded.prepared));
        letGoOfDecoded(std::move(decoded.project));
    };
    // The fill colours and the largest view are read in the capture list, on the calling thread,
    // because the worker must not read the view model. The lambda is mutable so that the captured
    // data can be moved into the decode.
    runThenLandOnMainThread(
        viewModel,
        [data = std::move(data), fillColors = fillLayerColors(viewModel),
         view = ImageEditorCanvasOpenedDisplay::largestView(viewModel)]() mutable {
            // Its only copy: the decode lets go of the text as it reads it.
            Decoded decoded{decodeProject(std::move(data)), {}};
            // A failed decode leaves `prepared` empty: no retained copy, no composite and no
            // reductions. The code that lands or lets go of it must cope with that.
            if (decoded.project)
                decoded.prepared =
                    ImageEditorOpenedDocumentPreparation::of(decoded.project->document, fillColors, view);
            return decoded;
        },
        [completion = std::move(completion), letGo](ImageEditorViewModel* target, Decoded decoded) {
            // nullopt tells the caller that there is no window left to report on, which is neither
            // success nor a failure of the data.
            if (!target) {
                letGo(std::move(decoded));
                return completion(std::nullopt);
            }
            // Returns before the install, so the window keeps the document it had.
            if (!decoded.project)
                return completion(std::unexpected(decoded.project.error()));
            // `decoded` lives until this lambda returns, so the retained copy is still held while
            // the install makes its own. Releasing it earlier would throw away the work done on
            // the worker.
            installOpenedProject(*target, std::move(*decoded.project));
            // Comes after the install because the composite belongs to the document just
            // installed. The reductions were made from that composite, so they are offered only if
            // the view model took it; otherwise they go with `decoded`.
            if (decoded.prepared.composite && target->adoptComposite(std::move(*decoded.prepared.composite)))
                ImageEditorCanvasOpenedDisplay::offer(*target, std::move(decoded.prepared.display));
            // Called last, so the caller finds the new document already in place.
            completion(std::expected<void, QString>());
        },
        letGo,
        [] {
            // The data came with no file name: the document it would have been.
            return Decoded{
                std::unexpected(projectShortOfMemoryText(L10n::string(QStringLiteral("nilt.newCanvas.untitledName")))),
                {}};
        });
}

// Returns whether the project was installed. On failure only the status text changes; telling the
// user in a dialog is left to the caller, as openRecentDocument does.
bool openProjectFile(ImageEditorViewModel& viewModel, const QByteArray& data, const QUrl& fileURL)
{
    std::expected<ImageEditorDecodedProject, QString> project = decodeProject(data);
    if (!project) {
        // The decoder knows no file name; the status says which file it was.
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"),
                                              NiltExternalDocumentOpenPolicy::namedFailureReason(fileURL.fileName(),
                                                                                                 project.error())));
        return false;
    }
    // Has to come before the next line, which moves the document out of `project`.
    digestBaselineBitmapsAhead(project->document);
    installProjectFile(viewModel, std::move(*project), fileURL);
    return true;
}

// Takes a project that is already decoded, so it has no failure to report. Unlike
// installOpenedProject it keeps the file as the window's own, adds a history entry and names the
// file, not the document, in the status.
void installProjectFile(ImageEditorViewModel& viewModel, ImageEditorDecodedProject project, const QUrl& fileURL)
{
    installDecodedProject(viewModel, std::move(project));
    // Must follow installDecodedProject, which clears the current file.
    viewModel.documentLevel.setCurrentProjectURL(fileURL);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.projectOpen")));
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.projectOpened"), fileURL.fileName()));
    // Last, so that the baseline holds the entry just appended.
    recordSavedBaselineLater(viewModel);
}

// Both the open panel and openRecentDocument ask this before anything is read, so a URL it accepts
// does not reach the project decoder by those routes.
bool routesToExternalDocumentOpen(const QUrl& url) { return NiltExternalDocumentOpenPolicy::supports(url); }

// The requester, if given, decides whether and when the open goes ahead, for instance after asking
// about unsaved changes. Without one the open starts as soon as a file is chosen.
void presentOpenProjectPanel(ImageEditorViewModel& viewModel, ImageEditorReplacementRequester requester)
{
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    if (!presenter)
        return;
    const ViewModelPointer weak(&viewModel);
    presenter->presentOpenPanel(openPanelOptions(viewModel),
                                [weak, requester = std::move(requester)](std::optional<QUrl> url) {
                                    // Covers both a window that closed while the panel was up and
                                    // a panel that was cancelled; neither leaves a message.
                                    if (!weak || !url)
                                        return;
                                    // Tested before the requester is asked: this route hands the
                                    // file to the coordinator and does not replace this window's
                                    // document here.
                                    if (routesToExternalDocumentOpen(*url)) {
                                        openWithExternalDocumentCoordinator(*url);
                                        return;
                                    }
                                    // The requester may keep this closure and call it later, so
                                    // the window is tested a second time inside it. The URL is
                                    // copied for the same reason.
                                    const auto open = [weak, url = *url] {
                                        if (weak)
                                            openRecentDocument(*weak, url);
                                    };
                                    if (requester)
                                        requester(open);
                                    else
                                        open();
                                });
}

// The handler serves only URLs meant for the external route, while the registrar and reader serve
// only project files. Each may be empty, and then the application's own is used.
void openRecentDocument(ImageEditorViewModel& viewModel, const QUrl& url, std::function<void(const QUrl&)> handler,
                        ImageEditorRecentDocumentRegistrar registrar, ImageEditorProjectDataReader reader)
{
    if (routesToExternalDocumentOpen(url)) {
        if (handler)
            handler(url);
        else
            openWithExternalDocumentCoordinator(url);
        return;
    }
    // One ending for both ways of reading, so a file read at once and a file read in the
    // background report and register alike. It takes the view model as an argument and so does not
    // hold on to it.
    const auto finish = [url, registrar = registrarOrDefault(std::move(registrar))](
                            ImageEditorViewModel& target, const std::expected<QByteArray, QString>& data) {
        if (!data) {
            // Set before presentOpenFailure, which shows whatever the status line says at that
            // moment.
            setStatusText(target,
                          L10n::format(QStringLiteral("imageEditor.status.projectOpenFailedWithReason"), data.error()));
            presentOpenFailure(target);
            return;
        }
        // A file is noted as recent only once it has been installed; one that could not be read or
        // decoded is not added. openProjectFile has already set the status text that the failure
        // branch presents.
        if (openProjectFile(target, *data, url))
            registrar(url);
        else
            presentOpenFailure(target);
    };
    // A given reader runs at once on the calling thread, so the open is finished when this
    // function returns. The default below reads in the background and returns before the file has
    // landed.
    if (reader) {
        finish(viewModel, reader(url));
        return;
    }
    const ViewModelPointer weak(&viewModel);
    ImageEditorProjectFileIO::readFileInBackground(url, &viewModel,
                                                   [weak, finish](std::expected<QByteArray, QString> data) {
                                                       if (weak)
                                                           finish(*weak, data);
                                                   });
}

// --- saving -------------------------------------------------------------------

void saveProject(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion,
                 ImageEditorProjectDataWriter writer, ImageEditorRecentDocumentRegistrar registrar)
{
    // A window with a file is written straight back to it with no question asked.
    if (const std::optional<QUrl> url = viewModel.documentLevel.currentProjectURL.get()) {
        writeProject(viewModel, *url, std::move(writer), std::move(registrar), std::move(completion));
        return;
    }
    // The writer and registrar serve only the direct write above; the panel's write uses the
    // defaults.
    presentSaveProjectPanel(viewModel, std::move(completion));
}

// Asks for a destination even when the window has a file. Once the write succeeds, the chosen file
// becomes the window's own.
void saveProjectAs(ImageEditorViewModel& viewModel) { presentSaveProjectPanel(viewModel); }

namespace {

using ProjectWrite = bool (*)(ImageEditorViewModel&, const QUrl&, ImageEditorSaveCompletion);

// Asks for a destination and writes there; the window may be gone by the
// time the panel answers.
void presentSavePanelWriting(ImageEditorViewModel& viewModel, const QString& defaultName, ProjectWrite write,
                             ImageEditorSaveCompletion completion)
{
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    // With no way to ask there is no save, and the completion is told false so that a caller
    // waiting on the save is not left hanging.
    if (!presenter) {
        if (completion)
            completion(false);
        return;
    }
    const ViewModelPointer weak(&viewModel);
    // A cancelled panel and a closed window both complete with false. Once a destination is
    // chosen, the completion belongs to `write`, and it is not called here as well.
    presenter->presentSavePanel(savePanelOptions(viewModel, defaultName),
                                [weak, write, completion = std::move(completion)](std::optional<QUrl> url) {
                                    if (weak && url)
                                        write(*weak, *url, completion);
                                    else if (completion)
                                        completion(false);
                                });
}

// Pairs the failed outcome with a closure that sets the status on the view model it is given, so a
// worker can build it without touching the window. The key is kept as a bare pointer and read
// later, so it must be a string literal or live as long as one.
ImageEditorBackgroundWork::Report failedSave(const char* key, const QString& reason)
{
    return {false, [key, reason](ImageEditorViewModel& target) {
                setStatusText(target, L10n::format(QString::fromLatin1(key), reason));
            }};
}

QString savingStatus(const QUrl& destination)
{
    return L10n::format(QStringLiteral("imageEditor.status.projectSaving"), destination.fileName());
}

} // namespace

void presentSaveProjectPanel(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion)
{
    // The lambda captures nothing because ProjectWrite is a plain function pointer. The empty
    // writer and registrar become the defaults inside writeProject.
    presentSavePanelWriting(
        viewModel, defaultProjectFileName(viewModel),
        [](ImageEditorViewModel& target, const QUrl& url, ImageEditorSaveCompletion done) {
            return writeProject(target, url, {}, {}, std::move(done));
        },
        std::move(completion));
}

bool writeProject(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorProjectDataWriter writer,
                  ImageEditorRecentDocumentRegistrar registrar, ImageEditorSaveCompletion completion)
{
    // Has to run before projectSource takes its snapshot below, or the file would be made from the
    // state before the turn was finished.
    finishLayerTurnBeingMade(viewModel);
    // The same standardized URL is written to, shown in the status, kept as the window's file and
    // noted as recent.
    const QUrl destination = standardizedFileURL(url);
    // The work owns copies of all it needs and does not capture the view model, so edits made
    // during the save do not reach the file.
    auto work = [source = projectSource(viewModel), destination,
                 writer = writerOrDefault(std::move(writer), destination),
                 registrar = registrarOrDefault(std::move(registrar))]() -> ImageEditorBackgroundWork::Report {
        constexpr const char* failure = "imageEditor.status.projectSaveFailedWithReason";
        // Its encoder is used for the encoding below and the bitmaps it recorded are asked for
        // afterwards, so the baseline rests on what went into the file. The recorder must outlive
        // both steps.
        ImageEditorProjectBaselineBitmapRecorder recorder(ImageEditorProjectEncodedImageCache::sharedPNG());
        const auto project = makeProjectDocument(source, recorder.encoder());
        if (!project)
            return failedSave(failure, project.error().errorDescription());
        // Not const, so that the encoded bytes can be dropped before the baseline is built, when
        // both would otherwise be in memory together.
        auto data = project->encodedData();
        if (!data)
            return failedSave(failure, data.error());
        // Every failure returns by this point, before a baseline exists. The window then keeps its
        // former file and saved state, and nothing is noted as recent.
        if (const auto written = writer(*data, destination); !written)
            return failedSave(failure, written.error());
        // The baseline is the state that was written, whatever the window
        // holds by the time this lands; the bytes go before it is made.
        QByteArray digest = projectEncodingDigest(*data);
        *data = QByteArray();
        // Held through shared pointers so that the report closure, which is not mutable, can still
        // move the contents out instead of copying them. The closure can therefore be run only
        // once with its contents intact.
        auto parts = std::make_shared<ImageEditorProjectBaselineParts>(makeBaselineParts(*project, std::move(digest)));
        auto bitmaps = std::make_shared<ImageEditorProjectBaselineBitmaps>(
            recorder.bitmaps(source.document, ImageEditorProjectBaselineBitmapRecorder::DigestsTaken::here));
        auto layerKeys = ImageEditorProjectLayerKeys::of(source.document);
        return {
            true, [destination, registrar, parts, bitmaps, layerKeys](ImageEditorViewModel& target) {
                // Set only now that the bytes are written, so a failed save under a new name
                // leaves the window with its old file.
                target.documentLevel.setCurrentProjectURL(destination);
                // Not let go of apart, as a replaced document's baseline is:
                // it shares the bitmaps of the document still shown, and a
                // share held past this turn would make the next stroke on a
                // layer copy it.
                target.documentLevel.projectSaveState.record(std::move(parts->dataDigest), std::move(parts->metadata),
                                                             std::move(parts->contentCheckpoint), std::move(*bitmaps));
                target.documentLevel.projectSaveState.layerKeys = layerKeys;
                registrar(destination);
                setStatusText(target,
                              L10n::format(QStringLiteral("imageEditor.status.projectSaved"), destination.fileName()));
            }};
    };
    return ImageEditorBackgroundWork::startReporting(viewModel, savingStatus(destination), std::move(work),
                                                     std::move(completion));
}

void saveProjectCopy(ImageEditorViewModel& viewModel) { presentSaveProjectCopyPanel(viewModel); }

void presentSaveProjectCopyPanel(ImageEditorViewModel& viewModel, ImageEditorSaveCompletion completion)
{
    presentSavePanelWriting(
        viewModel, defaultProjectCopyFileName(viewModel),
        [](ImageEditorViewModel& target, const QUrl& url, ImageEditorSaveCompletion done) {
            return writeProjectCopy(target, url, {}, std::move(done));
        },
        std::move(completion));
}

// Writes the same content as writeProject but leaves the window's file, saved baseline and recent
// documents alone. A window with unsaved changes therefore still has them after a copy.
bool writeProjectCopy(ImageEditorViewModel& viewModel, const QUrl& url, ImageEditorProjectDataWriter writer,
                      ImageEditorSaveCompletion completion)
{
    finishLayerTurnBeingMade(viewModel);
    const QUrl destination = standardizedFileURL(url);
    // A copy over the window's own file would change that file without recording a new baseline,
    // so it is refused and the completion gets false. A window with no file holds nullopt, which
    // equals no URL, and goes on.
    if (viewModel.documentLevel.currentProjectURL.get() == destination) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.projectCopySameDestination")));
        if (completion)
            completion(false);
        return false;
    }
    auto work = [source = projectSource(viewModel), destination,
                 writer = writerOrDefault(std::move(writer), destination)]() -> ImageEditorBackgroundWork::Report {
        constexpr const char* failure = "imageEditor.status.projectCopyFailedWithReason";
        // No recorder here, unlike writeProject, since a copy makes no baseline.
        const auto project = makeProjectDocument(source, cachedPNGImageEncoder());
        if (!project)
            return failedSave(failure, project.error().errorDescription());
        const auto data = project->encodedData();
        if (!data)
            return failedSave(failure, data.error());
        if (const auto written = writer(*data, destination); !written)
            return failedSave(failure, written.error());
        // The status text is the only thing a finished copy changes in the window.
        return {true, [destination](ImageEditorViewModel& target) {
                    setStatusText(target, L10n::format(QStringLiteral("imageEditor.status.projectCopySaved"),
                                                       destination.fileName()));
                }};
    };
    return ImageEditorBackgroundWork::startReporting(viewModel, savingStatus(destination), std::move(work),
                                                     std::move(completion));
}

// --- revert and reveal --------------------------------------------------------

namespace {

// The window's file read and decoded as an open reads it, a layer at a time,
// so that its whole text never stands in memory; a failure to read and one
// to decode are reported alike.
std::expected<ImageEditorDecodedProject, QString> readAndDecodeProject(const QUrl& url)
{
    // A file past the size limit comes back as an error, like any other failed read.
    auto read = readDecodedProject(url, ImageEditorProjectFileIO::maximumProjectFileSize);
    if (!read)
        return std::unexpected(std::move(read.error()));
    return std::move(*read);
}

// What a reload read and decoded (or why it has nothing) lands in the window.
bool landReload(ImageEditorViewModel& viewModel, const QUrl& url,
                std::expected<ImageEditorDecodedProject, QString> project)
{
    // Only the status changes on failure; the document and its file stay, so the user loses
    // nothing by a revert that could not be read.
    if (!project) {
        setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.projectRevertFailedWithReason"),
                                              project.error()));
        return false;
    }
    // The install clears the window's file and sets the status for an ordinary open. The next two
    // lines put the file back and replace that text, so they have to come after it.
    installOpenedProject(viewModel, std::move(*project));
    viewModel.documentLevel.setCurrentProjectURL(url);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.projectReverted"), url.fileName()));
    return true;
}

} // namespace

void revertProject(ImageEditorViewModel& viewModel)
{
    // Checked before the question is put, so the user is not asked to confirm a revert that has no
    // file to read.
    if (!viewModel.documentLevel.currentProjectURL.get()) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.projectRevertUnavailable")));
        return;
    }
    ImageEditorProjectFilePresenter* presenter = ImageEditorProjectFilePresenter::shared();
    if (!presenter)
        return;
    const ImageEditorProjectRevertConfirmation confirmation{
        L10n::string(QStringLiteral("imageEditor.confirmation.projectRevertTitle")),
        L10n::string(QStringLiteral("imageEditor.confirmation.projectRevertMessage")),
        L10n::string(QStringLiteral("imageEditor.action.projectRevertConfirm")),
        L10n::string(QStringLiteral("button.cancel")),
    };
    const ViewModelPointer weak(&viewModel);
    // The URL is read again once the user answers, because the window's file may have changed or
    // gone while the question was open.
    presenter->presentRevertConfirmation(confirmation, [weak](bool confirmed) {
        if (!confirmed || !weak)
            return;
        const std::optional<QUrl> url = weak->documentLevel.currentProjectURL.get();
        if (!url) {
            reloadProjectFromFile(*weak); // reports that there is nothing to revert to
            return;
        }
        // Read and decoded off the main thread; the reload then goes ahead
        // only if the window still has the same file.
        runThenLandOnMainThread(
            *weak, [url = *url] { return readAndDecodeProject(url); },
            [url = *url](ImageEditorViewModel* target, std::expected<ImageEditorDecodedProject, QString> project) {
                // A save under another name during the read changes the current file, and landing
                // the old one would then replace the wrong document. In that case, or when the
                // window has closed, the result is let go without a message.
                if (target && target->documentLevel.currentProjectURL.get() == url)
                    landReload(*target, url, std::move(project));
                else
                    letGoOfDecoded(std::move(project));
            },
            letGoOfDecoded,
            [url = *url] {
                // Memory running out is given as an ordinary failed decode, so landReload reports
                // it in the status and leaves the document alone.
                return std::expected<ImageEditorDecodedProject, QString>(std::unexpect,
                                                                         projectShortOfMemoryText(url.fileName()));
            });
    });
}

bool reloadProjectFromFile(ImageEditorViewModel& viewModel, ImageEditorProjectDataReader reader)
{
    // A copy, not a reference into the view model: the install inside landReload clears the
    // current file before this URL is set back, and a reference would be cleared with it.
    const std::optional<QUrl> url = viewModel.documentLevel.currentProjectURL.get();
    if (!url) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.projectRevertUnavailable")));
        return false;
    }
    // With no reader the file is decoded as it is read. A given reader hands over the whole text,
    // which is moved into the decode so that no second copy is held here. Both run on the calling
    // thread, unlike revertProject's own reload.
    if (!reader)
        return landReload(viewModel, *url, readAndDecodeProject(*url));
    auto data = reader(*url);
    if (!data)
        return landReload(viewModel, *url, std::unexpected(data.error()));
    return landReload(viewModel, *url, decodeProject(std::move(*data)));
}

// False means that the window has no file yet. True means that the request was passed on, not that
// the file manager showed the file.
bool revealProjectInFinder(const ImageEditorViewModel& viewModel, ImageEditorFileRevealer revealer)
{
    const std::optional<QUrl> url = viewModel.documentLevel.currentProjectURL.get();
    if (!url)
        return false;
    if (revealer)
        revealer(QList<QUrl>{*url});
    else
        revealFilesInFileManager(QList<QUrl>{*url});
    return true;
}

bool hasProjectFileURL(const ImageEditorViewModel& viewModel)
{
    return viewModel.documentLevel.currentProjectURL.get().has_value();
}

// --- names and data -----------------------------------------------------------

QString deletingPathExtension(const QString& name)
{
    // Both searches give -1 when nothing is found. "a/b.png" has its slash at 1 and its dot at 3,
    // and 3 > 2 leaves "a/b". In "dir.v2/notes" the dot at 3 is not past 7, so a dot in a folder
    // name cuts nothing. ".env" has 0 > 0, which is false, and stays whole. Only the last
    // extension goes: "a.tar.gz" becomes "a.tar".
    const qsizetype separator = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot that starts the last component names a hidden file, not an
    // extension.
    const QString base = dot > separator + 1 ? name.left(dot) : name;
    return base.trimmed();
}

QString projectPanelDirectory(const ImageEditorViewModel& viewModel)
{
    return NiltFilePanelFolder::forDocument(viewModel);
}

QString defaultProjectFileName(const ImageEditorViewModel& viewModel)
{
    // A document opened from "photo.png" is offered as "photo" with the project extension, and one
    // with no name as "image" with it.
    return withProjectExtension(proposedBaseName(viewModel.document.get().sourceName));
}

QString defaultProjectCopyFileName(const ImageEditorViewModel& viewModel,
                                   const std::function<QString(const QString&)>& copyNameFormatter)
{
    const std::optional<QUrl>& url = viewModel.documentLevel.currentProjectURL.get();
    // Either name carries an extension here, even the default one just built, and proposedBaseName
    // takes it off so that the last line does not add a second.
    const QString base = proposedBaseName(url ? url->fileName() : defaultProjectFileName(viewModel));
    // The formatter is given the base without an extension and should return one without, since
    // its result goes straight to withProjectExtension.
    const QString copyName = copyNameFormatter ? copyNameFormatter(base)
                                               : L10n::format(QStringLiteral("imageEditor.project.copyFilename"), base);
    return withProjectExtension(copyName);
}

// Encodes on the calling thread and writes nothing, leaving the window's saved state as it is. A
// failure to build the project and a failure to encode it both come back as text.
std::expected<QByteArray, QString> projectData(const ImageEditorViewModel& viewModel,
                                               const ImageEditorProjectImageEncoder& imageEncoder)
{
    const auto project = makeProjectDocument(viewModel, imageEncoder);
    if (!project)
        return std::unexpected(project.error().errorDescription());
    return project->encodedData();
}

} // namespace nilt
