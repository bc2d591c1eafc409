#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <functional>

namespace nilt {

// Every read of a whole file named by a path from outside (a menu, a drop,
// an automation client) goes through here. Only regular files (after
// following links) are read: a FIFO, a device or a folder is refused
// without being opened for reading, so nothing can block the caller, and no
// more than `maximumSize` bytes are ever held, however the file grows.
struct RegularFileReadError {
    enum class Kind { unreadable, folder, notRegularFile, tooLarge };
    Kind kind = Kind::unreadable;
    // The system's description for `unreadable` (for example "No such file
    // or directory"); empty otherwise.
    QString reason;
};

// The reason in a few English words, to follow "cannot be read: " (the
// system's text for `unreadable`).
[[nodiscard]] QString describe(const RegularFileReadError& error);

[[nodiscard]] std::expected<QByteArray, RegularFileReadError> readRegularFile(const QString& path, qint64 maximumSize);

// The same, each chunk read handed to `append` to add to what is kept in
// its own form (compacted, say): `maximumSize` bounds the file's bytes.
[[nodiscard]] std::expected<QByteArray, RegularFileReadError>
readRegularFile(const QString& path, qint64 maximumSize,
                const std::function<void(QByteArrayView chunk, QByteArray& kept)>& append);

} // namespace nilt
