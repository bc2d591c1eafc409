/*
 * Builds a real coordinator over in-memory services, so that a file's bytes alone decide whether
 * its read, decode or import succeeds. A read passes the gate, looks its path up in the shared map
 * and hands the bytes on to the decoder of its kind; the install lambdas then note what arrived.
 * The gate, the map and the decode counter are shared pointers because worker threads reach them,
 * while the noting lambdas capture the fixture itself. A test adds files and holds paths before
 * opening them. On the way out held reads are let go before the pool is waited for.
 */
#pragma once

// A coordinator whose reads, decoders and installs are stand-ins the test
// steers: files by path, reads held at a gate, installs and alerts noted.
#include "editor/work/ImageEditorWorkerPools.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "platform/LettingGo.h"
#include "platform/UserDefaults.h"
#include "support/EventLoopSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

namespace nilt {
namespace {

using Coordinator = NiltExternalDocumentOpenCoordinator;
using Stage = NiltDocumentLoadingStage;

QUrl documentOpenCoordinatorFile(const QString& path) { return QUrl::fromLocalFile(path); }

PlatformImage documentOpenCoordinatorOpaque(int width, int height)
{
    QImage image(width, height, workingFormat);
    // A QImage made from a size alone starts with uninitialised pixels, so it is filled before
    // use.
    image.fill(Qt::blue);
    return PlatformImage(image);
}

// A picture past the size whose buffers are mapped, and counted, apart.
constexpr int documentOpenCoordinatorLargeSide = 2048;

// A PSD's layers or merged image: large where the file's bytes say so.
PlatformImage documentOpenCoordinatorPSDPicture(const QByteArray& bytes, const char* large)
{
    // One file can be large in its layers, its merged image or both. "layered large merged" gives
    // layers of 9 by 7 and a merged image of 2048 by 2048.
    if (!bytes.contains(large))
        return documentOpenCoordinatorOpaque(9, 7);
    constexpr int side = documentOpenCoordinatorLargeSide;
    return PlatformImage(largeImageCopy(documentOpenCoordinatorOpaque(side, side).bitmap));
}

// Holds chosen reads on the worker thread until the test lets them go.
class ReadGate {
public:
    // Must come before the open that reads the path, because waitIfHeld looks the path up once and
    // does not look again.
    void hold(const QString& path)
    {
        std::lock_guard lock(mutex_);
        held_[path] = std::make_shared<QSemaphore>(0);
    }
    // Adds one permit, enough for one read, whether that read is waiting already or still to come.
    // The path stays in the map, so a second read of it blocks until another release. A path that
    // was not held is ignored.
    void release(const QString& path)
    {
        std::lock_guard lock(mutex_);
        if (auto it = held_.find(path); it != held_.end())
            it->second->release(1);
    }
    void waitIfHeld(const QString& path)
    {
        std::shared_ptr<QSemaphore> semaphore;
        {
            // The pointer is copied under the lock but waited on outside it. Waiting with the
            // mutex held would block release, which needs the same mutex, and the read would never
            // end.
            std::lock_guard lock(mutex_);
            if (auto it = held_.find(path); it != held_.end())
                semaphore = it->second;
        }
        if (semaphore)
            semaphore->acquire(1);
    }
    void releaseAll()
    {
        // One permit for each path frees one waiting read apiece; a path released earlier is
        // merely left with a permit to spare.
        std::lock_guard lock(mutex_);
        for (auto& entry : held_)
            entry.second->release(1);
    }

private:
    // Guards the map only. The semaphores in it do their own synchronising.
    std::mutex mutex_;
    std::map<QString, std::shared_ptr<QSemaphore>> held_;
};

// What an install lambda was handed. The flattened fields and the report keep their defaults for
// kinds other than PSD.
struct Installed {
    QString operation;
    // Not owned; compared by address to tell which window took the document.
    ImageEditorViewModel* viewModel = nullptr;
    QString sourceName;
    bool flattened = false;
    QString flattenedReason;
    std::optional<ImageEditorPSDCompatibilityReport> report;
};

Installed made(const QString& operation, ImageEditorViewModel& viewModel, const QString& sourceName)
{
    Installed installed;
    installed.operation = operation;
    installed.viewModel = &viewModel;
    installed.sourceName = sourceName;
    return installed;
}

// The order of the members matters: defaults takes its path from dir, and viewModel takes
// defaults, so each must exist before the next is built.
struct OpenFixture {
    QTemporaryDir dir;
    UserDefaults defaults{std::make_unique<QSettings>(dir.filePath(QStringLiteral("d.ini")), QSettings::IniFormat)};
    ImageEditorViewModel viewModel{QStringLiteral("before"), documentOpenCoordinatorOpaque(4, 4), defaults};
    std::shared_ptr<ReadGate> gate = std::make_shared<ReadGate>();

    // Files by path: the bytes a read gives ("!" reads fail).
    std::shared_ptr<std::map<QString, QByteArray>> files = std::make_shared<std::map<QString, QByteArray>>();
    std::vector<Installed> installed;
    std::vector<QUrl> noted;
    // The messages told over the window, one per failed open.
    std::vector<QString> alerts;
    int activations = 0;
    int windowsOpened = 0;
    // Continuations of questions not answered yet. Calling one agrees to the replacement;
    // destroying it, as clearing the list does, declines.
    std::vector<std::function<void()>> pendingQuestions;
    bool asksQuestion = false;
    // Whether the window has room to take an opened document in.
    bool roomToShow = true;
    // What the link service answers for whatever file it is asked about; empty means that no link
    // was found.
    std::optional<QString> figmaLink;
    std::shared_ptr<std::atomic<int>> compositeDecodes = std::make_shared<std::atomic<int>>(0);

    std::unique_ptr<Coordinator> coordinator;
    static constexpr int heldReadsAtMost = 3;
    // Read before the constructor's body raises the limit, so that the destructor can give the
    // shared pool its old size back.
    const int savedWorkerCount = (&ImageEditorWorkerPools::fileReads())->maxThreadCount();

    // `loadingPresentationDelay`: how long an open runs before the loading
    // view shows, the editor's own unless told.
    explicit OpenFixture(
        std::chrono::milliseconds loadingPresentationDelay = NiltExternalDocumentOpenPolicy::loadingPresentationDelay)
    {
        // A test holds up to three reads at once and then waits for a later
        // one; on a machine of two cores the pool would have no thread left
        // for it.
        (&ImageEditorWorkerPools::fileReads())->setMaxThreadCount(std::max(savedWorkerCount, heldReadsAtMost + 1));
        Coordinator::Services services;
        services.readFile = [gate = gate, files = files](
                                const QString& path, NiltExternalDocumentKind) -> std::expected<QByteArray, QString> {
            // The wait comes before the lookup, so a held read takes the bytes that are in the map
            // when it is let go.
            gate->waitIfHeld(path);
            const auto it = files->find(path);
            if (it == files->end() || it->second == "!")
                return std::unexpected(QStringLiteral("cannot read %1").arg(path));
            return it->second;
        };
        // "WxH" decodes to a bitmap of that size; anything else is corrupt.
        services.decodeImage = [](const QByteArray& bytes) -> std::expected<PlatformImage, QString> {
            // Thrown rather than returned, to put the coordinator's handling of an exception from
            // a worker to the test.
            if (bytes == "short")
                throw std::bad_alloc();
            // "3x2" splits into "3" and "2" and gives a picture 3 wide and 2 high; "garbage" stays
            // in one part and fails without a reason of its own.
            const QList<QByteArray> parts = bytes.split('x');
            if (parts.size() != 2)
                return std::unexpected(QString());
            return documentOpenCoordinatorOpaque(parts[0].toInt(), parts[1].toInt());
        };
        services.importSVG = [](QByteArrayView bytes) -> std::optional<NiltEditableSVGImport> {
            if (bytes != QByteArrayView("<svg ok/>"))
                return std::nullopt;
            NiltEditableSVGImport imported;
            imported.size = QSizeF(120, 80);
            return imported;
        };
        services.psdCompatibilityReport =
            [](const QByteArray& bytes) -> std::optional<ImageEditorPSDCompatibilityReport> {
            // This marker has to open the bytes, while the layer and merged image markers may
            // stand anywhere in them.
            if (!bytes.startsWith("report"))
                return std::nullopt;
            ImageEditorPSDCompatibilityReport report;
            report.width = 9;
            report.height = 7;
            return report;
        };
        services.openPSDDocument =
            [gate = gate](const QByteArray& bytes,
                          const QString& fileName) -> std::expected<Coordinator::OpenedPSDLayers, QString> {
            // Held under a name of its own, so a test can let the read and the merged image
            // through and stop the layers alone.
            gate->waitIfHeld(QStringLiteral("layers of ") + fileName);
            if (bytes.contains("layers short"))
                throw std::bad_alloc();
            if (bytes.contains("layered"))
                return Coordinator::OpenedPSDLayers{
                    ImageEditorDocument::make(fileName, documentOpenCoordinatorPSDPicture(bytes, "large layers"))};
            return std::unexpected(QStringLiteral("layers unreadable"));
        };
        services.decodeFlattenedPSD =
            [decodes = compositeDecodes](const QByteArray& bytes) -> std::expected<PlatformImage, QString> {
            // Counted before the outcome is known, so attempts that fail count too.
            ++*decodes;
            if (bytes.contains("merged short"))
                throw std::bad_alloc();
            if (bytes.contains("composite"))
                return documentOpenCoordinatorPSDPicture(bytes, "large merged");
            return std::unexpected(QStringLiteral("no composite"));
        };
        services.figmaLink = [this](const QUrl&) { return figmaLink; };
        // "project" decodes; anything else is not a project.
        services.decodeProject =
            [gate = gate](const QByteArray& bytes) -> std::expected<ImageEditorDecodedProject, QString> {
            // Keyed by the bytes, because this call is given no file name.
            gate->waitIfHeld(QStringLiteral("decode of ") + QString::fromUtf8(bytes));
            if (bytes == "short project")
                throw std::bad_alloc();
            if (bytes != "project")
                return std::unexpected(QStringLiteral("not a project"));
            return ImageEditorDecodedProject{
                .document = ImageEditorDocument::make(QStringLiteral("decoded"), documentOpenCoordinatorOpaque(9, 7))};
        };
        services.installProject = [this](ImageEditorViewModel& vm, ImageEditorDecodedProject, const QUrl& url) {
            // Noted under the URL's file name, since every project decoded here is called
            // "decoded".
            installed.push_back(made(QStringLiteral("project"), vm, url.fileName()));
        };
        services.installPSDDocument = [this](ImageEditorViewModel& vm, ImageEditorDocument document, bool flattened,
                                             std::optional<ImageEditorPSDCompatibilityReport> report,
                                             const QString& flattenedReason) {
            Installed psd = made(QStringLiteral("psd"), vm, document.sourceName);
            psd.flattened = flattened;
            psd.flattenedReason = flattenedReason;
            psd.report = report;
            installed.push_back(psd);
        };
        services.installImageDocument = [this](ImageEditorViewModel& vm, ImageEditorDocument document) {
            installed.push_back(made(QStringLiteral("image"), vm, document.sourceName));
        };
        services.installEditableSVGDocument = [this](ImageEditorViewModel& vm, ImageEditorDocument document) {
            installed.push_back(made(QStringLiteral("svg"), vm, document.sourceName));
        };
        services.reportOpenFailure = [this](ImageEditorViewModel& vm, const QString& message) {
            // Only the fixture's own window may be told of a failure, so opens into further
            // windows have to succeed.
            EXPECT_EQ(&vm, &viewModel);
            alerts.push_back(message);
        };
        services.hasRoomToShowOpened = [this] { return roomToShow; };
        services.loadingPresentationDelay = loadingPresentationDelay;
        coordinator = std::make_unique<Coordinator>(
            [this](ImageEditorViewModel&, std::function<void()> proceed) {
                // With a question, the continuation is kept and the call returns at once. Without
                // one it runs inside the call, before the result is returned.
                if (asksQuestion) {
                    pendingQuestions.push_back(std::move(proceed));
                    return NiltDocumentReplacementRequestResult::confirmationPresented;
                }
                proceed();
                return NiltDocumentReplacementRequestResult::performed;
            },
            [this](const QUrl& url) { noted.push_back(url); }, [this] { ++activations; }, services);
        // Only counts the request. No window follows until the test attaches a view model itself.
        coordinator->installEditorWindowOpener([this] { ++windowsOpened; });
    }

    ~OpenFixture()
    {
        // Comes first, since a read still held would keep the wait for the pool from ever ending.
        // The coordinator goes next, while the view model and lists its callbacks use still exist.
        gate->releaseAll();
        coordinator.reset();
        // Let held workers finish before the fixture's state goes.
        (&ImageEditorWorkerPools::fileReads())->waitForDone();
        (&ImageEditorWorkerPools::fileReads())->setMaxThreadCount(savedWorkerCount);
    }

    // Writes nothing to disk; a test that needs a real file makes it itself. Adding a name again
    // replaces its bytes.
    QUrl add(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        (*files)[path] = bytes;
        return documentOpenCoordinatorFile(path);
    }

    // False when the time runs out. An open that is waiting on a question counts as idle, while a
    // file waiting for a window does not.
    bool waitUntilIdle()
    {
        return QTest::qWaitFor([&] { return !coordinator->isLoading() && !coordinator->pendingURL(); },
                               test::eventTimeoutMs);
    }
};

} // namespace
} // namespace nilt
