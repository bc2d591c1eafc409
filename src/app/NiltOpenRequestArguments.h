#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace nilt::NiltOpenRequestArguments {

// The files named on the command line, as the system's open requests would
// hand them over. Every argument is a file: a "file:" URL, or a path taken
// relative to `workingDirectory`. Nothing is ever read as an option, and
// URLs of other schemes are dropped.
[[nodiscard]] QList<QUrl> parse(const QStringList& arguments, const QString& workingDirectory);

// A URL a running instance accepts from another process: a valid local file
// URL with an absolute path and no remote host.
[[nodiscard]] bool isAcceptableFileURL(const QUrl& url);

} // namespace nilt::NiltOpenRequestArguments
