#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>

class QObject;

namespace nilt {

// Reading and writing whole project files. Errors are localised
// descriptions, ready for a "...WithReason" status.
namespace ImageEditorProjectFileIO {

// Larger files are refused before anything is read: a project holds its
// layers as compressed images, so no real project comes near this.
inline constexpr qint64 maximumProjectFileSize = qint64(1) << 30;

// The whole file at a local file URL. Only regular files (after following
// links) are read: a FIFO or device is refused without blocking on it, as
// is a file larger than `maximumSize`.
std::expected<QByteArray, QString> readFile(const QUrl& url, qint64 maximumSize = maximumProjectFileSize);

// A project file's text at a local file URL, read as readFile reads it
// (the same checks and errors) but with the white space between its tokens
// taken out as it is read (ProjectTextCompaction): what the project reader
// reads the same, in about two thirds of the bytes.
std::expected<QByteArray, QString> readProjectFile(const QUrl& url, qint64 maximumSize = maximumProjectFileSize);
// The same text read with `kept` handed what is kept of it so far after
// each piece read, for a reader that takes the text in as it comes.
std::expected<QByteArray, QString> readProjectFile(const QUrl& url, qint64 maximumSize,
                                                   const std::function<void(QByteArray& kept)>& kept);

// Writes the bytes to a local file URL atomically: either the whole new
// file takes the name or the previous file stays as it was.
std::expected<void, QString> writeFileAtomically(const QByteArray& data, const QUrl& url);

// readProjectFile on a worker thread; `completion` runs on `context`'s thread
// afterwards, and not at all when `context` is gone by then.
void readFileInBackground(const QUrl& url, QObject* context,
                          std::function<void(std::expected<QByteArray, QString>)> completion);

} // namespace ImageEditorProjectFileIO

} // namespace nilt
