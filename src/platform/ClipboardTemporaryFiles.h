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

// `name` reduced to a safe file name: its last path component, with
// colons, control characters and leading dots turned into "_", at most 200 characters, "image.png" when
// nothing is left.
[[nodiscard]] QString safeFileName(const QString& name);

// Entries of the folder that survive the pruning before each new file.
inline constexpr qsizetype keptEntries = 30;

// Prunes the folder to its `keptEntries` most recently modified entries,
// then writes `data` into a new file of it, created exclusively with mode
// 0600 and never through a link. An existing file of that name is
// replaced by removing it first (it can only be this user's, in this
// user's folder). The path written, or nothing.
[[nodiscard]] std::optional<QString> write(const QString& fileName, const QByteArray& data);

} // namespace nilt::ClipboardTemporaryFiles
