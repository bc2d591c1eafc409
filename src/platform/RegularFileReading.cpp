#include "platform/RegularFileReading.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nilt {

namespace {

std::unexpected<RegularFileReadError> failure(RegularFileReadError::Kind kind, QString reason = {})
{
    return std::unexpected(RegularFileReadError{kind, std::move(reason)});
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

QString describe(const RegularFileReadError& error)
{
    switch (error.kind) {
    case RegularFileReadError::Kind::unreadable:
        return error.reason;
    case RegularFileReadError::Kind::folder:
        return QStringLiteral("it is a folder");
    case RegularFileReadError::Kind::notRegularFile:
        return QStringLiteral("it is not a regular file");
    case RegularFileReadError::Kind::tooLarge:
        return QStringLiteral("it is larger than this kind of file may be");
    }
    return error.reason;
}

std::expected<QByteArray, RegularFileReadError> readRegularFile(const QString& path, qint64 maximumSize)
{
    return readRegularFile(path, maximumSize, [](QByteArrayView chunk, QByteArray& kept) { kept.append(chunk); });
}

std::expected<QByteArray, RegularFileReadError>
readRegularFile(const QString& path, qint64 maximumSize,
                const std::function<void(QByteArrayView chunk, QByteArray& kept)>& append)
{
    using Kind = RegularFileReadError::Kind;
    // Non-blocking, so that opening a FIFO cannot hang the caller; the type is
    // then checked on the descriptor itself, not on a path that may change.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return failure(Kind::unreadable, systemReason(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int error = errno;
        ::close(descriptor);
        return failure(Kind::unreadable, systemReason(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return failure(S_ISDIR(status.st_mode) ? Kind::folder : Kind::notRegularFile);
    }
    if (qint64(status.st_size) > maximumSize) {
        ::close(descriptor);
        return failure(Kind::tooLarge);
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return failure(Kind::unreadable, file.errorString());
    }
    // The size is known from the descriptor, but the file may still grow
    // while it is read: read in chunks and stop one byte past the limit.
    // Reserved, not written: room the kept form does not fill costs nothing
    // until it is given back.
    QByteArray data;
    data.reserve(qsizetype(status.st_size));
    constexpr qint64 chunkSize = qint64(1) << 20;
    qint64 read = 0;
    while (read <= maximumSize) {
        const qint64 wanted = std::min(chunkSize, maximumSize + 1 - read);
        const QByteArray chunk = file.read(wanted);
        if (file.error() != QFileDevice::NoError)
            return failure(Kind::unreadable, file.errorString());
        if (chunk.isEmpty())
            break;
        read += chunk.size();
        append(chunk, data);
    }
    if (read > maximumSize)
        return failure(Kind::tooLarge);
    if (data.capacity() > data.size())
        data.squeeze();
    return data;
}

} // namespace nilt
