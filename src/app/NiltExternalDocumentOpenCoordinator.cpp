/*
 * Opens files from outside into an editor window, one load at a time. A request becomes the
 * pending URL, waits there until a view model is attached, then is read and decoded on workers and
 * installed back on this object's thread. A LoadContext travels through those steps, while
 * activeRequestID_ and the shared cancel flag say whether its load is still wanted. Steps that
 * land ask isCurrent before touching the window. A load ends through completeOpen or fail, both of
 * which reach finishRequest, and that starts whatever waits next.
 */
#include "app/NiltExternalDocumentOpenCoordinator.h"

#include "app/ImageEditorOpenedDocumentPreparation.h"
#include "app/NiltFilePanelFolder.h"
#include "app/NiltRecentDocuments.h"
#include "canvas/ImageEditorCanvasOpenedDisplay.h"
#include "document/ImageEditorHistoryLettingGo.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/adjustments/ImageEditorFillLayerColorSync.h"
#include "editor/work/ImageEditorFileReadLanding.h"
#include "figma/NiltFigmaWebLocationPolicy.h"
#include "formats/project/ImageEditorProjectFileIO.h"
#include "formats/project/ImageEditorProjectFilePresenter.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "render/ImageEditorPreparedComposite.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>

namespace nilt {

// What one load carries from step to step.
struct NiltExternalDocumentOpenCoordinator::LoadContext {
    // The URL, names and IDs are set when the load starts; the fields after the view model are
    // filled in as its steps land. The context is read and changed on the coordinator's thread,
    // and jobs for the workers get their own copies of what they need.
    QUrl url;
    QString fileName;
    NiltExternalDocumentKind kind = NiltExternalDocumentKind::image;
    QUuid requestID;
    // Shared with loadTask_, so cancelRunningWork can mark this load as unwanted after the
    // coordinator has let go of it.
    std::shared_ptr<LoadTask> task;
    // Weak, because the window can close while a worker is still decoding; isCurrent tests it
    // before a step dereferences it.
    QPointer<ImageEditorViewModel> viewModel;

    QByteArray bytes;
    std::optional<ImageEditorDocument> document;
    std::optional<ImageEditorDecodedProject> project;
    std::optional<ImageEditorPSDCompatibilityReport> report;
    bool isFlattened = false;
    // A PSD's merged image, decoded beside its layers; nothing until its
    // decoding ends.
    std::optional<std::expected<PlatformImage, OpenFailure>> composite;
    // The layers could not be read and the merged image is still decoding.
    bool awaitsComposite = false;
    // Why the layered reader failed, already in words. It is the reason shown when the merged
    // image fails too, and it goes along to the PSD installer when the merged image opens in place
    // of the layers.
    OpenFailure layeredError;
    // What the decoded document's first show needs, made on the worker that
    // decoded it and held until the install: while the history's first copy
    // lives the layers stay registered, so the install's own copy costs a
    // look-up a layer on the main thread instead of the layers' skeletons
    // and the registry's entries.
    ImageEditorOpenedDocumentPreparation first;
    std::shared_ptr<OpenAnswer> answer;
};

// The merged image of a PSD and its loading view copy.
struct NiltExternalDocumentOpenCoordinator::MergedImage {
    std::expected<PlatformImage, OpenFailure> composite;
    QImage preview;
};

namespace {

// A decoder's failure in words: its own, or that the file is corrupt when
// it gave none.
QString decodeFailureReason(const QString& error)
{
    return error.isEmpty() ? L10n::string(QStringLiteral("imageEditor.open.fileReadCorruptFile")) : error;
}

// What an open decoded and no window takes (the open cancelled, superseded
// or failed, or the application gone before it landed) is freed on the
// letting-go thread: a decoded 4096 x 4096 document is hundreds of
// megabytes. A picture that may share a document's bitmaps goes under the
// history registry's lock.
void letGoOfOpened(ImageEditorOpenedDocumentPreparation prepared, std::optional<ImageEditorDocument> document)
{
    ImageEditorOpenedDocumentPreparation::letGo(std::move(prepared), std::move(document));
}

void letGoOfBytes(std::expected<QByteArray, QString> bytes)
{
    // A failed read holds just its message, which needs no other thread to free it.
    if (bytes)
        LettingGo::later(std::move(*bytes));
}

template <typename Failure>
void letGoOfImage(std::expected<PlatformImage, Failure> image)
{
    if (image)
        ImageEditorHistoryLettingGo::laterWhole(std::move(*image));
}

} // namespace

NiltExternalDocumentOpenCoordinator::NiltExternalDocumentOpenCoordinator(
    ReplacementRequester replacementRequester, RecentDocumentRegistrar recentDocumentRegistrar,
    WindowActivator openedDocumentWindowActivator, Services services, QObject* parent)
    : ObservableObject(parent),
      replacementRequester_(std::move(replacementRequester)),
      recentDocumentRegistrar_(std::move(recentDocumentRegistrar)),
      activator_(std::move(openedDocumentWindowActivator)),
      services_(std::move(services))
{
    // One timer serves successive requests, so its timeout compares the request it was started for
    // with the active one. A timeout that belongs to an earlier request shows nothing.
    delayedPresentationTimer_.setSingleShot(true);
    delayedPresentationTimer_.setInterval(services_.loadingPresentationDelay);
    connect(&delayedPresentationTimer_, &QTimer::timeout, this, [this] {
        if (activeRequestID_ && *activeRequestID_ == delayedPresentationRequestID_)
            presentation = currentPresentation();
    });
}

NiltExternalDocumentOpenCoordinator::~NiltExternalDocumentOpenCoordinator()
{
    // Turns and landings that still hold the task see the flag; the worker itself is not
    // interrupted.
    if (loadTask_)
        loadTask_->cancelled = true;
}

void openWithExternalDocumentCoordinator(const QUrl& url) { NiltExternalDocumentOpenCoordinator::shared().open(url); }

NiltExternalDocumentOpenCoordinator& NiltExternalDocumentOpenCoordinator::shared()
{
    // Lives as long as the application, like the windows it serves.
    static NiltExternalDocumentOpenCoordinator* coordinator = new NiltExternalDocumentOpenCoordinator(
        [](ImageEditorViewModel& viewModel, std::function<void()> proceed) {
            return NiltDocumentReplacementCoordinator::shared().requestReplacement(viewModel, std::move(proceed));
        },
        [](const QUrl& url) { NiltRecentDocumentStore::shared().note(url); },
        [] {
            // With no focused window there is nothing to raise, and the open goes on without it.
            if (QWindow* window = QGuiApplication::focusWindow()) {
                window->raise();
                window->requestActivate();
            }
        });
    return *coordinator;
}

// --- requests --------------------------------------------------------------

void NiltExternalDocumentOpenCoordinator::enqueue(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return;
    QList<QUrl> supported;
    for (const QUrl& url : urls) {
        if (NiltExternalDocumentOpenPolicy::supports(url))
            supported.append(url);
    }
    // The first supported file opens now and the others queue up behind it. Given a.png, b.txt and
    // c.psd, a.png opens, c.psd waits in laterURLs_ and b.txt is passed over without a message. A
    // web location file among several is passed over too, because supports does not count it.
    if (!supported.isEmpty()) {
        laterURLs_.append(supported.mid(1));
        open(supported.front());
        return;
    }
    if (urls.size() == 1 && NiltExternalDocumentOpenPolicy::isWebLocationFile(urls.front())) {
        open(urls.front());
        return;
    }
    // Nothing here can be opened; saying so about the first file beats
    // showing nothing at all.
    reportUnopenable(urls.front());
}

void NiltExternalDocumentOpenCoordinator::open(const QUrl& url, OpenCompletion completion, OpenQuestionNotice asking)
{
    std::shared_ptr<OpenAnswer> answer = answerOf(std::move(completion));
    // Tested before supports, which has no kind for this extension and would send the file to the
    // failure message. The link import takes the place of a load, so no replacement question is
    // asked here.
    if (NiltExternalDocumentOpenPolicy::isWebLocationFile(url)) {
        std::optional<QString> link;
        if (services_.figmaLink)
            link = services_.figmaLink(url);
        if (link)
            requestFigmaLinkImport(*link);
        return;
    }
    if (!NiltExternalDocumentOpenPolicy::supports(url)) {
        reportUnopenable(url);
        return;
    }
    // Without an attached view model there is no document to protect, so the URL goes straight to
    // beginLoad and waits there for a window.
    ImageEditorViewModel* viewModel = viewModel_.data();
    if (!viewModel || !replacementRequester_) {
        beginLoad(url, std::move(answer));
        return;
    }
    // A replacement declined lets go of the answer unanswered.
    QPointer<NiltExternalDocumentOpenCoordinator> self(this);
    // The answer may come long after this call, hence the guarded pointer in place of a plain
    // this. With nothing unsaved the closure runs inside the call, and the load has then begun by
    // the time the result is back.
    const auto asked = replacementRequester_(*viewModel, [self, url, answer = std::move(answer)]() mutable {
        if (self)
            self->beginLoad(url, std::move(answer));
    });
    // Told at once, whoever waits for the open need not wait on a person.
    if (asked == NiltDocumentReplacementRequestResult::confirmationPresented && asking)
        asking();
}

void NiltExternalDocumentOpenCoordinator::requestFigmaLinkImport(const QString& canonicalURL)
{
    // The link import supersedes both a running load and a file still waiting for its window.
    // Files queued in laterURLs_ are left where they are.
    cancelRunningWork();
    pendingURL_.reset();
    pendingAnswer_.reset();
    activeRequestID_.reset();
    presentation = std::nullopt;
    editorKeyboardFocusRequestID = std::nullopt;
    // The fresh ID makes two requests for the same link compare unequal, so asking again is a new
    // value and not a repeat of the old one.
    figmaLinkImportRequest = NiltExternalFigmaLinkImportRequest{QUuid::createUuid(), canonicalURL};
    if (activator_)
        activator_();
}

// Marks the running load as unwanted and frees the slot for another. The worker is not stopped:
// its result is let go when it lands. The active request ID, the pending URL and the presentation
// are left to the caller, and both requestFigmaLinkImport and beginLoad reset or replace them
// right after.
void NiltExternalDocumentOpenCoordinator::cancelRunningWork()
{
    if (loadTask_) {
        loadTask_->cancelled = true;
        loadTask_.reset();
    }
    loadTarget_ = nullptr;
    delayedPresentationTimer_.stop();
}

// Makes the URL the one wanted file, superseding a running load and replacing a pending one. It
// sets up what the loading view shows before it tries to start, so a large file can show that view
// even while no window is attached yet.
void NiltExternalDocumentOpenCoordinator::beginLoad(const QUrl& url, std::shared_ptr<OpenAnswer> answer)
{
    cancelRunningWork();
    pendingURL_ = url;
    pendingAnswer_ = std::move(answer);
    editorKeyboardFocusRequestID = std::nullopt;
    figmaLinkImportRequest = std::nullopt;
    // Cleared so that a late landing of the previous load no longer matches. Its finishRequest
    // then returns early instead of wiping the state set up here.
    activeRequestID_.reset();
    activeFileName_ = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    activeStage_ = NiltDocumentLoadingStage::preparing;

    // Stays empty for a missing file or one that is not local; such an open waits for the delay
    // before it shows the loading view.
    std::optional<qint64> fileSize;
    if (url.isLocalFile()) {
        const QFileInfo info(url.toLocalFile());
        if (info.exists())
            fileSize = info.size();
    }
    // The preview of the previous file has to go before currentPresentation copies it into the new
    // presentation.
    activePreview_ = QImage();
    if (NiltExternalDocumentOpenPolicy::presentsLoadingImmediately(fileSize))
        presentation = currentPresentation();
    else
        presentation = std::nullopt;
    startLoadingIfPossible();
}

// Starts the pending load once three things hold: no load is running, a view model is attached and
// a URL waits. Otherwise it does nothing, so it can be called whenever one of them may have
// changed.
void NiltExternalDocumentOpenCoordinator::startLoadingIfPossible()
{
    if (loadTask_ || !viewModel_ || !pendingURL_)
        return;
    // Taken out of the pending slot, so a later call does not start the same file twice.
    const QUrl url = *std::exchange(pendingURL_, std::nullopt);
    const QUuid requestID = QUuid::createUuid();
    activeRequestID_ = requestID;
    schedulePresentation(requestID);

    auto load = std::make_shared<LoadContext>();
    load->url = url;
    load->fileName = QFileInfo(url.path(QUrl::FullyDecoded)).fileName();
    load->requestID = requestID;
    load->task = std::make_shared<LoadTask>();
    load->viewModel = viewModel_;
    load->answer = std::move(pendingAnswer_);
    loadTask_ = load->task;
    loadTarget_ = viewModel_.data();
    // The load starts on a later turn, like a task does; a window gone by
    // then ends the request rather than leaving it running forever.
    QTimer::singleShot(0, this, [this, load] {
        // Whoever cancelled has already reset the shared state, and by now it may belong to a
        // newer load, so this turn leaves it alone.
        if (load->task->cancelled)
            return;
        if (!load->viewModel)
            return finishRequest(load->requestID);
        loadDocument(load);
    });
}

void NiltExternalDocumentOpenCoordinator::schedulePresentation(const QUuid& requestID)
{
    // A large file already shows its view from beginLoad, so no timer is needed.
    if (presentation.get())
        return;
    delayedPresentationRequestID_ = requestID;
    delayedPresentationTimer_.start();
}

void NiltExternalDocumentOpenCoordinator::updateStage(NiltDocumentLoadingStage stage, const QUuid& requestID)
{
    if (activeRequestID_ != requestID)
        return;
    // Recorded even while the loading view is hidden. When the delay runs out, the timer then
    // shows the stage the load has reached, not the one it began with.
    activeStage_ = stage;
    if (presentation.get())
        presentation = currentPresentation();
}

void NiltExternalDocumentOpenCoordinator::showPreview(QImage preview, const QUuid& requestID)
{
    if (activeRequestID_ != requestID)
        return;
    // Kept even when the view is not up yet, for the same reason as the stage.
    activePreview_ = std::move(preview);
    if (presentation.get())
        presentation = currentPresentation();
}

NiltDocumentLoadingPresentation NiltExternalDocumentOpenCoordinator::currentPresentation() const
{
    return NiltDocumentLoadingPresentation{activeFileName_, activeStage_, activePreview_};
}

// Closes the active request and hands the slot on. A call for a request that is no longer active
// does nothing, which lets superseded loads end through the same path without harm to the newer
// one.
void NiltExternalDocumentOpenCoordinator::finishRequest(const QUuid& requestID)
{
    if (activeRequestID_ != requestID)
        return;
    delayedPresentationTimer_.stop();
    presentation = std::nullopt;
    activePreview_ = QImage();
    // The ID and the task are cleared before the two calls below, because startLoadingIfPossible
    // refuses while a task is set and openNextLaterURL while a request is active. A pending URL
    // goes first; a queued file waits until none is left.
    activeRequestID_.reset();
    loadTask_.reset();
    loadTarget_ = nullptr;
    startLoadingIfPossible();
    openNextLaterURL();
}

void NiltExternalDocumentOpenCoordinator::openNextLaterURL()
{
    // One file at a time, each into a fresh window, so that none replaces
    // the document the one before it brought.
    if (laterURLs_.isEmpty() || activeRequestID_ || pendingURL_ || isOpeningEditorWindow_ || !editorWindowOpener_)
        return;
    const QUrl url = laterURLs_.takeFirst();
    // Detached before beginLoad, which would otherwise start at once in the window that has just
    // received a document. Without a view model the URL stays pending until a window is attached.
    viewModel_.clear();
    beginLoad(url);
    openEditorWindowIfNeeded();
}

void NiltExternalDocumentOpenCoordinator::completeOpen(const QUrl& url, const QUuid& requestID)
{
    if (recentDocumentRegistrar_)
        recentDocumentRegistrar_(url);
    if (activator_)
        activator_();
    // Finishing may start a pending load on the spot. In that case a new request is active again,
    // and the keyboard focus is not asked for.
    finishRequest(requestID);
    if (!activeRequestID_)
        editorKeyboardFocusRequestID = QUuid::createUuid();
}

// --- one load --------------------------------------------------------------

template <typename Work, typename Done, typename LetGo, typename OutOfMemory>
void NiltExternalDocumentOpenCoordinator::runInBackgroundOr(Work work, Done done, LetGo letGo, OutOfMemory outOfMemory)
{
    // Lands on this object's thread, and not at all once the coordinator is
    // gone: what it made then goes to `letGo`.
    ImageEditorWorkerPools::readThenLand(this, std::move(work), std::move(done), std::move(letGo),
                                         std::move(outOfMemory));
}

// Runs a step whose lack of memory ends the whole load. A step that can do without its result
// calls runInBackgroundOr with its own handler, as the merged image of a PSD does.
template <typename Work, typename Done, typename LetGo>
void NiltExternalDocumentOpenCoordinator::runInBackground(const std::shared_ptr<LoadContext>& load, Work work,
                                                          Done done, LetGo letGo)
{
    runInBackgroundOr(std::move(work), std::move(done), std::move(letGo), [this, load] { failShortOfMemory(load); });
}

// Whatever step ran short, the window keeps its document and the status
// says the file is too large to open, as it says of a file past the size
// an open reads.
void NiltExternalDocumentOpenCoordinator::failShortOfMemory(const std::shared_ptr<LoadContext>& load)
{
    fail(load, L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), load->fileName));
}

// True while the load was not cancelled, is still the active request and has a living view model.
// The checks cover different ends: a flag set by cancelRunningWork, a newer request, and a closed
// window. Steps ask again after each return from a worker, since any of these can happen
// meanwhile.
bool NiltExternalDocumentOpenCoordinator::isCurrent(const LoadContext& load) const
{
    return !load.task->cancelled && activeRequestID_ == load.requestID && load.viewModel;
}

void NiltExternalDocumentOpenCoordinator::loadDocument(const std::shared_ptr<LoadContext>& load)
{
    const std::optional<NiltExternalDocumentKind> kind = NiltExternalDocumentOpenPolicy::kind(load->url);
    if (!kind) {
        finishRequest(load->requestID);
        return;
    }
    load->kind = *kind;
    updateStage(NiltDocumentLoadingStage::reading, load->requestID);
    // With a project reader the worker reads and decodes in one job, so afterRead is skipped for
    // this file. Without one, a project takes the common way through readFile and is decoded from
    // its bytes.
    if (load->url.isLocalFile() && *kind == NiltExternalDocumentKind::nativeProject && services_.readProject) {
        decodeProject(load, true);
        return;
    }
    if (!load->url.isLocalFile() || !services_.readFile) {
        fail(load, L10n::format(QStringLiteral("imageEditor.open.fileReadFailed"), load->fileName));
        return;
    }
    // The job has its own copies of the reader, path and kind, so the worker does not reach into
    // this object or the context.
    runInBackground(
        load, [read = services_.readFile, path = load->url.toLocalFile(), kind = *kind] { return read(path, kind); },
        [this, load](std::expected<QByteArray, OpenFailure> bytes) { afterRead(load, std::move(bytes)); },
        letGoOfBytes);
}

void NiltExternalDocumentOpenCoordinator::afterRead(const std::shared_ptr<LoadContext>& load,
                                                    std::expected<QByteArray, OpenFailure> bytes)
{
    // A superseded load ends here whatever its read gave.
    if (!isCurrent(*load)) {
        letGoOfBytes(std::move(bytes));
        // No failure text means no message: fail then answers the caller, frees what the load kept
        // and tries to finish the request.
        fail(load, std::nullopt);
        return;
    }
    if (!bytes) {
        // A reader's message is shown as it stands, while the reasons of decoders get the file
        // name put before them.
        fail(load, bytes.error());
        return;
    }
    load->bytes = std::move(*bytes);

    switch (load->kind) {
    case NiltExternalDocumentKind::nativeProject:
        decodeProject(load);
        return;
    case NiltExternalDocumentKind::image:
        decodeImage(load);
        return;
    case NiltExternalDocumentKind::editableSVG: {
        updateStage(NiltDocumentLoadingStage::decodingVector, load->requestID);
        // Its document is made, and made ready to show, where it is imported.
        using Made = std::pair<std::optional<ImageEditorDocument>, ImageEditorOpenedDocumentPreparation>;
        const auto letGo = [](Made made) { letGoOfOpened(std::move(made.second), std::move(made.first)); };
        // The fill colours and the view are taken from the view model here, as the job is made,
        // because the worker must not touch the view model. The bytes move out of the context into
        // the job, so the load does not hold them as well.
        runInBackground(
            load,
            [import = services_.importSVG, bytes = std::exchange(load->bytes, QByteArray()), fileName = load->fileName,
             fillColors = fillLayerColors(*load->viewModel),
             view = ImageEditorCanvasOpenedDisplay::largestView(*load->viewModel)]() {
                std::pair<std::optional<ImageEditorDocument>, ImageEditorOpenedDocumentPreparation> made;
                // A missing importer, refused bytes and a size that cannot be a canvas all leave
                // the document empty, and all end in the one message for SVG files that cannot be
                // imported.
                if (const std::optional<NiltEditableSVGImport> imported = import ? import(bytes) : std::nullopt)
                    made.first = NiltExternalSVGDocumentFactory::makeDocument(fileName, *imported);
                if (made.first)
                    made.second = ImageEditorOpenedDocumentPreparation::of(*made.first, fillColors, view);
                return made;
            },
            [this, load, letGo](Made made) {
                if (!isCurrent(*load)) {
                    letGo(std::move(made));
                    return fail(load, std::nullopt);
                }
                if (!made.first)
                    return fail(load, NiltExternalDocumentOpenPolicy::namedFailureReason(
                                          load->fileName,
                                          localizedDescription(NiltExternalDocumentOpenError::unsupportedEditableSVG)));
                load->document = std::move(made.first);
                load->first = std::move(made.second);
                finishDecoding(load);
            },
            letGo);
        return;
    }
    case NiltExternalDocumentKind::photoshop:
        decodePhotoshop(load);
        return;
    }
}

// The picture becomes its document on the worker that decoded it, made
// ready there to show as a layered file is.
void NiltExternalDocumentOpenCoordinator::decodeImage(const std::shared_ptr<LoadContext>& load)
{
    // The result of the worker's job: a document with what its first show needs, or the reason
    // there is none.
    struct Decoded {
        std::expected<ImageEditorDocument, OpenFailure> document;
        ImageEditorOpenedDocumentPreparation prepared;
    };
    const auto letGo = [](Decoded decoded) {
        letGoOfOpened(std::move(decoded.prepared),
                      decoded.document ? std::optional(std::move(*decoded.document)) : std::nullopt);
    };
    updateStage(NiltDocumentLoadingStage::decodingImage, load->requestID);
    runInBackground(
        load,
        [decode = services_.decodeImage, bytes = std::exchange(load->bytes, QByteArray()), fileName = load->fileName,
         fillColors = fillLayerColors(*load->viewModel),
         view = ImageEditorCanvasOpenedDisplay::largestView(*load->viewModel)]() -> Decoded {
            // Begins as a failure with empty text. If no decoder is set it is returned that way,
            // and decodeFailureReason turns the empty text into the message for a corrupt file.
            Decoded decoded{std::unexpected(OpenFailure()), {}};
            if (!decode)
                return decoded;
            std::expected<PlatformImage, OpenFailure> image = decode(bytes);
            if (!image) {
                decoded.document = std::unexpected(std::move(image.error()));
                return decoded;
            }
            decoded.document = NiltExternalImageDocumentFactory::makeDocument(fileName, *image);
            // Prepared from the document in its final place in the result, and only once there is
            // one; a failed decode keeps an empty preparation.
            decoded.prepared = ImageEditorOpenedDocumentPreparation::of(*decoded.document, fillColors, view);
            return decoded;
        },
        [this, load, letGo](Decoded decoded) {
            if (!isCurrent(*load)) {
                letGo(std::move(decoded));
                return fail(load, std::nullopt);
            }
            if (!decoded.document)
                return fail(load, NiltExternalDocumentOpenPolicy::namedFailureReason(
                                      load->fileName, decodeFailureReason(decoded.document.error())));
            load->document = std::move(*decoded.document);
            load->first = std::move(decoded.prepared);
            finishDecoding(load);
        },
        letGo);
}

// Decodes a project in one of two ways. With readsTheFile the worker reads the path itself and the
// context's bytes are empty; otherwise it decodes the bytes that afterRead stored.
void NiltExternalDocumentOpenCoordinator::decodeProject(const std::shared_ptr<LoadContext>& load, bool readsTheFile)
{
    // Read as it decodes, the project is decoded from the read's start.
    updateStage(NiltDocumentLoadingStage::decodingProject, load->requestID);
    // The bytes are not needed past the parse: the worker hands its only
    // copy to the decoder, so the file's text, the text parsed in its place
    // and the decoded project are not held at once.
    struct Decoded {
        // Kept apart from a decoding failure because the two are worded differently: this one is
        // shown as it is, the other with the file name before it.
        std::optional<OpenFailure> readFailure;
        std::expected<ImageEditorDecodedProject, OpenFailure> project;
        ImageEditorOpenedDocumentPreparation prepared;
    };
    const auto letGo = [](Decoded decoded) {
        letGoOfOpened(std::move(decoded.prepared),
                      decoded.project ? std::optional(std::move(decoded.project->document)) : std::nullopt);
    };
    runInBackground(
        load,
        [decode = services_.decodeProject, read = readsTheFile ? services_.readProject : nullptr,
         path = load->url.toLocalFile(), bytes = std::exchange(load->bytes, QByteArray()),
         fillColors = fillLayerColors(*load->viewModel),
         view = ImageEditorCanvasOpenedDisplay::largestView(*load->viewModel)]() mutable -> Decoded {
            Decoded decoded{std::nullopt, std::unexpected(OpenFailure()), {}};
            if (read) {
                // The result is nested: the outer failure says the file could not be read, the
                // inner one that what was read could not be decoded.
                auto readAndDecoded = read(path);
                if (!readAndDecoded) {
                    decoded.readFailure = std::move(readAndDecoded.error());
                    return decoded;
                }
                decoded.project = std::move(*readAndDecoded);
            } else if (decode) {
                decoded.project = decode(std::move(bytes));
            } else {
                return decoded;
            }
            if (decoded.project)
                decoded.prepared =
                    ImageEditorOpenedDocumentPreparation::of(decoded.project->document, fillColors, view);
            return decoded;
        },
        [this, load, letGo](Decoded decoded) {
            if (!isCurrent(*load)) {
                letGo(std::move(decoded));
                return fail(load, std::nullopt);
            }
            // Has to be tested before the project. After a failed read the project still holds its
            // initial empty error, which would be reported as a corrupt file.
            if (decoded.readFailure)
                return fail(load, std::move(*decoded.readFailure));
            if (!decoded.project)
                return fail(load, NiltExternalDocumentOpenPolicy::namedFailureReason(
                                      load->fileName, decodeFailureReason(decoded.project.error())));
            load->project = std::move(*decoded.project);
            load->first = std::move(decoded.prepared);
            finishDecoding(load);
        },
        letGo);
}

// Runs two jobs on the same bytes, one for the merged image and one for the layers, which may land
// in either order. Layers that open win, and the merged image is dropped whenever it comes. If the
// layers fail, the merged image opens in their place: at once if it has landed, otherwise when it
// does, with awaitsComposite marking the wait. If both fail, the layered reader's reason is
// reported.
void NiltExternalDocumentOpenCoordinator::decodePhotoshop(const std::shared_ptr<LoadContext>& load)
{
    struct Parsed {
        std::optional<ImageEditorPSDCompatibilityReport> report;
        std::expected<ImageEditorDocument, OpenFailure> layered;
        ImageEditorOpenedDocumentPreparation prepared;
    };
    const auto letGoOfMerged = [](MergedImage merged) {
        letGoOfImage(std::move(merged.composite));
        LettingGo::later(std::move(merged.preview));
    };
    const auto letGoOfParsed = [](Parsed parsed) {
        letGoOfOpened(std::move(parsed.prepared),
                      parsed.layered ? std::optional(std::move(*parsed.layered)) : std::nullopt);
    };
    updateStage(NiltDocumentLoadingStage::decoding, load->requestID);
    // The merged image decodes beside the layers and shows in the loading
    // view while they still decode; a file whose layers cannot be read
    // opens it without decoding it again. Neither is wanted once the other
    // settled the open.
    const auto landMerged = [this, load, letGoOfMerged](MergedImage merged) {
        if (!isCurrent(*load)) {
            letGoOfMerged(std::move(merged));
            // The layers' end has already ended the load unless it waits
            // for this image.
            if (load->awaitsComposite)
                fail(load, std::nullopt);
            return;
        }
        // A document here means the layers have opened and the load is on its way to install, so
        // neither the image nor its preview has a use.
        if (load->document)
            return letGoOfMerged(std::move(merged));
        // Stored even when it is a failure: a set composite says that the decoding ended, not that
        // it succeeded.
        load->composite = std::move(merged.composite);
        if (!merged.preview.isNull())
            showPreview(std::move(merged.preview), load->requestID);
        if (load->awaitsComposite)
            openFlattened(load);
    };
    // Short of memory, the merged image is one more that could not be made:
    // the layers may still open.
    runInBackgroundOr(
        [decode = services_.decodeFlattenedPSD, bytes = load->bytes]() -> MergedImage {
            MergedImage merged{std::unexpected(OpenFailure()), QImage()};
            if (!decode)
                return merged;
            merged.composite = decode(bytes);
            // The preview is scaled here on the worker; a small image serves as its own preview.
            if (merged.composite)
                merged.preview = NiltExternalDocumentOpenPolicy::loadingPreview(merged.composite->bitmap);
            return merged;
        },
        landMerged, letGoOfMerged,
        [landMerged, load] {
            // Goes through the usual landing as a failed image, so a load that already waits for
            // it ends properly instead of waiting on.
            landMerged(MergedImage{
                std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), load->fileName)),
                QImage()});
        });
    // This job takes the bytes out of the context, so the merged image's job, which copies them,
    // has to be set up before it.
    runInBackground(
        load,
        [reportOf = services_.psdCompatibilityReport, openLayered = services_.openPSDDocument,
         bytes = std::exchange(load->bytes, QByteArray()), fileName = load->fileName,
         fillColors = fillLayerColors(*load->viewModel),
         view = ImageEditorCanvasOpenedDisplay::largestView(*load->viewModel)]() -> Parsed {
            Parsed parsed{std::nullopt, std::unexpected(OpenFailure()), {}};
            if (reportOf)
                parsed.report = reportOf(bytes);
            if (openLayered) {
                if (auto opened = openLayered(bytes, fileName)) {
                    // What the layered reader found is added to the report only if there is one;
                    // without a report the findings are not kept.
                    if (parsed.report)
                        parsed.report = parsed.report->addingDecodingFindings(opened->findings);
                    parsed.layered = std::move(opened->document);
                } else {
                    parsed.layered = std::unexpected(std::move(opened.error()));
                }
            }
            if (parsed.layered)
                parsed.prepared = ImageEditorOpenedDocumentPreparation::of(*parsed.layered, fillColors, view);
            return parsed;
        },
        [this, load, letGoOfParsed](Parsed parsed) {
            if (!isCurrent(*load)) {
                letGoOfParsed(std::move(parsed));
                return fail(load, std::nullopt);
            }
            // Kept whether or not the layers opened, since the flattened fallback builds its own
            // report on this one.
            load->report = parsed.report;
            if (parsed.layered) {
                updateStage(NiltDocumentLoadingStage::rendering, load->requestID);
                load->document = std::move(*parsed.layered);
                load->first = std::move(parsed.prepared);
                load->isFlattened = false;
                // The merged image landed first and may have served as the preview; now that the
                // layers are here it is let go.
                if (load->composite)
                    letGoOfImage(*std::exchange(load->composite, std::nullopt));
                finishDecoding(load);
                return;
            }
            // The layers could not be read: open the flattened composite
            // instead, or fail with the layered reader's error.
            load->layeredError = decodeFailureReason(parsed.layered.error());
            // Set also when the merged image failed; openFlattened tells the two apart and ends
            // the load in that case.
            if (load->composite)
                openFlattened(load);
            else
                load->awaitsComposite = true;
        },
        letGoOfParsed);
}

// Opens a PSD from its merged image after the layers failed. The composite must have landed, as it
// is taken out of its optional without a test; both callers see to that.
void NiltExternalDocumentOpenCoordinator::openFlattened(const std::shared_ptr<LoadContext>& load)
{
    load->awaitsComposite = false;
    std::expected<PlatformImage, OpenFailure> composite = *std::exchange(load->composite, std::nullopt);
    if (!composite)
        return fail(load, NiltExternalDocumentOpenPolicy::namedFailureReason(load->fileName, load->layeredError));
    struct Flattened {
        ImageEditorDocument document;
        ImageEditorPSDCompatibilityReport report;
        ImageEditorOpenedDocumentPreparation prepared;
    };
    const auto letGo = [](Flattened flattened) {
        letGoOfOpened(std::move(flattened.prepared), std::move(flattened.document));
    };
    // Made into its document on a worker, as an opened picture is.
    runInBackground(
        load,
        [image = std::move(*composite), fileName = load->fileName, report = load->report,
         fillColors = fillLayerColors(*load->viewModel),
         view = ImageEditorCanvasOpenedDisplay::largestView(*load->viewModel)]() -> Flattened {
            // The document is laid out like an opened picture, while the report carries on from
            // the one read from the file, or is made from the image when there was none.
            Flattened flattened{NiltExternalImageDocumentFactory::makeDocument(fileName, image),
                                NiltExternalPSDDocumentFactory::flattenedFallbackReport(report, image),
                                {}};
            flattened.prepared = ImageEditorOpenedDocumentPreparation::of(flattened.document, fillColors, view);
            return flattened;
        },
        [this, load, letGo](Flattened flattened) {
            if (!isCurrent(*load)) {
                letGo(std::move(flattened));
                return fail(load, std::nullopt);
            }
            load->document = std::move(flattened.document);
            load->report = std::move(flattened.report);
            load->isFlattened = true;
            load->first = std::move(flattened.prepared);
            finishDecoding(load);
        },
        letGo);
}

void NiltExternalDocumentOpenCoordinator::finishDecoding(const std::shared_ptr<LoadContext>& load)
{
    updateStage(NiltDocumentLoadingStage::finishing, load->requestID);
    // One turn of the event loop, so the loading view can draw the last
    // stage before the main thread is busy installing.
    QTimer::singleShot(0, this, [this, load] { install(load); });
}

void NiltExternalDocumentOpenCoordinator::install(const std::shared_ptr<LoadContext>& load)
{
    // Asked again because a turn of the event loop has passed since decoding ended, long enough
    // for a new request or a closed window.
    if (!isCurrent(*load)) {
        fail(load, std::nullopt);
        return;
    }
    // Asked before anything is handed to an installer, so a refusal leaves the window's document
    // as it was.
    if (services_.hasRoomToShowOpened && !services_.hasRoomToShowOpened())
        return failShortOfMemory(load);
    ImageEditorViewModel& viewModel = *load->viewModel;
    switch (load->kind) {
    // A project returns from its own case: its installer is given the URL, which the other
    // installers are not, and it skips the file panel step below.
    case NiltExternalDocumentKind::nativeProject:
        if (services_.installProject)
            services_.installProject(viewModel, std::move(*load->project), load->url);
        adoptFirstComposite(*load);
        completeOpen(load->url, load->requestID);
        answerInstalled(load->answer);
        return;
    case NiltExternalDocumentKind::image:
        if (services_.installImageDocument)
            services_.installImageDocument(viewModel, std::move(*load->document));
        break;
    case NiltExternalDocumentKind::editableSVG:
        if (services_.installEditableSVGDocument)
            services_.installEditableSVGDocument(viewModel, std::move(*load->document));
        break;
    // The layered reader's reason goes along only for a flattened open; with layers the installer
    // gets an empty string.
    case NiltExternalDocumentKind::photoshop:
        if (services_.installPSDDocument)
            services_.installPSDDocument(viewModel, std::move(*load->document), load->isFlattened, load->report,
                                         load->isFlattened ? load->layeredError : QString());
        break;
    }
    // Comes after the installer, because the composite was made from the document that the view
    // model has just received.
    adoptFirstComposite(*load);
    // The next file panel of this window starts beside the opened file.
    if (load->url.isLocalFile())
        NiltFilePanelFolder::remember(viewModel, load->url.toLocalFile());
    completeOpen(load->url, load->requestID);
    // Answered last, when the recent list, the window and the request have been dealt with.
    answerInstalled(load->answer);
}

// Hands the picture made on the worker to the view model that now holds the document. The canvas
// display is offered only if the view model accepted the composite; a refused one takes its
// display with it.
void NiltExternalDocumentOpenCoordinator::adoptFirstComposite(LoadContext& load)
{
    ImageEditorOpenedDocumentPreparation& first = load.first;
    if (first.composite && load.viewModel && load.viewModel->adoptComposite(std::move(*first.composite)))
        ImageEditorCanvasOpenedDisplay::offer(*load.viewModel, std::move(first.display));
    // Drops the rest of the preparation, which was held just long enough to make the install
    // cheap.
    first = {};
}

// The common end of a load that does not install, whether it failed or was superseded. It reports
// if the load is still wanted, answers the caller, gives away what was decoded and finishes the
// request, in that order.
void NiltExternalDocumentOpenCoordinator::fail(const std::shared_ptr<LoadContext>& load,
                                               std::optional<OpenFailure> failure)
{
    // Only the open that is still wanted reports: a superseded, cancelled
    // or detached one ends without a word.
    std::optional<OpenFailure> shown;
    // The check also guards the dereference below, and it has to come before finishRequest, which
    // clears the ID it compares.
    if (failure && isCurrent(*load)) {
        shown = NiltExternalDocumentOpenPolicy::failureStatusText(load->kind, *failure);
        reportFailure(*load->viewModel, *shown);
    }
    // The caller gets the very text the window showed, or nothing when no message was shown.
    answer(load->answer, std::move(shown));
    // Whatever it decoded and kept is no window's now.
    letGoOfOpened(std::exchange(load->first, {}), std::exchange(load->document, std::nullopt));
    if (std::optional<ImageEditorDecodedProject> project = std::exchange(load->project, std::nullopt))
        ImageEditorHistoryLettingGo::later(std::move(project->document));
    // Taken out by exchange like the fields above, so the context is left empty for a landing that
    // still holds it, such as the other half of a PSD.
    if (load->composite)
        letGoOfImage(*std::exchange(load->composite, std::nullopt));
    if (!load->bytes.isEmpty())
        LettingGo::later(std::exchange(load->bytes, QByteArray()));
    // Last, because it may start the next load at once; by then this one's document and bytes have
    // been given away.
    finishRequest(load->requestID);
}

// Tells why a file cannot be opened without starting a load or disturbing a running one. With no
// window to show it in, the text is kept in pendingFailureStatus_, where a later one replaces it.
void NiltExternalDocumentOpenCoordinator::reportUnopenable(const QUrl& url)
{
    // No kind is passed, which selects the general wording for a file the editor does not open.
    const QString status = NiltExternalDocumentOpenPolicy::failureStatusText(
        std::nullopt, NiltExternalDocumentOpenPolicy::unsupportedFileReason(url));
    if (ImageEditorViewModel* viewModel = viewModel_.data())
        reportFailure(*viewModel, status);
    else
        pendingFailureStatus_ = status;
}

void NiltExternalDocumentOpenCoordinator::reportFailure(ImageEditorViewModel& viewModel, const QString& status)
{
    // The status line is set in any case; the service is an optional second way to report the same
    // text.
    setStatusText(viewModel, status);
    if (services_.reportOpenFailure)
        services_.reportOpenFailure(viewModel, status);
}

} // namespace nilt
