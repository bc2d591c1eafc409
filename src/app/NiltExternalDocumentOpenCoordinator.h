#pragma once

#include "app/NiltDocumentReplacementCoordinator.h"
#include "app/NiltExternalDocumentFactories.h"
#include "app/NiltExternalDocumentOpen.h"
#include "document/ImageEditorDocument.h"
#include "editor/Published.h"
#include "formats/project/ImageEditorDecodedProject.h"
#include "formats/psd/ImageEditorPSDCompatibilityReport.h"
#include "platform/PlatformImage.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace nilt {

class ImageEditorViewModel;

// Carries a file from outside the editor (the command line, a second start,
// a drop, the Open panel, the automation tool) into an editor window: picks
// the file, asks before an edited document is replaced, opens a window when
// none is attached, reads and decodes off the main thread, installs the
// result, and shows the loading view for slow opens. One per application;
// main thread only. It holds windows and view models only weakly.
class NiltExternalDocumentOpenCoordinator : public ObservableObject {
    Q_OBJECT
public:
    // Says whether it went on at once, stopped to ask the user (`proceed`
    // runs once they agree, or never), or could not ask.
    using ReplacementRequester =
        std::function<NiltDocumentReplacementRequestResult(ImageEditorViewModel&, std::function<void()> proceed)>;
    using RecentDocumentRegistrar = std::function<void(const QUrl&)>;
    using WindowActivator = std::function<void()>;
    using EditorWindowOpener = std::function<void()>;

    // An error of one open: the text the failure status is filled with.
    using OpenFailure = QString;
    // Hears once, on the main thread, how an open ended: the file installed,
    // or the failure status the window showed; nothing when it ended without
    // either (the replacement declined, another open put in its place, its
    // window gone).
    using OpenCompletion = std::function<void(std::optional<std::expected<void, OpenFailure>>)>;
    // Hears, before open returns, that the open stopped to ask the user
    // whether the window's document may be replaced: it goes on only once
    // they answer, and its completion hears how it ended then.
    using OpenQuestionNotice = std::function<void()>;

    // A PSD's layers as opened, and what the open lost because channels
    // could not be decoded: that is known only once they are decoded, so it
    // is added to the file's report then.
    struct OpenedPSDLayers {
        ImageEditorDocument document;
        ImageEditorPSDDecodingFindings findings;
    };

    // How files are read, decoded and installed. The readers and decoders
    // run on a worker thread and must be pure; the rest runs on the main
    // thread. Tests replace single members; an empty member counts as
    // "cannot" (a read or decode failure, no Figma link, no report).
    struct Services {
        // Worker thread.
        std::function<std::expected<QByteArray, OpenFailure>(const QString& path, NiltExternalDocumentKind)> readFile;
        std::function<std::expected<PlatformImage, OpenFailure>(const QByteArray&)> decodeImage;
        NiltEditableSVGDocumentImporter importSVG;
        std::function<std::optional<ImageEditorPSDCompatibilityReport>(const QByteArray&)> psdCompatibilityReport;
        std::function<std::expected<OpenedPSDLayers, OpenFailure>(const QByteArray&, const QString& fileName)>
            openPSDDocument;
        // The flattened composite, when the layers cannot be read.
        std::function<std::expected<PlatformImage, OpenFailure>(const QByteArray&)> decodeFlattenedPSD;
        std::function<std::expected<ImageEditorDecodedProject, OpenFailure>(QByteArray)> decodeProject;
        // A project read and decoded at once, a layer at a time, so that its
        // whole text is never held; when set, it reads projects in the place
        // of readFile and decodeProject. The outer failure is the read's, the
        // inner one the decoding's.
        std::function<std::expected<std::expected<ImageEditorDecodedProject, OpenFailure>, OpenFailure>(
            const QString& path)>
            readProject;
        // Main thread.
        std::function<std::optional<QString>(const QUrl&)> figmaLink;
        std::function<void(ImageEditorViewModel&, ImageEditorDecodedProject, const QUrl&)> installProject;
        // `flattenedReason`: why the layers could not be read, when flattened.
        std::function<void(ImageEditorViewModel&, ImageEditorDocument, bool flattened,
                           std::optional<ImageEditorPSDCompatibilityReport>, const QString& flattenedReason)>
            installPSDDocument;
        std::function<void(ImageEditorViewModel&, ImageEditorDocument)> installImageDocument;
        std::function<void(ImageEditorViewModel&, ImageEditorDocument)> installEditableSVGDocument;
        // Whether the window has room to take the opened document in and go
        // on drawing: the libraries under it crash on an allocation they are
        // refused, so an open whose decoding left too little is refused as
        // one that ran short itself. Unset, there is room.
        std::function<bool()> hasRoomToShowOpened;
        // Tells the user over the window that an open failed, after the
        // status line says so; the message is the status text.
        std::function<void(ImageEditorViewModel&, const QString& message)> reportOpenFailure;
        // How long a small file's open runs before the loading view shows.
        std::chrono::milliseconds loadingPresentationDelay = NiltExternalDocumentOpenPolicy::loadingPresentationDelay;

        static Services defaults();
    };

    NiltExternalDocumentOpenCoordinator(ReplacementRequester replacementRequester,
                                        RecentDocumentRegistrar recentDocumentRegistrar,
                                        WindowActivator openedDocumentWindowActivator,
                                        Services services = Services::defaults(), QObject* parent = nullptr);
    ~NiltExternalDocumentOpenCoordinator() override;

    static NiltExternalDocumentOpenCoordinator& shared();

    // While set, the window's workspace shows the loading view.
    Published<std::optional<NiltDocumentLoadingPresentation>> presentation{this, 0};
    // A fresh value asks the editor to take keyboard focus after an open.
    Published<std::optional<QUuid>> editorKeyboardFocusRequestID{this, 0};
    // A Figma link import waiting for the editor.
    Published<std::optional<NiltExternalFigmaLinkImportRequest>> figmaLinkImportRequest{this, 0};

    // The application installs the real replacement question here.
    void setReplacementRequester(ReplacementRequester requester) { replacementRequester_ = std::move(requester); }
    void setRecentDocumentRegistrar(RecentDocumentRegistrar registrar)
    {
        recentDocumentRegistrar_ = std::move(registrar);
    }
    void setOpenedDocumentWindowActivator(WindowActivator activator) { activator_ = std::move(activator); }

    // The files of one open request: the first of a supported kind opens in
    // the attached window, every further one in a new window of its own.
    void enqueue(const QList<QUrl>& urls);
    void open(const QUrl& url);
    void open(const QUrl& url, OpenCompletion completion, OpenQuestionNotice asking = {});
    void attach(ImageEditorViewModel& viewModel);
    void detach(ImageEditorViewModel& viewModel);
    void installEditorWindowOpener(EditorWindowOpener opener);
    void openEditorWindowIfNeeded();
    void consumeEditorKeyboardFocusRequest(const QUuid& id);
    void consumeFigmaLinkImportRequest(const QUuid& id);

    // For the workspace and tests.
    [[nodiscard]] ImageEditorViewModel* attachedViewModel() const;
    [[nodiscard]] bool isOpeningEditorWindow() const { return isOpeningEditorWindow_; }
    [[nodiscard]] std::optional<QUrl> pendingURL() const { return pendingURL_; }
    [[nodiscard]] const QList<QUrl>& laterURLs() const { return laterURLs_; }
    [[nodiscard]] bool isLoading() const { return loadTask_ != nullptr; }
    [[nodiscard]] NiltDocumentLoadingStage activeStage() const { return activeStage_; }

private:
    // The cancellation flag of one load. Workers never see it: a superseded
    // load's late results are dropped on the main thread.
    struct LoadTask {
        bool cancelled = false;
    };
    struct LoadContext;
    struct MergedImage;
    // The completion of one open, answered once; let go of unanswered, it
    // hears nothing on a later turn of the main thread.
    class OpenAnswer;
    // Null for no completion.
    static std::shared_ptr<OpenAnswer> answerOf(OpenCompletion completion);
    // The file installed, or the failure the window showed, or nothing when
    // the open ended without a word; the answer is let go of.
    static void answer(std::shared_ptr<OpenAnswer>& answer, std::optional<OpenFailure> shownFailure);
    static void answerInstalled(std::shared_ptr<OpenAnswer>& answer);

    void requestFigmaLinkImport(const QString& canonicalURL);
    void beginLoad(const QUrl& url, std::shared_ptr<OpenAnswer> answer = {});
    void startLoadingIfPossible();
    void schedulePresentation(const QUuid& requestID);
    void loadDocument(const std::shared_ptr<LoadContext>& load);
    void updateStage(NiltDocumentLoadingStage stage, const QUuid& requestID);
    void showPreview(QImage preview, const QUuid& requestID);
    [[nodiscard]] NiltDocumentLoadingPresentation currentPresentation() const;
    void finishRequest(const QUuid& requestID);
    void openNextLaterURL();
    void completeOpen(const QUrl& url, const QUuid& requestID);
    void cancelRunningWork();

    // Steps of one load; each first checks that the load is still wanted.
    void afterRead(const std::shared_ptr<LoadContext>& load, std::expected<QByteArray, OpenFailure> bytes);
    void decodeImage(const std::shared_ptr<LoadContext>& load);
    // With `readsTheFile`, the project is read by readProject as it decodes.
    void decodeProject(const std::shared_ptr<LoadContext>& load, bool readsTheFile = false);
    void decodePhotoshop(const std::shared_ptr<LoadContext>& load);
    void openFlattened(const std::shared_ptr<LoadContext>& load);
    void finishDecoding(const std::shared_ptr<LoadContext>& load);
    void install(const std::shared_ptr<LoadContext>& load);
    // The composite made beside the decode becomes the window's cached one.
    void adoptFirstComposite(LoadContext& load);
    void fail(const std::shared_ptr<LoadContext>& load, std::optional<OpenFailure> failure);
    // A file asked for that is of no kind the editor opens (a folder, a
    // missing file, a text file) is reported rather than dropped in silence.
    void reportUnopenable(const QUrl& url);
    void reportFailure(ImageEditorViewModel& viewModel, const QString& status);
    [[nodiscard]] bool isCurrent(const LoadContext& load) const;

    // Runs `work` on a worker thread and `done` with its result back here;
    // a result that never lands goes to `letGo`. Work short of memory ends
    // the load in the file's memory message, or calls `outOfMemory` when
    // given one.
    template <typename Work, typename Done, typename LetGo>
    void runInBackground(const std::shared_ptr<LoadContext>& load, Work work, Done done, LetGo letGo);
    template <typename Work, typename Done, typename LetGo, typename OutOfMemory>
    void runInBackgroundOr(Work work, Done done, LetGo letGo, OutOfMemory outOfMemory);
    void failShortOfMemory(const std::shared_ptr<LoadContext>& load);

    ReplacementRequester replacementRequester_;
    RecentDocumentRegistrar recentDocumentRegistrar_;
    WindowActivator activator_;
    Services services_;
    EditorWindowOpener editorWindowOpener_;
    QPointer<ImageEditorViewModel> viewModel_;
    bool isOpeningEditorWindow_ = false;
    std::optional<QUrl> pendingURL_;
    // The completion of the pending file, when its open was asked with one.
    std::shared_ptr<OpenAnswer> pendingAnswer_;
    // The further files of a request, waiting for the one before to land.
    QList<QUrl> laterURLs_;
    // A failure found before any window was attached, told to the first.
    std::optional<QString> pendingFailureStatus_;
    std::optional<QUuid> activeRequestID_;
    QString activeFileName_;
    NiltDocumentLoadingStage activeStage_ = NiltDocumentLoadingStage::preparing;
    QImage activePreview_;
    std::shared_ptr<LoadTask> loadTask_;
    // The window the running load installs into; compared, never used.
    const ImageEditorViewModel* loadTarget_ = nullptr;
    QTimer delayedPresentationTimer_;
    QUuid delayedPresentationRequestID_;
};

} // namespace nilt
