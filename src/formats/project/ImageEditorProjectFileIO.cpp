/*
 * Reads and writes whole files behind local URLs and turns failed reads into localised messages.
 * The URL check and the messages sit in readLocalFile, which is handed the actual read as a
 * function, so the plain and the compacting reads fail alike. The background read takes the
 * compacting path on a pool thread and brings its result back through a future watcher.
 */
#include "formats/project/ImageEditorProjectFileIO.h"

#include "document/project/ProjectTextCompaction.h"
#include "platform/AtomicFileWriting.h"
#include "platform/L10n.h"
#include "platform/OutOfMemory.h"
#include "platform/PoolThreads.h"
#include "platform/RegularFileReading.h"
#include "platform/WorkerPriority.h"

#include <QFileInfo>
#include <QObject>
#include <QFutureWatcher>

namespace nilt::ImageEditorProjectFileIO {
namespace {

// Messages show the file name alone, without its folders.
QString displayName(const QString& path) { return QFileInfo(path).fileName(); }

QString readFailure(const QString& path, const QString& reason)
{
    return L10n::format(QStringLiteral("imageEditor.error.fileReadFailed"), displayName(path), reason);
}

} // namespace

namespace {

std::expected<QByteArray, QString>
readLocalFile(const QUrl& url, qint64 maximumSize,
              const std::function<std::expected<QByteArray, RegularFileReadError>(const QString&, qint64)>& read)
{
    // Checked first, as toLocalFile has no path to give for any other URL.
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    const QString path = url.toLocalFile();
    auto data = read(path, maximumSize);
    if (data)
        return std::move(*data);
    switch (data.error().kind) {
    case RegularFileReadError::Kind::unreadable:
        // Leaves the switch for the general message below, the only one that carries the reader's
        // own reason.
        break;
    case RegularFileReadError::Kind::folder:
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileIsFolder"), displayName(path)));
    case RegularFileReadError::Kind::notRegularFile:
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileNotRegular"), displayName(path)));
    case RegularFileReadError::Kind::tooLarge:
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), displayName(path)));
    }
    return std::unexpected(readFailure(path, data.error().reason));
}

} // namespace

std::expected<QByteArray, QString> readFile(const QUrl& url, qint64 maximumSize)
{
    return readLocalFile(url, maximumSize,
                         [](const QString& path, qint64 maximum) { return readRegularFile(path, maximum); });
}

std::expected<QByteArray, QString> readProjectFile(const QUrl& url, qint64 maximumSize)
{
    // An empty callback makes this the plain form of the overload below.
    return readProjectFile(url, maximumSize, [](QByteArray&) {});
}

std::expected<QByteArray, QString> readProjectFile(const QUrl& url, qint64 maximumSize,
                                                   const std::function<void(QByteArray& kept)>& kept)
{
    // Capturing by reference is sound because readLocalFile calls the function before it returns
    // and does not keep it.
    return readLocalFile(url, maximumSize, [&kept](const QString& path, qint64 maximum) {
        // One compaction serves the whole read, so what it remembers carries over from chunk to
        // chunk; one made per chunk would start afresh at each boundary.
        ProjectTextCompaction compaction;
        return readRegularFile(path, maximum, [&](QByteArrayView chunk, QByteArray& text) {
            // Appending comes first, so the callback sees the current chunk's text too. It gets
            // the buffer itself, and what it changes there is what the next chunk is appended to.
            compaction.append(chunk, text);
            kept(text);
        });
    });
}

// The one writer of ours, which leaves no temporary a kill could strand.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url)
{
    // The qualification matters: without it the name would find this very function, which would
    // then call itself without end.
    return nilt::writeFileAtomically(data, url);
}

void readFileInBackground(const QUrl& url, QObject* context,
                          std::function<void(std::expected<QByteArray, QString>)> completion)
{
    using Result = std::expected<QByteArray, QString>;
    // The watcher belongs to the context: when the context goes first, the
    // watcher goes with it and the finished read is dropped unseen.
    auto* watcher = new QFutureWatcher<Result>(context);
    // With the watcher as receiver, the callback runs on the watcher's thread. The connection is
    // made before setFuture below so that even a read that finishes at once is not missed.
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher,
                     [watcher, url, completion = std::move(completion)] {
                         // Asked for up front so that both ways out are covered; the deletion
                         // waits for the event loop, so the watcher can still be used below.
                         watcher->deleteLater();
                         // Short of memory, as a file past the size a read takes.
                         if (OutOfMemory::endedIn(watcher->future())) {
                             completion(std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"),
                                                                     displayName(url.toLocalFile()))));
                             return;
                         }
                         // Reached only when the run did not end short of memory; the result is
                         // then either the text or a read error message.
                         completion(watcher->result());
                     });
    // The URL is copied into the task, so the caller's may go away. The default size limit
    // applies.
    watcher->setFuture(
        OutOfMemory::run(longWorkPool(), WorkerPriority::lowering([url] { return readProjectFile(url); })));
}

} // namespace nilt::ImageEditorProjectFileIO
