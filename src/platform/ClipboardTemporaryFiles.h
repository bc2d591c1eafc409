#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nilt::ClipboardTemporaryFiles {

// The current user's own folder for clipboard files: "nilt/Clipboard"
// under XDG_RUNTIME_DIR when that is set and usable, otherwise
// "nilt-<uid>/Clipboard" in the temporary folder. Every level the editor
// creates gets mode 0700; a level that exists must be a real folder (no
// link) owned by this user, and the innermost one is narrowed to 0700.
// Nothing when no such folder can be had: another user may have made or
// linked the name first.
[[nodiscard]] std::optional<QString> folder();

// `name` reduced to a safe file name: its last path component, every
// character other than a letter, a mark, a digit, "-", "_" and "." turned
// into "-", runs of "-" made one and "-" trimmed from both ends, at most 200
// characters, "corvaneClipboard" when nothing is left; then ".<extension>"
// (lower case) unless it already ends so.
[[nodiscard]] QString safeFileName(const QString& name, const QString& extension);

// Entries of the folder that survive the pruning before each new file.
inline constexpr qsizetype keptEntries = 30;

// Prunes the folder to its `keptEntries` most recently modified entries,
// then writes `data` into a new file of it, created exclusively with mode
// 0600 and never through a link. An existing file of that name is
// replaced by removing it first (it can only be this user's, in this
// user's folder). The path written, or nothing.
[[nodiscard]] std::optional<QString> write(const QString& fileName, const QString& extension, const QByteArray& data);

} // namespace nilt::ClipboardTemporaryFiles
