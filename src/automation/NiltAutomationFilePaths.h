#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace nilt {

// Paths in tool arguments are the client's own choice; these turn them into
// files the way the platform does, and read them within a size limit.

// A leading "~" (alone or before "/") becomes the home folder, "~name" that
// user's home; a relative path is taken from the process's current folder.
// The result is absolute.
[[nodiscard]] QString automationExpandedPath(const QString& path);
// The last extension of the last component, lower-cased ("" for none).
[[nodiscard]] QString automationPathExtension(const QString& path);

// What the file system says of the item itself (a symbolic link is not
// followed).
struct NiltAutomationFileAttributes {
    bool isRegularFile = false;
    std::optional<qint64> size;
};
// The error is the system's description (for example "No such file or
// directory").
[[nodiscard]] std::expected<NiltAutomationFileAttributes, QString> automationFileAttributes(const QString& path);

// The whole file, or nothing beyond `limit`: whatever the path's own
// attributes said (a link's size is not its target's, a file may grow after
// it was looked at), no more than `limit` bytes are ever read.
enum class NiltAutomationFileReadFailure { unreadable, tooLarge };
struct NiltAutomationFileReadError {
    NiltAutomationFileReadFailure failure = NiltAutomationFileReadFailure::unreadable;
    QString description;
};
[[nodiscard]] std::expected<QByteArray, NiltAutomationFileReadError> automationReadFile(const QString& path,
                                                                                        qint64 limit);

} // namespace nilt
