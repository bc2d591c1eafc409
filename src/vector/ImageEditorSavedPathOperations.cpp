#include "vector/ImageEditorSavedPathOperations.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "vector/ImageEditorSavedPathClipboard.h"

#include <algorithm>

namespace nilt {
namespace {

std::optional<int> indexOf(const ImageEditorViewModel& viewModel, const QUuid& id)
{
    const auto& paths = viewModel.document.get().savedPaths;
    const auto found = std::ranges::find(paths, id, &ImageEditorSavedPath::id);
    return found == paths.end() ? std::nullopt : std::optional<int>(int(found - paths.begin()));
}

void setStatus(ImageEditorViewModel& viewModel, const QString& text) { viewModel.workspace.statusText = text; }

bool reportMissing(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (indexOf(viewModel, id))
        return false;
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
    return true;
}

} // namespace

void selectSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return;
    ImageEditorDocument document = viewModel.document.get();
    document.selectedSavedPathID = id;
    viewModel.document = std::move(document);
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathSelected")));
}

void renameSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, const QString& name)
{
    if (reportMissing(viewModel, id))
        return;
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathNameRequired")));
        return;
    }
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.savedPaths[std::size_t(*indexOf(viewModel, id))].name = trimmed;
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathRename")));
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathRenamed")));
}

bool reorderSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination, const QString& statusKey)
{
    if (reportMissing(viewModel, id))
        return false;
    const int from = *indexOf(viewModel, id);
    const int count = int(viewModel.document.get().savedPaths.size());
    if (destination < 0 || destination == from || destination >= count)
        return false;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    ImageEditorSavedPath moved = document.savedPaths[std::size_t(from)];
    document.savedPaths.erase(document.savedPaths.begin() + from);
    document.savedPaths.insert(document.savedPaths.begin() + destination, moved);
    document.selectedSavedPathID = id;
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathReorder")));
    setStatus(viewModel, L10n::format(statusKey, moved.name));
    return true;
}

bool moveSavedPath(ImageEditorViewModel& viewModel, const QUuid& id, int destination)
{
    return reorderSavedPath(viewModel, id, destination, QStringLiteral("imageEditor.status.savedPathMoved"));
}

void moveSavedPathUp(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const auto index = indexOf(viewModel, id))
        reorderSavedPath(viewModel, id, *index - 1, QStringLiteral("imageEditor.status.savedPathMovedUp"));
    else
        reportMissing(viewModel, id);
}

void moveSavedPathDown(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (const auto index = indexOf(viewModel, id))
        reorderSavedPath(viewModel, id, *index + 1, QStringLiteral("imageEditor.status.savedPathMovedDown"));
    else
        reportMissing(viewModel, id);
}

void deleteSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return;
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.savedPaths.erase(document.savedPaths.begin() + *indexOf(viewModel, id));
    if (document.selectedSavedPathID == id)
        document.selectedSavedPathID.reset();
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathDelete")));
    setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathDeleted")));
}

bool moveSavedPathToTop(ImageEditorViewModel& viewModel, const QUuid& id)
{
    return reorderSavedPath(viewModel, id, 0, QStringLiteral("imageEditor.status.savedPathMovedToTop"));
}

bool moveSavedPathToBottom(ImageEditorViewModel& viewModel, const QUuid& id)
{
    const int count = int(viewModel.document.get().savedPaths.size());
    if (count == 0)
        return false;
    return reorderSavedPath(viewModel, id, count - 1, QStringLiteral("imageEditor.status.savedPathMovedToBottom"));
}

bool setSavedPathVisibility(ImageEditorViewModel& viewModel, const QUuid& id, bool visible)
{
    if (reportMissing(viewModel, id))
        return false;
    const int index = *indexOf(viewModel, id);
    const ImageEditorSavedPath& path = viewModel.document.get().savedPaths[std::size_t(index)];
    if (path.isVisible == visible)
        return true;
    const QString name = path.name;
    viewModel.document.modify([&](ImageEditorDocument& document) { document.savedPaths[std::size_t(index)].isVisible = visible; });
    setStatus(viewModel, L10n::format(visible ? QStringLiteral("imageEditor.status.savedPathVisible")
                                              : QStringLiteral("imageEditor.status.savedPathHidden"),
                                      name));
    return true;
}

std::optional<ImageEditorSavedPath> duplicateSavedPath(ImageEditorViewModel& viewModel, const QUuid& id)
{
    if (reportMissing(viewModel, id))
        return std::nullopt;
    if (qsizetype(viewModel.document.get().savedPaths.size()) >= ImageEditorSavedPath::maximumCount) {
        setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathLimitReached")));
        return std::nullopt;
    }
    const int index = *indexOf(viewModel, id);
    const ImageEditorSavedPath& source = viewModel.document.get().savedPaths[std::size_t(index)];
    const ImageEditorSavedPath copy{QUuid::createUuid(), uniqueSavedPathCopyName(viewModel, source.name), source.subpaths,
                                    source.isClosed, false};
    const std::optional<ImageEditorSavedPath> fitted = copy.sanitized(viewModel.document.get().canvasSize);
    if (!fitted) {
        setStatus(viewModel, L10n::string(QStringLiteral("imageEditor.status.savedPathMissing")));
        return std::nullopt;
    }
    viewModel.recordUndoStep();
    ImageEditorDocument document = viewModel.document.get();
    document.savedPaths.insert(document.savedPaths.begin() + index + 1, *fitted);
    document.selectedSavedPathID = fitted->id;
    viewModel.document = std::move(document);
    viewModel.appendHistoryEntry(L10n::string(QStringLiteral("imageEditor.history.savedPathDuplicate")));
    setStatus(viewModel, L10n::format(QStringLiteral("imageEditor.status.savedPathDuplicated"), fitted->name));
    return fitted;
}

namespace {

std::optional<int> selectedIndex(const ImageEditorViewModel& viewModel)
{
    const std::optional<QUuid> selected = viewModel.document.get().selectedSavedPathID;
    return selected ? indexOf(viewModel, *selected) : std::nullopt;
}

} // namespace

bool canMoveSelectedSavedPathUp(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    return index && *index > 0;
}

bool canMoveSelectedSavedPathDown(const ImageEditorViewModel& viewModel)
{
    const std::optional<int> index = selectedIndex(viewModel);
    return index && *index < int(viewModel.document.get().savedPaths.size()) - 1;
}

bool canDuplicateSelectedSavedPath(const ImageEditorViewModel& viewModel)
{
    return selectedIndex(viewModel).has_value()
        && qsizetype(viewModel.document.get().savedPaths.size()) < ImageEditorSavedPath::maximumCount;
}

} // namespace nilt
