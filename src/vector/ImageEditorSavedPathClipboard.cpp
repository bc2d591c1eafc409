/*
 * Carries saved paths through the system clipboard under the application's own MIME type, and
 * holds the naming and insertion steps for new saved paths. Copying serializes one path into a
 * QMimeData. Pasting checks the count limit, parses the bytes against the current canvas, gives
 * the path a new id and a free name, sanitizes it and only then hands it to insertSavedPath, which
 * makes the one document edit. Failures on the way set a status and leave the document as it was.
 */
#include "vector/ImageEditorSavedPathClipboard.h"

#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/TextRules.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <set>

namespace nilt {
namespace {

QClipboard* clipboardOr(QClipboard* clipboard) { return clipboard ? clipboard : QGuiApplication::clipboard(); }

// Counts graphemes, not UTF-16 units: a letter followed by a combining accent is one character
// here but two in QString::size(). The finder returns -1 past the end, which stops the loop, so
// empty text gives 0.
int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

std::optional<ImageEditorSavedPathClipboardPayload> readSavedPathPasteboard(const ImageEditorViewModel& viewModel,
                                                                            const QMimeData* mimeData)
{
    const QString type = QString::fromLatin1(savedPathClipboardType);
    if (!mimeData || !mimeData->hasFormat(type))
        return std::nullopt;
    return parseSavedPathClipboardBytes(mimeData->data(type), viewModel.document.get().canvasSize);
}

// Looks only at the format and doesn't parse the data, so a paste can still be refused after this
// returns true.
bool hasSavedPathOnClipboard(const QClipboard* clipboard)
{
    const QClipboard* board = clipboard ? clipboard : QGuiApplication::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasFormat(QString::fromLatin1(savedPathClipboardType));
}

// Takes the lowest free number, so gaps left by deleted or renamed paths are filled again. The
// localized text has to contain the number, since the loop ends only once a new name comes up.
QString defaultSavedPathName(const ImageEditorViewModel& viewModel)
{
    std::set<QString> used;
    for (const auto& path : viewModel.document.get().savedPaths)
        used.insert(path.name);
    for (qint64 number = 1;; ++number) {
        QString name = L10n::format(QStringLiteral("imageEditor.savedPath.defaultName"), number);
        if (!used.contains(name))
            return name;
    }
}

// A free base is returned without a suffix, and a base that is blank after cleaning falls back to
// the default name. The comparison is exact, so names that differ in case count as different.
QString uniqueSavedPathCopyName(const ImageEditorViewModel& viewModel, const QString& base)
{
    std::set<QString> used;
    for (const auto& path : viewModel.document.get().savedPaths)
        used.insert(path.name);
    const QString trimmed = TextRules::printableLine(base).trimmed();
    const QString name = trimmed.isEmpty() ? defaultSavedPathName(viewModel)
                                           : truncatedToCharacters(trimmed, ImageEditorSavedPath::maximumNameLength);
    if (!used.contains(name))
        return name;
    // The first try uses the plain suffix and the second the indexed one with 2, then 3 and so on.
    for (qint64 k = 1;; ++k) {
        const QString suffix = k == 1 ? L10n::string(QStringLiteral("imageEditor.savedPath.copySuffix"))
                                      : L10n::format(QStringLiteral("imageEditor.savedPath.copySuffixIndexed"), k);
        // Shortens the name rather than the suffix, because cutting the suffix could give the same
        // candidate each time. A suffix of 5 characters leaves the name the maximum length less 5.
        const int room = std::max(0, ImageEditorSavedPath::maximumNameLength - characterCount(suffix));
        const QString candidate = truncatedToCharacters(name, room) + suffix;
        if (!used.contains(candidate))
            return candidate;
    }
}

void insertSavedPath(ImageEditorViewModel& viewModel, const ImageEditorSavedPath& path,
                     std::optional<std::size_t> position, const QString& historyKey, const QString& statusKey)
{
    ImageEditorEdit edit(viewModel);
    ImageEditorDocument& document = edit.document();
    // The position is the index the path will have, from 0 to the current size: with three paths,
    // 1 puts it between the first and second, and no position means 3, the end.
    document.savedPaths.insert(
        document.savedPaths.begin() + std::ptrdiff_t(position.value_or(document.savedPaths.size())), path);
    document.selectedSavedPathID = path.id;
    edit.commit(L10n::string(historyKey), L10n::format(statusKey, path.name));
}

bool copySavedPath(ImageEditorViewModel& viewModel, const QUuid& id, QClipboard* clipboard)
{
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
    if (found == paths.end()) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
        return false;
    }
    QClipboard* board = clipboardOr(clipboard);
    const QByteArray bytes = savedPathClipboardBytes(*found);
    // Both checks come before the clipboard is written, so a failed copy leaves its former
    // contents in place.
    if (!board || bytes.isEmpty()) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathCopyFailed")));
        return false;
    }
    // setMimeData takes ownership of this object, so it must not be deleted here.
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(savedPathClipboardType), bytes);
    board->setMimeData(data);
    setStatusText(viewModel, L10n::format(QStringLiteral("imageEditor.status.savedPathCopied"), found->name));
    return true;
}

std::optional<ImageEditorSavedPath> pasteSavedPath(ImageEditorViewModel& viewModel, QClipboard* clipboard)
{
    if (qsizetype(viewModel.document.get().savedPaths.size()) >= ImageEditorSavedPath::maximumCount) {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathLimitReached")));
        return std::nullopt;
    }
    const QClipboard* board = clipboardOr(clipboard);
    const auto payload = readSavedPathPasteboard(viewModel, board ? board->mimeData() : nullptr);
    const auto invalid = [&] {
        setStatusText(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathClipboardInvalid")));
        return std::nullopt;
    };
    if (!payload)
        return invalid();
    // The new id keeps the copy apart from its source when both are in the same document, as
    // lookups go by id.
    ImageEditorSavedPath pasted{QUuid::createUuid(), uniqueSavedPathCopyName(viewModel, payload->path.name),
                                payload->path.subpaths, payload->path.isClosed, false};
    // Sanitizing can still refuse the path after parsing succeeded; what is inserted and returned
    // is the sanitized form, not the raw payload.
    auto fitted = pasted.sanitized(viewModel.document.get().canvasSize);
    if (!fitted)
        return invalid();
    insertSavedPath(viewModel, *fitted, std::nullopt, QStringLiteral("imageEditor.history.savedPathPaste"),
                    QStringLiteral("imageEditor.status.savedPathPasted"));
    return fitted;
}

} // namespace nilt
