#pragma once

#include <QUrl>

#include <memory>
#include <optional>

class QClipboard;
class QMimeData;

namespace nilt {

// Puts a Figma link on the clipboard the way other programs paste it best:
// the canonical link as plain text and as a URL, and as an HTML and an RTF
// link titled with the file's name. Only links the strict parser accepts
// are written; anything else leaves the clipboard untouched.
namespace NiltFigmaClipboardWriter {

// The one clipboard item for `url`, or nothing when it is absent or is not
// a Figma link (its canonical form is parsed a second time, too).
std::unique_ptr<QMimeData> item(const std::optional<QUrl>& url);

// Replaces the clipboard's content with the item; false, leaving the
// clipboard as it was, when there is no item. The application clipboard
// when `clipboard` is null.
bool write(const std::optional<QUrl>& url, QClipboard* clipboard = nullptr);

// Replaces the clipboard's content with plain text: the ids, names and
// JSON the Figma sections copy. The application clipboard when `clipboard`
// is null.
void writeText(const QString& text, QClipboard* clipboard = nullptr);

} // namespace NiltFigmaClipboardWriter

} // namespace nilt
