#include "formats/project/ImageEditorProjectFileIO.h"

#include "platform/L10n.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QFutureWatcher>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nilt::ImageEditorProjectFileIO {
namespace {

QString displayName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString readFailure(const QString& path, const QString& reason)
{
    return L10n::format(QStringLiteral("imageEditor.error.fileReadFailed"), displayName(path), reason);
}

} // namespace

std::expected<QByteArray, QString> readFile(const QUrl& url, qint64 maximumSize)
{
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    const QString path = url.toLocalFile();
    // Non-blocking, so that opening a FIFO cannot hang the caller; the type is
    // then checked on the descriptor itself, not on a path that may change.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(readFailure(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        ::close(descriptor);
        return std::unexpected(readFailure(path, reason));
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileIsFolder"), displayName(path)));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileNotRegular"), displayName(path)));
    }
    if (qint64(status.st_size) > maximumSize) {
        ::close(descriptor);
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), displayName(path)));
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::unexpected(readFailure(path, file.errorString()));
    }
    // The size is known from the descriptor, but the file may still grow
    // while it is read: read in chunks and stop one byte past the limit.
    QByteArray data;
    data.reserve(qsizetype(status.st_size));
    constexpr qint64 chunkSize = qint64(1) << 20;
    while (qint64(data.size()) <= maximumSize) {
        const qint64 wanted = std::min(chunkSize, maximumSize + 1 - qint64(data.size()));
        const QByteArray chunk = file.read(wanted);
        if (file.error() != QFileDevice::NoError)
            return std::unexpected(readFailure(path, file.errorString()));
        if (chunk.isEmpty())
            break;
        data.append(chunk);
    }
    if (qint64(data.size()) > maximumSize)
        return std::unexpected(L10n::format(QStringLiteral("imageEditor.error.fileTooLarge"), displayName(path)));
    return data;
}

std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url)
{
    if (!url.isLocalFile())
        return std::unexpected(L10n::string(QStringLiteral("imageEditor.error.fileNotLocal")));
    const QString path = url.toLocalFile();
    QSaveFile file(path);
    const auto failure = [&] {
        return std::unexpected(
            L10n::format(QStringLiteral("imageEditor.error.fileWriteFailed"), displayName(path), file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return failure();
    }
    if (!file.commit())
        return failure();
    return {};
}

void readFileInBackground(const QUrl& url, QObject* context,
                          std::function<void(std::expected<QByteArray, QString>)> completion)
{
    using Result = std::expected<QByteArray, QString>;
    // The watcher belongs to the context: when the context goes first, the
    // watcher goes with it and the finished read is dropped unseen.
    auto* watcher = new QFutureWatcher<Result>(context);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, watcher,
                     [watcher, completion = std::move(completion)] {
                         Result result = watcher->result();
                         watcher->deleteLater();
                         completion(std::move(result));
                     });
    watcher->setFuture(QtConcurrent::run([url] { return readFile(url); }));
}

} // namespace nilt::ImageEditorProjectFileIO
